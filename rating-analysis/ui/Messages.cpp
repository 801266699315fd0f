/*
 * Shows the program's message boxes, or hands them to a replaceable hook. showMessage asks the
 * hook first and builds a real box through makeMessageBox only when none is set, so both ways
 * share the title rule and the true/false answer.
 */
#include "rating-analysis/ui/Messages.h"

#include <QMessageBox>

namespace velmora::rating::ui {

namespace {

MessageHook& hook()
{
    static MessageHook h;
    return h;
}

} // namespace

// Returns the hook replaced, so that a caller can put it back. An empty one brings the real boxes
// back.
MessageHook setMessageHook(MessageHook h)
{
    MessageHook old = std::move(hook());
    hook() = std::move(h);
    return old;
}

namespace {

QString titleOf(const QString& title)
{
    return title.isEmpty() ? QStringLiteral("Rezumo") : title;
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, Box box, const QString& text,
                                            const QString& title)
{
    // The boxes show carriage returns as line breaks.
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto owner = std::make_unique<QMessageBox>(parent);
    QMessageBox& m = *owner;
    m.setWindowTitle(titleOf(title));
    m.setText(shown);
    switch (box) {
    case Box::Critical:
        m.setIcon(QMessageBox::Critical);
        break;
    case Box::Information:
        m.setIcon(QMessageBox::Information);
        break;
    case Box::Exclamation:
        m.setIcon(QMessageBox::Warning);
        break;
    case Box::Question:
        m.setIcon(QMessageBox::NoIcon);
        m.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Named explicitly so that Return means Yes whatever order the desktop gives the buttons.
        m.setDefaultButton(QMessageBox::Yes);
        break;
    case Box::CriticalYesNo:
        m.setIcon(QMessageBox::Critical);
        m.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        m.setDefaultButton(QMessageBox::Yes);
        break;
    }
    return owner;
}

bool showMessage(QWidget* parent, Box box, const QString& text, const QString& title)
{
    // The hook gets the text as passed, with its carriage returns, but the title already filled
    // in.
    if (hook())
        return hook()({box, text, titleOf(title)});
    const int answer = makeMessageBox(parent, box, text, title)->exec();
    // For a question, closing the box without Yes counts as No.
    return box == Box::Question || box == Box::CriticalYesNo ? answer == QMessageBox::Yes : true;
}

} // namespace velmora::rating::ui
