#pragma once

#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

// The program's message boxes, titled "Rezumo" unless a title is given. Tests
// install an answer so that no box is ever shown.
namespace velmora::rating::ui {

enum class Box { Critical, Information, Exclamation, Question, CriticalYesNo };

struct ShownMessage
{
    Box box;
    QString text;
    QString title;
};
// Returns true for Yes (and for a box with OK alone).
using MessageHook = std::function<bool(const ShownMessage&)>;
MessageHook setMessageHook(MessageHook hook);

bool showMessage(QWidget* parent, Box box, const QString& text, const QString& title = QString());
// The box showMessage shows, not yet shown.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, Box box, const QString& text,
                                            const QString& title = QString());

} // namespace velmora::rating::ui
