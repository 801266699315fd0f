#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

// Where windows get their styled push buttons. Until the styled button exists
// this makes plain QPushButtons with the requested face colour; the button's
// library installs its own factory.
namespace velmora::widgets {

struct ButtonLook
{
    int ButtonType = 3;
    QColor BackColor = QColor(0xD4, 0xD0, 0xC8); // 13160660, &HC8D0D4
};

using ButtonFactory = std::function<QAbstractButton*(const QString& caption, const ButtonLook& look,
                                                     QWidget* parent)>;

QAbstractButton* makeStyledButton(const QString& caption, const ButtonLook& look, QWidget* parent);
// An empty factory restores the plain one.
void setStyledButtonFactory(ButtonFactory factory);

} // namespace velmora::widgets
