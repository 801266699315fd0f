#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <memory>
#include <vector>

// What the watcher's data layer reads for its list: the auction rows, the
// seller list beside them and the progress of a read. The list window is a
// view on it; the data layer never waits for the window.
namespace velmora::watcher {

class cAuktion;

class WatcherListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        RecordRole = Qt::UserRole + 1, // the row's record (std::shared_ptr<cAuktion>)
        IdRole,                        // the record's ID, by which rows are found
    };

    struct SellerRow
    {
        QString sAnzahl;  // the count shown
        QString sverkauf; // the display text
        QString einzeln;  // the key the view is read with
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const std::vector<std::shared_ptr<cAuktion>>& records() const { return m_records; }
    void appendRecord(const std::shared_ptr<cAuktion>& record);
    void clearRecords();

    const std::vector<SellerRow>& sellers() const { return m_sellers; }
    void clearSellers();
    void appendSeller(const SellerRow& row);

    int progressMax() const { return m_progressMax; }
    int progressValue() const { return m_progressValue; }
    bool progressVisible() const { return m_progressVisible; }
    void setProgressMax(int max);
    void setProgressValue(int value);
    void setProgressVisible(bool visible);

signals:
    void sellersChanged();
    void progressChanged();

private:
    std::vector<std::shared_ptr<cAuktion>> m_records;
    std::vector<SellerRow> m_sellers;
    int m_progressMax = 0;
    int m_progressValue = 0;
    bool m_progressVisible = false;
};

// The program's list model, which the list window shows.
WatcherListModel& listModel();

} // namespace velmora::watcher

Q_DECLARE_METATYPE(std::shared_ptr<velmora::watcher::cAuktion>)
