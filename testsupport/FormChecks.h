#pragma once

#include "common/widgets/TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <string>
#include <vector>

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

// Larger desktop fonts than the suite's windows were designed for, as a user
// may choose them; a control of fixed size that takes the desktop's font
// rather than its form's own cuts its text in them.
inline std::vector<QFont> largerDesktopFonts()
{
    QFont bold(QStringLiteral("DejaVu Sans"), 14);
    bold.setBold(true);
    return {QFont(QStringLiteral("DejaVu Sans"), 12), bold};
}

// The desktop's font is `font` while this lives.
class DesktopFont
{
public:
    explicit DesktopFont(const QFont& font) : m_old(QApplication::font())
    {
        QApplication::setFont(font);
    }
    ~DesktopFont() { QApplication::setFont(m_old); }
    DesktopFont(const DesktopFont&) = delete;
    DesktopFont& operator=(const DesktopFont&) = delete;

private:
    QFont m_old;
};

// The visible text boxes and lists under `top` too low for a line of their
// text inside their frame, as "objectName" joined by "; ", empty when all are
// high enough.
inline std::string lowTextBoxes(const QWidget& top)
{
    QStringList low;
    for (QWidget* c : top.findChildren<QWidget*>()) {
        const bool box = c->inherits("QComboBox") ||
                         (c->inherits("QLineEdit") && !c->parentWidget()->inherits("QComboBox"));
        if (!box || !c->isVisibleTo(&top))
            continue;
        const int frame = c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, c);
        if (c->height() - 2 * frame < c->fontMetrics().height())
            low << c->objectName();
    }
    return low.join(QStringLiteral("; ")).toStdString();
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
