/*
 * Shows one ResultPage as a flat, read-only table of five columns. setPage swaps the whole page,
 * and the view then fetches cells and headings through data and headerData, which share
 * alignmentOf so that each heading lines up with its column.
 */
#include "browser/core/ResultListModel.h"

namespace velmora::browser {

void ResultListModel::setPage(ResultPage page)
{
    // The page must be replaced between the two reset calls, because views drop their old indexes
    // and row count there.
    beginResetModel();
    m_page = std::move(page);
    endResetModel();
    // The second heading comes from the page and changes with it.
    emit headerDataChanged(Qt::Horizontal, 1, 1);
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(m_page.rows.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

namespace {

int alignmentOf(int column)
{
    switch (column) {
    case 2:
    case 4: return int(Qt::AlignRight | Qt::AlignVCenter);
    case 3: return int(Qt::AlignHCenter | Qt::AlignVCenter);
    default: return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

} // namespace

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_page.rows.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return alignmentOf(index.column());
    // An empty value for the other roles leaves font, colours and the like to the view's defaults.
    if (role != Qt::DisplayRole)
        return {};
    const ResultRow& r = m_page.rows.at(index.row());
    switch (index.column()) {
    case 0: return r.nr;
    case 1: return r.title;
    case 2: return r.price;
    case 3: return r.bids;
    case 4: return r.time;
    }
    return {};
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return alignmentOf(section);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return QStringLiteral("Artikel");
    case 1: return m_page.header;
    case 2: return QStringLiteral("Preis");
    case 3: return QStringLiteral("Gebote");
    case 4: return QStringLiteral("Zeit");
    }
    return {};
}

} // namespace velmora::browser
