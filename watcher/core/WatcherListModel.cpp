/*
 * Holds the rows of the auction list in three parallel vectors for records, looks and times, which
 * share one index, so rows are added to and cleared from all three together. The data layer
 * addresses a row by ID, which is the model row plus 2, while a Qt view reads it by model row
 * through data(). Changes to rows, sellers and progress are announced by signals, so the window
 * follows without being called. Marks are kept beside the rows and announce nothing.
 */
#include "watcher/core/WatcherListModel.h"

#include "watcher/core/cAuktion.h"

#include <algorithm>

namespace velmora::watcher {

RowLook firstLook(cAuktion& r)
{
    RowLook look;
    look.strike = r.bEbaycancel();
    look.checkVisible = !r.bBeendet();
    look.placeVisible = r.bBeendet();
    return look;
}

int WatcherListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent would ask for the children of a cell; a flat table has none, so the answer is
    // 0.
    return parent.isValid() ? 0 : int(m_records.size());
}

int WatcherListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant WatcherListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_records.size()))
        return {};
    const std::shared_ptr<cAuktion>& r = m_records[size_t(index.row())];
    const RowLook& look = m_looks[size_t(index.row())];
    switch (role) {
    case RecordRole:
        return QVariant::fromValue(r);
    case IdRole:
        return r ? QVariant(qint64(r->ID())) : QVariant();
    case BackRole:
        // The width of long differs between platforms; qint64 gives the variant one fixed type.
        return qint64(look.back);
    case ForeRole:
        return qint64(look.fore);
    case ItalicRole:
        return look.italic;
    case StrikeRole:
        return look.strike;
    case CheckVisibleRole:
        return look.checkVisible;
    case CheckedRole:
        return look.checked;
    case CheckEnabledRole:
        return look.checkEnabled;
    case PlaceVisibleRole:
        return look.placeVisible;
    case TimeRole:
        return m_times[size_t(index.row())];
    default:
        return {};
    }
}

void WatcherListModel::appendRecord(const std::shared_ptr<cAuktion>& record)
{
    // The row number is taken before the push: with three records present the new one lands in row
    // 3 and is addressed by ID 5. A null record is accepted and gets the default look.
    const int row = int(m_records.size());
    beginInsertRows(QModelIndex(), row, row);
    m_records.push_back(record);
    m_looks.push_back(record ? firstLook(*record) : RowLook());
    m_times.emplace_back();
    endInsertRows();
}

void WatcherListModel::clearRecords()
{
    // The marks go too, since their keys belong to the dropped rows. Sellers, progress and the
    // stored loading background stay.
    beginResetModel();
    m_records.clear();
    m_looks.clear();
    m_times.clear();
    m_marks.clear();
    endResetModel();
}

bool WatcherListModel::hasRow(long id) const
{
    // With three records the IDs 2 to 4 pass; 1 is the heading and has no record.
    return id >= 2 && size_t(id - 2) < m_records.size();
}

const RowLook& WatcherListModel::look(long id) const
{
    // Unlike timeText(), this throws std::out_of_range for a missing row, so ask hasRow() first.
    return m_looks.at(size_t(id - 2));
}

void WatcherListModel::setLook(long id, const RowLook& look)
{
    if (!hasRow(id))
        return;
    RowLook& now = m_looks[size_t(id - 2)];
    // An equal look emits nothing, which spares the view a repaint.
    if (now == look)
        return;
    now = look;
    const QModelIndex at = index(int(id - 2), 0);
    emit dataChanged(at, at,
                     {BackRole, ForeRole, ItalicRole, StrikeRole, CheckVisibleRole, CheckedRole,
                      CheckEnabledRole, PlaceVisibleRole});
}

void WatcherListModel::recordChanged(long id)
{
    if (!hasRow(id))
        return;
    const QModelIndex at = index(int(id - 2), 0);
    emit dataChanged(at, at, {RecordRole});
}

QString WatcherListModel::timeText(long id) const
{
    return hasRow(id) ? m_times[size_t(id - 2)] : QString();
}

void WatcherListModel::setTimeText(long id, const QString& text)
{
    if (!hasRow(id))
        return;
    m_times[size_t(id - 2)] = text;
    const QModelIndex at = index(int(id - 2), 0);
    emit dataChanged(at, at, {TimeRole});
}

void WatcherListModel::addMark(const QString& key, const std::shared_ptr<cAuktion>& record)
{
    // A linear search in a vector keeps the order of ticking. A key already there keeps its first
    // record and its place.
    for (const Mark& m : m_marks) {
        if (m.first == key)
            return;
    }
    m_marks.emplace_back(key, record);
}

void WatcherListModel::removeMark(const QString& key)
{
    m_marks.erase(std::remove_if(m_marks.begin(), m_marks.end(),
                                 [&](const Mark& m) { return m.first == key; }),
                  m_marks.end());
}

void WatcherListModel::clearSellers()
{
    m_sellers.clear();
    emit sellersChanged();
}

void WatcherListModel::appendSeller(const SellerRow& row)
{
    m_sellers.push_back(row);
    emit sellersChanged();
}

QString WatcherListModel::sellerCountText(const QString& sAnzahl)
{
    // "1000" stays as it is, while "999" becomes " 999". Text that is no number also gets the
    // blank.
    bool ok = false;
    const double value = sAnzahl.trimmed().toDouble(&ok);
    return ok && value > 999 ? sAnzahl : QLatin1Char(' ') + sAnzahl;
}

QString WatcherListModel::sellerToolTip(int index) const
{
    // Index 0 or -1 reads the first entry; with two sellers, index 3 gives an empty text.
    const size_t n = size_t(index < 1 ? 1 : index);
    if (n > m_sellers.size())
        return QString();
    const SellerRow& s = m_sellers[n - 1];
    return sellerCountText(s.sAnzahl) + QStringLiteral(" : ") + QLatin1Char(' ') + s.sverkauf;
}

void WatcherListModel::setProgressMax(int max)
{
    m_progressMax = max;
    emit progressChanged();
}

void WatcherListModel::setProgressValue(int value)
{
    m_progressValue = value;
    emit progressChanged();
}

void WatcherListModel::setProgressVisible(bool visible)
{
    m_progressVisible = visible;
    emit progressChanged();
}

WatcherListModel& listModel()
{
    static WatcherListModel model;
    return model;
}

} // namespace velmora::watcher
