/*
 * Paints a push button in two steps: the style draws the button without text, then the caption is
 * drawn over it with word wrap. Painting and paintedTexts take the room and flags from the same
 * two helpers, so what is reported matches what is drawn.
 */
#include "common/errors/WrappingButton.h"

#include "common/widgets/PaintedText.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace velmora::errors {

QRect WrappingButton::captionRoom(const QStyleOptionButton& option) const
{
    QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A pressed or checked button shifts its contents in some styles; the caption has to move
    // along.
    if (option.state & (QStyle::State_On | QStyle::State_Sunken))
        room.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    return room;
}

int WrappingButton::captionFlags(const QStyleOptionButton& option) const
{
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // Drops the underline but still keeps the "&" marker out of the drawn text.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    return flags;
}

QVariantList WrappingButton::paintedTexts() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return widgets::toVariantList({{text(), captionRoom(option), font(), captionFlags(option)}});
}

void WrappingButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Saved before clearing, since the style would otherwise draw the caption too.
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option); // the button without its caption
    painter.drawItemText(captionRoom(option), captionFlags(option), option.palette, isEnabled(),
                         caption, QPalette::ButtonText);
}

} // namespace velmora::errors
