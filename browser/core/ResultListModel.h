#pragma once

#include "browser/core/ResultPage.h"

#include <QAbstractTableModel>

namespace velmora::browser {

// The rows of the result list: item number, title, price, bids and time, with
// the second column's header taken from the page.
class ResultListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The rows of a page replace those shown.
    void setPage(ResultPage page);
    const ResultRow& row(int r) const { return m_page.rows.at(r); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ResultPage m_page{QStringLiteral("Bezeichnung"), {}};
};

} // namespace velmora::browser
