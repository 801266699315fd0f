#include "watcher/core/WatcherListModel.h"

#include "watcher/core/cAuktion.h"

namespace velmora::watcher {

int WatcherListModel::rowCount(const QModelIndex& parent) const
{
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
    switch (role) {
    case RecordRole:
        return QVariant::fromValue(r);
    case IdRole:
        return r ? QVariant(qint64(r->ID())) : QVariant();
    default:
        return {};
    }
}

void WatcherListModel::appendRecord(const std::shared_ptr<cAuktion>& record)
{
    const int row = int(m_records.size());
    beginInsertRows(QModelIndex(), row, row);
    m_records.push_back(record);
    endInsertRows();
}

void WatcherListModel::clearRecords()
{
    beginResetModel();
    m_records.clear();
    endResetModel();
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
