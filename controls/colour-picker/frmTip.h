#pragma once

#include "controls/colour-picker/TintaroExport.h"

#include <QImage>
#include <QVariantList>
#include <QWidget>

namespace velmora::tintaro {

// The palette's borderless tip window: keeps what was last drawn on it.
class TINTARO_EXPORT frmTip : public QWidget
{
    Q_OBJECT
public:
    explicit frmTip(QWidget* owner);

    // Draws `text` centred with a raised edge and sizes the window to it.
    void drawTip(const QString& text);
    QString text() const { return m_text; }
    // The tip's text in the room drawTip gave it.
    Q_INVOKABLE QVariantList paintedTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_surface;
    QString m_text;
};

} // namespace velmora::tintaro
