#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include <functional>

class QObject;
class QWidget;

// Where windows get their styled push buttons. Without an installed factory
// this makes plain QPushButtons with the requested face colour; a program that
// links the styled button library installs its factory at start-up.
namespace velmora::widgets {

struct ButtonLook
{
    int ButtonType = 3;
    QColor BackColor = QColor(0xD4, 0xD0, 0xC8); // 13160660, &HC8D0D4
    // 1 "Use Windows" paints the system's face; 2 "Custom" paints BackColor and
    // ForeColor, hovered or not.
    int ColorScheme = 1;
    QColor ForeColor = QColor(0, 0, 0);
    bool FontBold = false;
    QPixmap Picture; // centred when the caption is empty
};

using ButtonFactory =
    std::function<QWidget*(const QString& caption, const ButtonLook& look, QWidget* parent)>;
// Connects a handler to the clicks of a button the factory made.
using ClickConnector =
    std::function<void(QWidget* button, QObject* context, std::function<void()> handler)>;

QWidget* makeStyledButton(const QString& caption, const ButtonLook& look, QWidget* parent);
void onStyledButtonClick(QWidget* button, QObject* context, std::function<void()> handler);
// Empty functions restore the plain buttons.
void setStyledButtonFactory(ButtonFactory factory, ClickConnector connector);

} // namespace velmora::widgets
