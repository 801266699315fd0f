#pragma once

#include "watcher/window/RowListWidget.h"

#include "common/widgets/PaintedText.h"

#include <QList>
#include <QVariantList>

#include <QString>

#include <vector>

class QScrollBar;

// The seller list: rows of a count, a seller text and a key, drawn inside a
// frame that shows a scroll bar only when the rows do not fit. Row 1 is
// "Alle"; the scroll value is the row at the top.
namespace velmora::watcher::window {

struct SellerRow
{
    QString count;  // as shown, with its leading blank below 1000
    QString seller; // as shown, with its leading blank
    QString key;    // the seller's name, "Alle" for the first row
    bool underline = false;
    bool opaque = false;
    long back = 0xC0FFFF;
    QString toolTip() const;
};

class SellerList : public RowListWidget
{
    Q_OBJECT
public:
    static constexpr int kRowTw = 225;
    static constexpr int kCountW = 400;
    static constexpr int kSellerX = 480;
    static constexpr int kSellerW = 2500;

    explicit SellerList(QWidget* parent = nullptr);

    long lzeilen2() const { return long(m_rows.size()); }
    bool hasRow(long n) const { return n >= 1 && n <= lzeilen2(); }
    SellerRow& row(long n) { return m_rows.at(size_t(n - 1)); }
    const SellerRow& row(long n) const { return m_rows.at(size_t(n - 1)); }
    void clear();
    // Appends a row as the list's fill gives it: count, seller text, key.
    long append(const QString& sAnzahl, const QString& sverkauf, const QString& einzeln);
    void changed() { update(); }

    QScrollBar* scrListe2() const { return m_scroll; }
    // Rows that fit the frame, as the list counts them.
    long visibleRows() const;
    long rowAt(const QPoint& pos) const;
    QRect rowRect(long n) const;

    // The counts and seller texts of the rows, each with the room the paint
    // code gives it and its row; those of rows not wholly in sight marked so.
    Q_INVOKABLE QVariantList paintedTexts() const;

signals:
    void clicked(long row);
    void doubleClicked(long row);
    void released(long row, Qt::MouseButton button, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void rowReleased(QMouseEvent* event, bool click) override;
    void rowDoubleClicked(QMouseEvent* event) override;

private:
    void placeBar();
    // Count and seller text of row n as they are drawn: the seller text runs
    // to the frame's visible edge at most and is shortened with "…" beyond it.
    QList<widgets::PaintedText> rowTexts(long n) const;

    std::vector<SellerRow> m_rows;
};

} // namespace velmora::watcher::window
