#pragma once

#include "watcher/window/GridRow.h"
#include "watcher/window/RowListWidget.h"

#include "common/widgets/PaintedText.h"

#include <QList>
#include <QVariantList>

#include <vector>

class QScrollBar;

// The auction list: one widget that draws the rows of a page at the places
// the window's twips give them (15 twips a pixel) inside a frame with a
// vertical scroll bar. Row 0 is the template, row 1 the header, row n >= 2
// shows the page's record n - 1. The scroll value is the row at the top.
namespace velmora::watcher::window {

class AuctionGrid : public RowListWidget
{
    Q_OBJECT
public:
    // Row height and gap in twips.
    static constexpr int kRowTw = 255;
    static constexpr int kGapTw = 15;

    explicit AuctionGrid(QWidget* parent = nullptr);

    // Rows including the header (lZeilen); 0 only between a clear and its header.
    long lZeilen() const { return long(m_rows.size()) - 1; }
    GridRow& row(long n) { return m_rows.at(size_t(n)); }
    const GridRow& row(long n) const { return m_rows.at(size_t(n)); }
    bool hasRow(long n) const { return n >= 1 && n <= lZeilen(); }
    // Appends a row (its number is returned) and widens the scroll range.
    long append(const GridRow& row);
    // Drops every row; the title strip moves over the first columns as a clear does.
    void clear(bool afterLoad);
    void changed(long n);

    QScrollBar* scrListe() const { return m_scroll; }
    // The top of row n in twips within the moving picture; its height.
    static int rowTopTw(long n) { return kGapTw + (kRowTw + kGapTw) * int(n - 1); }
    int picScrollHeightTw() const { return kGapTw + (kRowTw + kGapTw) * int(lZeilen()); }
    // Left of the right-hand block within the picture.
    int picture2LeftTw() const;
    int stripXTw() const { return m_stripX; }
    int stripWidthTw() const { return m_stripW; }

    // The cell under a point of the widget, and its row (0 for none).
    Cell cellAt(const QPoint& pos, long* rowOut) const;
    // Window-relative rectangle of a cell of row n (for tests and popups).
    QRect cellRect(long n, Cell cell) const;

    // The texts of the rows, each with the room the paint code gives it and
    // its row; those of rows not wholly in sight marked so.
    Q_INVOKABLE QVariantList paintedTexts() const;

signals:
    void released(long row, velmora::watcher::window::Cell cell, Qt::MouseButton button,
                  const QPoint& globalPos);
    void clicked(long row, velmora::watcher::window::Cell cell);
    void doubleClicked(long row, velmora::watcher::window::Cell cell);
    // A click on the grey between the cells.
    void backgroundClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void rowReleased(QMouseEvent* event, bool click) override;
    void rowDoubleClicked(QMouseEvent* event) override;

private:
    int offsetTw() const;
    // The rows the paint code draws.
    std::pair<long, long> rowsInSight() const;
    // The five text cells of row n: text, the rectangle it is drawn in, font,
    // flags and the row's band.
    QList<widgets::PaintedText> rowTexts(long n) const;
    void paintRow(QPainter& p, long n);

    std::vector<GridRow> m_rows; // [0] the template
    int m_stripX = 345;
    int m_stripW = 15060;
};

} // namespace velmora::watcher::window
