#pragma once

#include <QPushButton>
#include <QVariantList>

namespace velmora::errors {

// A push button whose caption wraps at its blanks, centred in the button, so
// that a caption wider than the button shows whole on two lines.
class WrappingButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // The caption with the room and flags the paint code draws it in.
    Q_INVOKABLE QVariantList paintedTexts() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect captionRoom(const QStyleOptionButton& option) const;
    int captionFlags(const QStyleOptionButton& option) const;
};

} // namespace velmora::errors
