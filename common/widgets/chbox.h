#pragma once

#include <QPixmap>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

class QLabel;

namespace velmora::widgets {

// The suite's own check box: a box picture, a caption and a focus frame. Every
// click and every space toggles it, whatever Enabled says: Enabled only greys
// the caption, the control itself stays enabled.
class chbox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    explicit chbox(QWidget* parent = nullptr);

    bool Enabled() const;
    // Hides QWidget::setEnabled on purpose: only the caption is greyed.
    void setEnabled(bool on);
    bool Value() const { return m_value; }
    // Raises no Change.
    void setValue(bool on);
    QString Caption() const;
    void setCaption(const QString& text);

    // The host's stored description: keys "Caption", "Enabled", "Value". A key
    // that is missing or cannot be read leaves that property as it was.
    void ReadProperties(const QVariantMap& bag);
    QVariantMap WriteProperties() const;

    bool focusFrameVisible() const { return m_focusFrame; }

    // The caption in the room the control leaves it: from the label's place
    // to the control's edges, which cut a longer caption.
    Q_INVOKABLE QVariantList paintedTexts() const;

signals:
    void Change();
    void KeyPress(int KeyAscii);
    // The host is told which property changed ("Enabled", "Value", "Caption").
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void toggle();

    QLabel* m_lbl;
    QPixmap m_img[2];
    bool m_value = false;
    bool m_pressed = false;
    bool m_focusFrame = false;
};

} // namespace velmora::widgets
