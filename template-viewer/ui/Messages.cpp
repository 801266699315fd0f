/*
 * Shows the message and input boxes, or hands the request to a hook when one is set. Each hook
 * lives in a function-local static that its setter swaps, returning the previous one so that a
 * caller can put it back. An empty hook brings the real boxes back.
 */
#include "template-viewer/ui/Messages.h"

#include "template-viewer/core/GlintavoGlobal.h"

#include <QInputDialog>

namespace velmora::glintavo::ui {

namespace {

MessageHook& messageHook()
{
    static MessageHook hook;
    return hook;
}

InputHook& inputHook()
{
    static InputHook hook;
    return hook;
}

} // namespace

MessageHook setMessageHook(MessageHook hook)
{
    return std::exchange(messageHook(), std::move(hook));
}

QMessageBox::StandardButton showMessage(QWidget* parent, const QString& text,
                                        QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    if (messageHook())
        return messageHook()({text, icon, buttons});
    // CRLF has to be replaced first, or its two characters would become two breaks: "a\r\nb\rc"
    // ends as three lines. The hook gets the text unchanged.
    QString shown = text;
    // A lone carriage return breaks the line as the text means it to.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon, appTitle(), shown, buttons, parent);
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

InputHook setInputHook(InputHook hook)
{
    return std::exchange(inputHook(), std::move(hook));
}

QString inputBox(QWidget* parent, const QString& prompt, const QString& title)
{
    if (inputHook())
        return inputHook()(prompt, title);
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &ok);
    // Cancel yields a null string, which isEmpty() cannot tell from an empty entry.
    return ok ? text : QString();
}

} // namespace velmora::glintavo::ui
