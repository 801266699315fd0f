#pragma once

#include "mail-manager/core/SalesList.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace velmora::postelo::ui {

// The sales list's rows: eight columns, 0 and 7 hidden, the group picture in 1.
class SalesListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(QList<SaleRow> rows);
    const QList<SaleRow>& rows() const { return m_rows; }
    void sortColumn(int column, bool ascending);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    QList<SaleRow> m_rows;
};

// The list: whole rows selected, rows counted from 1 as the grid's data rows.
class SalesListView : public QTableView
{
    Q_OBJECT
public:
    explicit SalesListView(QWidget* parent = nullptr);
    SalesListModel* listModel() const { return m_model; }
    // Data rows (the header row not counted).
    int dataRows() const { return m_model->rowCount(); }
    // The identifier of data row `row` (1-based); "" outside.
    QString idOfRow(int row) const;
    // Makes data row `row` current and the only one selected.
    void selectRow1(int row);
    // Highlights every row without changing the current one.
    void highlightAll();
    int currentRow1() const;
    // Width of the title column: what is left after the others.
    void fitTitleColumn();

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void rightReleased(const QPoint& globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SalesListModel* m_model;
};

// The picture of a grouped sale.
QIcon groupPicture();

} // namespace velmora::postelo::ui
