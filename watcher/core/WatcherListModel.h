#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// What the watcher's data layer reads for its list: the auction rows with
// their looks and marks, the seller list beside them and the progress of a
// read. The list window is a view on it; the data layer never waits for the window.
namespace velmora::watcher {

class cAuktion;

// Colours as the window system writes them (0x00BBGGRR), the values the list names.
constexpr long kWhite = 0xFFFFFF;
constexpr long kSelected = 0xE0E0E0;
constexpr long kNewRow = 0xFFC0C0;
constexpr long kLoading = 0xC0FFFF;
constexpr long kRedText = 0x0000FF;

// How a row of the list looks beside its texts.
struct RowLook
{
    long back = kWhite;
    long fore = 0;
    bool italic = false;
    bool strike = false;
    bool checkVisible = true;
    bool checked = false;
    bool checkEnabled = true;
    bool placeVisible = false;

    bool operator==(const RowLook&) const = default;
};

// A new row starts struck through when the marketplace cancelled the auction,
// and with the blank cell instead of the mark box once it ended.
RowLook firstLook(cAuktion& record);

class WatcherListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        RecordRole = Qt::UserRole + 1, // the row's record (std::shared_ptr<cAuktion>)
        IdRole,                        // the record's ID, by which rows are found
        BackRole,                      // background, 0xBBGGRR
        ForeRole,                      // text colour, 0xBBGGRR
        ItalicRole,
        StrikeRole,
        CheckVisibleRole,
        CheckedRole,
        CheckEnabledRole,
        PlaceVisibleRole, // the blank cell in place of the mark box
        TimeRole,         // the remaining time as shown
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
    // A new row starts with its record's first look.
    void appendRecord(const std::shared_ptr<cAuktion>& record);
    // Drops the rows and their marks.
    void clearRecords();

    // Rows are addressed by ID as the list numbers them: 1 the heading, n >= 2
    // the record at model row n - 2.
    bool hasRow(long id) const;
    const RowLook& look(long id) const;
    void setLook(long id, const RowLook& look);
    // The record of the row changed: its texts and icon are to be shown anew.
    void recordChanged(long id);
    // The remaining time the row shows; empty until it is first worked out.
    QString timeText(long id) const;
    void setTimeText(long id, const QString& text);

    // Ticked rows in the order they were ticked, each under view code and row.
    using Mark = std::pair<QString, std::shared_ptr<cAuktion>>;
    const std::vector<Mark>& marks() const { return m_marks; }
    void addMark(const QString& key, const std::shared_ptr<cAuktion>& record);
    void removeMark(const QString& key);
    void clearMarks() { m_marks.clear(); }
    // The background a row had before it showed the loading look.
    long backBeforeLoading() const { return m_backBeforeLoading; }
    void setBackBeforeLoading(long back) { m_backBeforeLoading = back; }

    const std::vector<SellerRow>& sellers() const { return m_sellers; }
    void clearSellers();
    void appendSeller(const SellerRow& row);
    // A count as the seller list shows it: a blank before it below 1000.
    static QString sellerCountText(const QString& sAnzahl);
    // The tooltip of seller row `index` (1 the "Alle" row; below 1 counts as 1):
    // its count, " : " and its text; empty when there is no such row.
    QString sellerToolTip(int index) const;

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
    std::vector<RowLook> m_looks;
    std::vector<QString> m_times;
    std::vector<Mark> m_marks;
    long m_backBeforeLoading = kWhite;
    std::vector<SellerRow> m_sellers;
    int m_progressMax = 0;
    int m_progressValue = 0;
    bool m_progressVisible = false;
};

// The program's list model, which the list window shows.
WatcherListModel& listModel();

} // namespace velmora::watcher

Q_DECLARE_METATYPE(std::shared_ptr<velmora::watcher::cAuktion>)
