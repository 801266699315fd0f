#pragma once

#include <QIcon>

#include <memory>

class QDialog;
class QLabel;
class QWidget;

namespace velmora::postelo::ui {

QIcon programIcon();
// A dialog of the program: its title, the owner's icon, modal, Arial 8.
void dialogLooks(QDialog& dialog, QWidget* parent, const QString& title);
// The notice shown while the program starts.
std::unique_ptr<QLabel> makeSplash();
// Shows the splash, reads the settings and opens the main window.
void Main();

} // namespace velmora::postelo::ui
