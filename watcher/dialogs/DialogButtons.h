#pragma once

#include "common/widgets/StyledButtonSeam.h"

#include <QObject>

#include <functional>

// The suite's styled buttons as these dialogs use them: made with the plain
// look, only their click handled.
namespace velmora::watcher::ui {

inline QWidget* styledButton(const QString& caption, QWidget* parent)
{
    return widgets::makeStyledButton(caption, widgets::ButtonLook{}, parent);
}

inline void onClick(QWidget* button, QObject* context, std::function<void()> handler)
{
    widgets::onStyledButtonClick(button, context, std::move(handler));
}

} // namespace velmora::watcher::ui
