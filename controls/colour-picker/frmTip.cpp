/*
 * Renders a tooltip's text once into an off-screen image and from then on only copies that image
 * to the window. drawTip measures the text, fills the image and sizes the window to match;
 * paintEvent and paintedTexts both rely on what it left behind.
 */
#include "controls/colour-picker/frmTip.h"

#include "common/widgets/PaintedText.h"
#include "controls/colour-picker/PickerDrawing.h"

#include <QFontMetrics>
#include <QPainter>

namespace velmora::tintaro {

namespace {

constexpr int kTipFlags = Qt::AlignCenter | Qt::TextSingleLine;

} // namespace

frmTip::frmTip(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSize(8);
    setFont(f);
}

void frmTip::drawTip(const QString& text)
{
    m_text = text;
    const QFontMetrics fm(font());
    // Centring splits the extra 8 by 6 pixels into 4 at the left and right and 3 above and below,
    // which leaves room for the edge.
    const WinRect r{0, 0, fm.horizontalAdvance(text) + 8, fm.height() + 6};
    m_surface = QImage(r.right, r.bottom, QImage::Format_RGB32);
    m_surface.fill(sysColor(kColorInfoBk));
    QPainter p(&m_surface);
    p.setFont(font());
    p.setPen(sysColor(kColorInfoText));
    p.drawText(r.toQRect(), kTipFlags, text);
    drawEdge(p, r, Edge::RaisedInner);
    p.end();
    resize(r.right, r.bottom);
    update();
}

QVariantList frmTip::paintedTexts() const
{
    // The surface is the rectangle drawTip wrote the text into.
    return widgets::toVariantList({{m_text, m_surface.rect(), font(), kTipFlags}});
}

void frmTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_surface);
}

} // namespace velmora::tintaro
