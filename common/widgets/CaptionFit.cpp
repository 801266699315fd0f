/*
 * Gives a group of buttons one common fixed size, large enough for the longest caption in the
 * current font. fitToCaptions() hangs a helper object on the first button; it measures them all at
 * once, then again from its event filter when a font or style changes. A changed caption triggers
 * nothing, so the caller must fit again.
 */
#include "common/widgets/CaptionFit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace velmora::widgets {

namespace {

constexpr const char* kFitName = "captionFit";

class CaptionFit : public QObject
{
public:
    CaptionFit(const QList<QWidget*>& buttons, QSize designed, QObject* parent)
        : QObject(parent), m_designed(designed)
    {
        setObjectName(QLatin1String(kFitName));
        for (QWidget* b : buttons) {
            m_buttons.append(b);
            b->installEventFilter(this);
        }
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        QSize size = m_designed;
        for (const QPointer<QWidget>& b : std::as_const(m_buttons)) {
            if (b)
                size = size.expandedTo(sizeForCaption(*b, m_designed));
        }
        // A second pass, since the common size is known only once every button is measured.
        for (const QPointer<QWidget>& b : std::as_const(m_buttons)) {
            if (b)
                b->setFixedSize(size);
        }
    }

    // Guarded pointers: a button destroyed before the others is skipped.
    QList<QPointer<QWidget>> m_buttons;
    QSize m_designed;
};

} // namespace

QString captionOf(const QWidget& button)
{
    // A declared Caption wins even when empty; the text is then not consulted.
    if (button.metaObject()->indexOfProperty("Caption") >= 0)
        return button.property("Caption").toString();
    return button.property("text").toString();
}

QSize sizeForCaption(const QWidget& button, QSize designed)
{
    const QString caption = captionOf(button);
    if (caption.isEmpty())
        return designed;
    const QSize text =
        QFontMetrics(button.font()).size(Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
    // With text 90 by 16 and a designed 80 by 30, this gives 102 by 30.
    return designed.expandedTo(text + kCaptionFrame);
}

void fitToCaptions(const QList<QWidget*>& buttons, QSize designed)
{
    if (buttons.isEmpty())
        return;
    // Fitting the same buttons again (new captions) replaces the earlier fit.
    delete buttons.first()->findChild<QObject*>(QLatin1String(kFitName), Qt::FindDirectChildrenOnly);
    new CaptionFit(buttons, designed, buttons.first());
}

} // namespace velmora::widgets
