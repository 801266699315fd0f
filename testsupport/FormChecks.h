#pragma once

#include "common/widgets/TitleBar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <string>

// How a window looks to its user, checked by the programs' window tests.
namespace velmora::test {

// The visible labels and buttons under `top` whose caption is wider than the
// control, as "objectName: caption" joined by "; ", empty when all fit. Single-line captions only; a styled
// button (one with a "Caption" property) keeps a few pixels of frame either side.
inline std::string clippedCaptions(const QWidget& top)
{
    QStringList clipped;
    for (QWidget* c : top.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&top))
            continue;
        QString text;
        int extra = 0;
        if (auto* l = qobject_cast<QLabel*>(c)) {
            if (l->wordWrap() || l->textFormat() == Qt::RichText)
                continue;
            text = l->text();
        } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
            text = static_cast<QAbstractButton*>(c)->text();
            extra = c->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                    c->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            text = b->text();
            extra = 12;
        } else if (const QVariant caption = c->property("Caption"); caption.isValid()) {
            text = caption.toString();
            extra = 12;
        }
        if (text.isEmpty() || text.contains(QLatin1Char('\n')))
            continue;
        text.remove(QLatin1Char('&'));
        // The advance carries the last glyph's bearing: one pixel of it may go.
        if (c->fontMetrics().horizontalAdvance(text) + extra - 1 > c->contentsRect().width())
            clipped << c->objectName() + QStringLiteral(": ") + text;
    }
    return clipped.join(QStringLiteral("; ")).toStdString();
}

// The window's caption when a window manager's title bar, by the suite's
// estimate of it, would cut it short at the window's width; empty when it
// reads whole.
inline std::string cutTitle(const QWidget& window)
{
    if (window.width() >= widgets::titleBarWidth(window.windowTitle()))
        return {};
    return window.windowTitle().toStdString();
}

// A dialog that must not be resized offers neither minimise nor maximise.
inline bool onlyCloseBox(const QWidget& dialog)
{
    const Qt::WindowFlags f = dialog.windowFlags();
    return f.testFlag(Qt::CustomizeWindowHint) && f.testFlag(Qt::WindowCloseButtonHint) &&
           !f.testFlag(Qt::WindowMinimizeButtonHint) && !f.testFlag(Qt::WindowMaximizeButtonHint);
}

} // namespace velmora::test
