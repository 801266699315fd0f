#pragma once

#include "common/widgets/StyledButtonSeam.h"

#include <QAbstractButton>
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
    QObject::connect(static_cast<QAbstractButton*>(button), &QAbstractButton::clicked, context,
                     [h = std::move(handler)] { h(); });
}

} // namespace velmora::watcher::ui
