#pragma once

#include "common/widgets/PaintedText.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QTimer;

// The month picker: a 6 × 7 grid of days, Monday first, between two arrows
// that step the months (held, they repeat). The selection covers as many days
// as the calendar shows columns. Drawn on one surface; places in twips.
namespace velmora::calendar {

class tCal : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCells = 42;
    static inline const QColor kSilver{192, 192, 192};
    static inline const QColor kSelected{128, 128, 255};
    static inline const QColor kToday{255, 0, 0};

    explicit tCal(QWidget* parent = nullptr);
    ~tCal() override;

    // 7 → seven days, 5 → five, 0 → two, anything else → no selection drawn.
    int rowselect = 0;

    QDateTime Value() const { return m_valueDate; }
    // Shows the date's month with the date selected and raises DateChanged.
    void setValue(const QDateTime& New_Value);
    // The stored property (0 is the zero date and is not written).
    void readProperties(const QVariantMap& bag);
    void writeProperties(QVariantMap& bag) const;

    // The month heading, "Dezember 2026".
    QString GetMonth() const { return m_month; }
    // Marks the days with calendar auctions in bold with their number as tooltip.
    void makeRed();
    void bEnabled(bool& Flag);

    // How makeRed counts the shown days (the calendar auctions ending on each of
    // `days` days from `first`, all in one go), and how it lets the window breathe.
    using Counter = std::function<QList<long>(const QDate& first, int days)>;
    void setCounter(Counter counter) { m_counter = std::move(counter); }
    void setYield(std::function<void()> yield) { m_yield = std::move(yield); }

    // Mouse input as the surface gets it.
    void dayClick(int k);
    void arrowPress(int i, Qt::MouseButton button);
    void arrowRelease(int i);
    // One tick of the repeat timer.
    void MonthTimer_Timer();

    // State, for the host and tests.
    struct Cell
    {
        QString text;
        QColor fore = Qt::black;
        QColor back = Qt::white;
        bool bold = false;
        QString tip;
    };
    const Cell& cell(int k) const { return m_cells.at(size_t(k)); }
    QDateTime monthStart() const { return m_monthStart; }
    QDateTime gridStart() const { return m_gridStart; }
    QDateTime selDate() const { return m_selDate; }
    int selIndex() const { return m_selIndex; }
    bool pressedShown(int i) const { return m_pressed[size_t(i)]; }
    bool repeating() const;
    QTimer* MonthTimer() const { return m_timer; }

    // Places in twips of the constituents, for hits and tests.
    static QRect dayRect(int k);
    static QRect arrowRect(int i);
    static QRect monthRect();
    // The month heading's font.
    static QFont monthFont();
    // The heading's, the weekdays' and the days' texts with the room each has,
    // the days' with their square of the grid.
    Q_INVOKABLE QVariantList paintedTexts() const;
    // The cell or arrow under a point of the widget (-1 for none).
    static int dayAt(const QPoint& pos);
    static int arrowAt(const QPoint& pos);

signals:
    void DateChanged(const QDateTime& dte);
    // The stored property "Value" changed.
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Label
    {
        widgets::PaintedText text;
        QColor back; // none for the heading
        QColor fore;
    };
    // The month heading first, then the weekdays and the days, as painted.
    QList<Label> labels() const;
    void fillMonth();
    void showSelection();
    void stepMonth(int step);

    std::array<Cell, kCells> m_cells;
    QDateTime m_monthStart;
    QDateTime m_gridStart;
    QDateTime m_selDate;
    QDateTime m_valueDate;
    QString m_month;
    int m_selIndex = 0;
    int m_repeatTicks = 0;
    int m_repeatAfter = 1;
    int m_repeatStep = 1;
    int m_heldArrow = -1;
    std::array<bool, 2> m_pressed{false, false};
    QTimer* m_timer;
    Counter m_counter;
    std::function<void()> m_yield;
};

// The first day of the date's month, at the date's time of day.
QDateTime firstOfMonth(const QDateTime& x);

} // namespace velmora::calendar
