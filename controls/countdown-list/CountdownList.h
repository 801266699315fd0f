#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QScrollBar;

namespace velmora::controls {

class CountdownSlider;
class CountdownSurface;

// What one auction row shows.
struct CountdownEntry
{
    QString sArtikelnummer;
    QString sBezeichnung;
    QDateTime dEndet;
    bool bEbaycancel = false;
};

// What differs between the countdown clock's list and the calendar's.
struct CountdownListVariant
{
    // The title as a row shows it.
    std::function<QString(const QString&)> cutTitle;
    // A rebuilt list repaints the marks even for the row already marked, and
    // marking fills the host's detail area.
    bool rebuildFlag = true;
    bool fillsDetails = true;
    // A left click on the date column marks through its own click handling too.
    bool dateColumnClick = true;
    // The item number goes into the page address without its outer blanks.
    bool trimTagForLink = true;
    // Clearing forgets the marked row.
    bool clearingUnmarks = false;
    // An auction row enables the host's apply button.
    bool rowEnablesApply = true;
    // The container's designed place, in twips.
    QRect designPlace{60, 2820, 11925, 2175};

    static CountdownListVariant countdownClock();
    static CountdownListVariant calendar();
};

// The calendar's own title cut: flag 1 shortens past 52 characters to 49 and
// "...", flag 2 past 22 to 19 and "..."; a shortened text is written back.
QString calendarCutText(QString& text, long flag);

// Windows colour value (&H00BBGGRR&) as a colour, and back.
QColor fromBgr(long value);

// The hand-built countdown list: a header row and one row per auction, drawn
// rather than made of widgets, in a grey frame with a scroll bar and a hidden
// slider that carries the keyboard. Places and sizes are in twips; row n
// (n >= 2) shows item n - 1 of the host's records, row 1 is the header and
// row 0 the template.
class CountdownList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGap = 15;
    static constexpr int kMaxRows = 32767;

    explicit CountdownList(const CountdownListVariant& variant, QWidget* parent = nullptr);
    ~CountdownList() override;

    const CountdownListVariant& variant() const { return m_variant; }

    // What the host lends the list.
    struct Hooks
    {
        std::function<void(int row)> fillInfo;           // after a row is marked
        std::function<void()> resize;                    // after an auction row
        std::function<void()> enableApply;               // after an auction row
        std::function<void()> disableApply;              // when cleared
        std::function<void(const QString& tag)> openItem; // double click
        std::function<void(int row, QPoint globalPos)> popup; // right button
    };
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Builds the frame and the header row (once, at load).
    void subInitListe();
    // Removes every row and makes the header row again.
    void subClearListe();
    void subAddListeueberschrift(const QString& sArtikel, const QString& sArtikelbezeichnung,
                                 const QString& sZeit, bool bUeberschrift = false,
                                 bool bleer = false);
    void subAddListe(const CountdownEntry& auction);

    // Background and text colour of a row's three text cells.
    void makeBackground(int ID, long lfarbe);
    void makecolor(long ID, long lfarbe);

    // Row handlers, as the mouse runs them.
    void labClick_Click(int Index);
    void labClick1_Click(int Index);
    void labClick_DblClick(int Index);
    void labClick_MouseUp(int Index, Qt::MouseButton button, QPoint globalPos);
    void labClick1_MouseUp(int Index, Qt::MouseButton button, QPoint globalPos);

    // Scrolling.
    void scrListe_Change();
    void Slider1_Scroll(int value);
    void scrListe_GotFocus();

    // State.
    long lZeilen() const { return m_lZeilen; }
    int iMarkiert() const { return m_iMarkiert; }
    void setiMarkiert(int row) { m_iMarkiert = row; }
    bool bListeNeu() const { return m_bListeNeu; }
    void setbListeNeu(bool on) { m_bListeNeu = on; }

    // Reading the rows back (row 0 is the template).
    struct Cell
    {
        QString caption;
        QColor back = Qt::white;
        QColor fore = Qt::black;
        Qt::Alignment align = Qt::AlignLeft;
        bool bold = false;
        bool strike = false;
        bool visible = false;
    };
    struct Row
    {
        Cell art, text, endet;
        QString tag, tooltip;
        bool clickVisible = false;
        int top = 0;
        int clickWidth = 0;  // labClick
        int click1Width = 0; // labClick1
    };
    const Row& row(int n) const;
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // Geometry in twips.
    int rowHeight() const { return m_labHeight; }
    int picScrollHeight() const { return m_picScrollHeight; }
    int picScrollTop() const { return m_picScrollTop; }
    int picScrollWidth() const;
    QRect datePanel() const { return m_datePanel; }
    // The host's layout places the date panel.
    void setDatePanel(int left, int width, int height);
    // The scroll bar, with the range the appends gave it.
    QScrollBar* scrListe() const;
    QWidget* Slider1() const;
    int sliderMaximum() const;
    int sliderValue() const;
    void setSliderValueByUser(int value);

    // The cell's places inside the scrolling surface, for painting and hits.
    QRect artRect(int n) const;
    QRect textRect(int n) const;
    QRect endetRect(int n) const; // in the surface, not the date panel
    QRect iconRect(int n) const;

    // Which row's click surface lies at a point of the surface (twips);
    // 0 when none. `date` tells the date column's surface.
    int hitRow(QPoint twips, bool* date) const;

    // The text the end column shows.
    static QString endText(const QDateTime& end);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CountdownSurface;
    void layoutSteps();
    void newRow(int n);
    void checkRow(long n, const char* what) const;
    void placeScrollBar();
    void setSliderMaximum(int value);
    // Appends only raise the maxima; the widgets take them in one step.
    void raiseMaxima(int scroll, int slider);
    void flushMaxima() const;
    void refreshSurface();
    Cell& cell(Row& r, int which);
    // What a mouse release on either text cell of a row does.
    void rowMouseUp(int Index, Qt::MouseButton button, QPoint globalPos);

    CountdownListVariant m_variant;
    Hooks m_hooks;
    QList<Row> m_rows; // index = element number; 0 the template
    long m_lZeilen = 0;
    int m_iMarkiert = 0;
    bool m_bListeNeu = false;
    int m_labHeight = 255;
    int m_picScrollHeight = 0;
    int m_picScrollTop = 0;
    QRect m_datePanel{9780, 0, 1875, 795};
    // Template places, set by the layout steps.
    int m_iconLeft = 45, m_iconWidth = 270;
    int m_artLeft = 330, m_artWidth = 1170;
    int m_textLeft = 1515, m_textWidth = 18145;
    int m_endetLeft = 15, m_endetWidth = 1665;
    QScrollBar* m_scr;
    CountdownSlider* m_slider;
    CountdownSurface* m_surface;
    bool m_settingSlider = false;
    mutable int m_pendingScrollMax = 0;
    mutable int m_pendingSliderMax = -1;
    mutable int m_pendingSliderLow = -1; // the lowest maximum set meanwhile clamps the value
    mutable bool m_flushQueued = false;
};

} // namespace velmora::controls
