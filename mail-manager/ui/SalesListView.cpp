/*
 * Shows the loaded sales as a grid: the model hands out the cells of its row list, and the view
 * adds whole-row selection, column widths and click signals. The model counts rows from 0, while
 * the view's own row methods and signals count from 1 and use 0 for no row. Replacing or sorting
 * the rows resets the model, which drops the selection and the current row. The owner then has to
 * select a row again and load its sale itself, because selectRow1 does not emit rowClicked.
 */
#include "mail-manager/ui/SalesListView.h"

#include "common/widgets/FormLook.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

namespace velmora::postelo::ui {

namespace {

// Column widths in the units that widgets::px takes; the hidden columns 0 and 7 need none. The
// 1000 for column 4 is a start value that fitTitleColumn replaces.
const int kWidths[8] = {0, 270, 1125, 2070, 1000, 2210, 1755, 0};

} // namespace

QIcon groupPicture()
{
    // Drawn once, on the first call, and shared afterwards. A QPixmap needs an existing
    // QGuiApplication, so nothing may call this earlier.
    static const QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(40, 60, 120));
        p.setBrush(QColor(120, 160, 230));
        p.drawEllipse(QRectF(1, 5, 7, 7));
        p.setBrush(QColor(230, 180, 80));
        p.drawEllipse(QRectF(7, 3, 8, 8));
        p.drawLine(QPointF(2, 15), QPointF(14, 15));
        return QIcon(pm);
    }();
    return icon;
}

void SalesListModel::setRows(QList<SaleRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void SalesListModel::sortColumn(int column, bool ascending)
{
    beginResetModel();
    sortRows(m_rows, column, ascending);
    endResetModel();
}

int SalesListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SalesListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 8;
}

QVariant SalesListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SaleRow& r = m_rows[index.row()];
    // Column 1 gives no text and no tooltip, so that the group picture stands there alone.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return index.column() == 1 ? QVariant() : QVariant(r.column(index.column()));
    if (role == Qt::DecorationRole && index.column() == 1 && r.grouped)
        return groupPicture();
    return {};
}

QVariant SalesListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal)
        return {};
    static const char* titles[8] = {"", "", "ebay", "Name", "Auktion", "Auktionsende", "Status", ""};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(titles[section]);
    if (role == Qt::FontRole) {
        QFont f = widgets::arial(8, true);
        return f;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

SalesListView::SalesListView(QWidget* parent)
    : QTableView(parent)
    , m_model(new SalesListModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setFont(widgets::arial(8));
    for (int c = 0; c < 8; ++c)
        setColumnWidth(c, widgets::px(kWidths[c]));
    hideColumn(0);
    hideColumn(7);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) { emit rowClicked(i.row() + 1); });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit rowDoubleClicked(i.row() + 1); });
}

QString SalesListView::idOfRow(int row) const
{
    if (row < 1 || row > dataRows())
        return QString();
    return m_model->rows().at(row - 1).AuktionsID;
}

void SalesListView::selectRow1(int row)
{
    if (row < 1 || row > dataRows())
        return;
    // Column 2 is the first visible column with text; the Rows flag widens the selection from this
    // cell to the whole row.
    const QModelIndex i = m_model->index(row - 1, 2);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

void SalesListView::highlightAll()
{
    const QModelIndex current = currentIndex();
    selectAll();
    // NoUpdate moves the current index without touching the selection just made by selectAll.
    if (current.isValid())
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
}

int SalesListView::currentRow1() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

void SalesListView::fitTitleColumn()
{
    // The other visible columns take 270 + 1125 + 2070 + 2210 + 1755 = 7430 units, so taking off
    // 7750 leaves 320 to spare. In a narrow view the title keeps 1000 units and the list scrolls
    // sideways.
    setColumnWidth(4, std::max(widgets::px(1000), width() - widgets::px(7750)));
}

void SalesListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitTitleColumn();
}

void SalesListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // Sent after the base class has handled the release; the point lies 10 pixels below the
    // pointer, in screen coordinates.
    if (event->button() == Qt::RightButton)
        emit rightReleased(event->globalPosition().toPoint() + QPoint(0, 10));
}

} // namespace velmora::postelo::ui
