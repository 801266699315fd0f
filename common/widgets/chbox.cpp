#include "common/widgets/chbox.h"

#include "common/widgets/PaintedText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <optional>

namespace velmora::widgets {

namespace {

// Layout in pixels (15 twips each).
constexpr QPoint kImagePos{0, 1};
constexpr QPoint kLabelPos{19, 2};
const QColor kBackground(0xE0, 0xE0, 0xE0);
const QColor kFocusFrame(0xAB, 0xAB, 0xAB); // application workspace grey

QPixmap boxPicture(bool ticked)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(1, 1, 12, 12, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(1, 1, 11, 11);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(13, 2, 13, 13);
    p.drawLine(2, 13, 13, 13);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.drawLine(14, 3, 14, 14);
    p.drawLine(3, 14, 14, 14);
    if (ticked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygon({QPoint(3, 7), QPoint(5, 9), QPoint(10, 4)}));
    }
    return pm;
}

// Booleans as a stored description may hold them: true/false, numbers, their text.
std::optional<bool> asBool(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toDouble() != 0;
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok)
            return d != 0;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

chbox::chbox(QWidget* parent) : QWidget(parent), m_lbl(new QLabel(QStringLiteral("Label1"), this))
{
    m_img[0] = boxPicture(false);
    m_img[1] = boxPicture(true);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(8.25);
    // The control's own font, all of it: a bold or italic desktop font would
    // widen the caption past the size the label took.
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    setFont(font);
    m_lbl->move(kLabelPos);
    m_lbl->adjustSize();
    // Clicks on the caption are clicks on the control.
    m_lbl->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(kLabelPos.x() + m_lbl->width(), 18);
}

bool chbox::Enabled() const
{
    return m_lbl->isEnabledTo(this);
}

void chbox::setEnabled(bool on)
{
    m_lbl->setEnabled(on);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void chbox::setValue(bool on)
{
    if (m_value != on) {
        m_value = on;
        update();
    }
    emit PropertyChanged(QStringLiteral("Value"));
}

QString chbox::Caption() const
{
    return m_lbl->text();
}

void chbox::setCaption(const QString& text)
{
    // The label sizes itself; the control keeps its size, so a long caption is cut.
    m_lbl->setText(text);
    m_lbl->adjustSize();
    update();
    emit PropertyChanged(QStringLiteral("Caption"));
}

void chbox::ReadProperties(const QVariantMap& bag)
{
    const QVariant caption = bag.value(QStringLiteral("Caption"));
    if (caption.isValid() && caption.canConvert<QString>()) {
        m_lbl->setText(caption.toString());
        m_lbl->adjustSize();
    }
    if (const auto enabled = asBool(bag.value(QStringLiteral("Enabled"))))
        m_lbl->setEnabled(*enabled);
    if (const auto value = asBool(bag.value(QStringLiteral("Value"))))
        setValue(*value);
    update();
}

QVariantMap chbox::WriteProperties() const
{
    return {{QStringLiteral("Caption"), Caption()},
            {QStringLiteral("Enabled"), Enabled()},
            {QStringLiteral("Value"), m_value}};
}

QVariantList chbox::paintedTexts() const
{
    const QRect room = QRect(m_lbl->pos(), rect().bottomRight()).intersected(rect());
    // The label sizes itself to its text, so its text starts at its top left.
    return toVariantList({{m_lbl->text(), room, m_lbl->font(), Qt::AlignLeft | Qt::AlignTop}});
}

void chbox::toggle()
{
    m_value = !m_value;
    update();
    emit Change();
}

void chbox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(kImagePos, m_img[m_value ? 1 : 0]);
    if (m_focusFrame) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(kFocusFrame, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 3, 3);
    }
}

void chbox::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void chbox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        toggle();
}

void chbox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is no click of its own: a double click
    // toggles once.
    m_pressed = false;
    event->accept();
}

void chbox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            toggle();
        emit KeyPress(c.unicode());
    }
    // Escape and Return belong to the dialog: its cancel and default buttons.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        break;
    default:
        break;
    }
}

void chbox::focusInEvent(QFocusEvent* event)
{
    m_focusFrame = true;
    update();
    QWidget::focusInEvent(event);
}

void chbox::focusOutEvent(QFocusEvent* event)
{
    m_focusFrame = false;
    update();
    QWidget::focusOutEvent(event);
}

} // namespace velmora::widgets
