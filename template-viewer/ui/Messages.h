#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

// The viewer's message and input boxes, titled "Vorlagenauswahl". Tests install
// answers so that no box is ever shown.
namespace velmora::glintavo::ui {

struct ShownMessage
{
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};
using MessageHook = std::function<QMessageBox::StandardButton(const ShownMessage&)>;
MessageHook setMessageHook(MessageHook hook);
// `defaultButton` is the one Return presses, whatever order the desktop lays
// the buttons out in.
QMessageBox::StandardButton
showMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::Ok);

// The typed text, "" when cancelled.
using InputHook = std::function<QString(const QString& prompt, const QString& title)>;
InputHook setInputHook(InputHook hook);
QString inputBox(QWidget* parent, const QString& prompt, const QString& title);

} // namespace velmora::glintavo::ui
