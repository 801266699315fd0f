#pragma once

#include "common/widgets/PaintedText.h"

#include <QHash>
#include <QSlider>
#include <QVariantList>
#include <QWidget>

namespace velmora::controls {

class CountdownList;

// The list's keyboard handle: a track bar whose keys step as the platform's
// track bar does. Only the keys raise `scrolled`; values set by code do not.
class CountdownSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CountdownSlider(QWidget* parent);
    // Moves as a key would, and tells it.
    void scrollTo(int value);

signals:
    void scrolled(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// The scrolling surface with the rows and the date panel, painted in one go.
class CountdownSurface : public QWidget
{
    Q_OBJECT
public:
    explicit CountdownSurface(CountdownList* list);

    // The texts of the rows, each with the room its cell shows of it and the
    // row it belongs to; those of rows not wholly in sight marked so.
    Q_INVOKABLE QVariantList paintedTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct PaintedCell
    {
        widgets::PaintedText text;
        QRect cell; // filled with the cell's colour, clipped to the room
        QColor back, fore;
        bool whole; // the row lies wholly in sight, not part scrolled out
    };
    // The text cells of the rows that meet `area` (pixels of the surface),
    // as the paint code draws them.
    QList<PaintedCell> cells(const QRect& area) const;

    // The point in twips of the scrolling surface; row 0 when no click area is there.
    int hit(QPointF pos, bool* date) const;

    // `caption` as a cell `width` pixels wide shows it in the font of `fm`.
    QString shown(const QString& caption, const QFontMetrics& fm, bool bold, int width) const;

    static constexpr int kShownCacheSize = 1024;
    mutable QHash<QString, QString> m_shown;
    CountdownList* m_list;
    int m_pressedRow = 0;
    bool m_pressedDate = false;
    QCursor m_hand;
};

} // namespace velmora::controls
