/*
 * Estimates the width a caption needs in the title bar and widens fixed-size dialogs to match.
 */
#include "common/widgets/TitleBar.h"

#include <QFontMetrics>
#include <QLayout>
#include <QWidget>

namespace velmora::widgets {

QFont titleBarFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Sans Serif")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(9);
    f.setBold(true);
    return f;
}

int titleBarWidth(const QString& caption)
{
    return QFontMetrics(titleBarFont()).horizontalAdvance(caption) + kTitleBarFurniture;
}

void setFixedDialogSize(QWidget& dialog, QSize size)
{
    // A caption of 150 pixels needs 262 with the 112 of furniture; a dialog 200 wide gains 62, and
    // its controls move 31.
    const int added = qMax(0, titleBarWidth(dialog.windowTitle()) - size.width());
    size.rwidth() += added;
    dialog.setFixedSize(size);
    // A layout places its controls itself.
    if (added == 0 || dialog.layout())
        return;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->move(child->x() + added / 2, child->y());
    }
}

} // namespace velmora::widgets
