#pragma once

#include "common/widgets/PaintedText.h"

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <QWidget>

// One day of the calendar as a column: a weekday line, a date line and a row
// per time slot (an hour label and an entry cell). Drawn on one surface;
// places and sizes are kept in twips.
namespace velmora::calendar {

class cal : public QWidget
{
    Q_OBJECT
public:
    static inline const QColor kHighlight{128, 128, 255};
    static inline const QColor kEnded{255, 0, 0};

    explicit cal(QWidget* parent = nullptr);

    // The weekday line's text.
    QString Day() const { return m_dia; }
    void setDay(const QString& sNewValue);
    // The date line's text; reading it writes the weekday line first.
    QString fecha();
    // Sets the date line; it turns red when it shows today.
    void setfecha(const QString& sNewValue);
    // The slot layout code: "0" half hours, "1" hours, "2" two hours.
    QString intervalo() const { return m_intervalo; }
    void setintervalo(const QString& sNewValue);

    void poner_dia();
    // Rebuilds the rows for the layout code; a code that is no number throws errors::Error 13.
    void poner_horas();
    // Writes an entry into cell ID; a row that does not exist throws errors::Error 340.
    void Eintrag(int ID, const QString& Text);
    // Empties every cell.
    void delete_();
    // Removes the highlight.
    void makeWhite();

    // Width in twips; the column is never narrower than 1500.
    int widthTwips() const { return m_width; }
    void setWidthTwips(int twips);
    int heightTwips() const { return m_height; }
    int leftTwips() const { return m_left; }
    void setLeftTwips(int twips);

    // What a row shows, for the host's tests and the painting.
    struct Row
    {
        QString hour;
        QString text;
        QColor back = Qt::white;
        QColor fore = Qt::black;
        bool hand = false;
        int top = 480;
        int height = 255;
    };
    int rowCount() const { return m_rows.size(); }
    const Row& row(int i) const { return m_rows.at(i); }
    QColor dateColor() const { return m_dateFore; }
    int hourWidth() const { return m_hourWidth; }
    int cellLeft() const { return m_hourWidth + 10; }
    int cellWidth() const { return m_width - m_hourWidth; }
    int lineWidth() const { return m_lineWidth; }

    // The lines' and rows' texts, each with the room its label gives it, the
    // rows' texts with their row.
    Q_INVOKABLE QVariantList paintedTexts() const;

    // The row under a point of the widget, -1 for none.
    int rowAt(const QPoint& pos) const;
    // A click on row i as the mouse makes it.
    void clickRow(int i);
    void dblClickRow(int i);

signals:
    void ItemClick(int nota, const QString& Wert);
    void ItemDblClick(int nota, const QString& Wert);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Label
    {
        widgets::PaintedText text;
        QColor back, fore;
    };
    // Every label as the paint code draws it, top to bottom.
    QList<Label> labels() const;
    QColor slotColor(int i) const;
    void resizeLayout();
    void applySize();

    QString m_dia = QStringLiteral("Dia");
    QString m_fecha = QStringLiteral("Fecha");
    QColor m_dateFore = Qt::black;
    QString m_intervalo = QStringLiteral("1");
    QVector<Row> m_rows;
    double m_fontPt = 9.0;
    int m_width = 1755;
    int m_height = 3600;
    int m_left = 0;
    int m_lineWidth = 1215;
    int m_hourWidth = 495;
    bool m_sizing = false;
};

} // namespace velmora::calendar
