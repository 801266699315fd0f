#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QString>
#include <QVariantList>

namespace velmora::rating::ui {

// The rating list: a header row and one row per rating, each an icon cell and
// five text cells, drawn rather than built of controls. The scroll bar's value
// is the row at the top. Rows whose date is recent link to their item page.
class RatingList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    struct Row
    {
        long kind = 0; // 1, 2, 3 show their icon; others none
        QString comment, role, date, member, item;
        bool header = false;
        bool linked = false;
    };

    explicit RatingList(QWidget* parent = nullptr);

    // subClearListe: every row goes and the header row comes back.
    void clearList();
    // subAddListe.
    void addRow(long kind, const QString& comment, const QString& role, const QString& date,
                const QString& member, const QString& item, bool header = false);

    int rowCount() const { return int(m_rows.size()); }
    const Row& row(int index) const { return m_rows.at(index); }
    int topRow() const;
    void setTopRow(int row);
    // Row index under a viewport point (header 0), -1 when none; `textCell`
    // tells whether the point lies on one of the five text cells.
    int rowAt(const QPoint& pos, bool* textCell = nullptr) const;
    // zur_Auktion: the item number of a linked row, empty for any other row.
    QString linkedItem(int index) const;

    static constexpr int kPitch = 18; // 270 twips
    static constexpr int kCellHeight = 17;

    // The texts of the rows from the top one shown, each in the room its cell
    // gives it, with its row; those of rows not wholly in sight marked so.
    Q_INVOKABLE QVariantList paintedTexts() const;

signals:
    // A double-click on a text cell of a linked row.
    void openItem(const QString& item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Columns
    {
        int iconLeft, commentLeft, commentRight, roleLeft, dateLeft, memberLeft, itemLeft, right;
    };
    Columns columns() const;
    struct Cell
    {
        QRect rect; // in the viewport
        QRect room; // of its text
        QRect row;  // the band of its row, as wide as the grid
        QString text; // as drawn, shortened to the room
        QFont font;
        int flags;
    };
    // Every text cell the viewport shows, as the paint code draws it.
    QList<Cell> cellsInSight() const;
    void updateRange();

    QList<Row> m_rows;
};

// The 16 × 16 pictures of the three kinds.
QPixmap kindIcon(long kind);

} // namespace velmora::rating::ui
