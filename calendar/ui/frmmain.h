#pragma once

#include "calendar/core/CalendarStore.h"
#include "calendar/core/CalendarView.h"

#include "common/widgets/DeferredClick.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>

class QDialog;
class QLabel;
class QProgressBar;

namespace velmora::controls {
class CountdownList;
class Zuvaro;
} // namespace velmora::controls
namespace velmora::link {
class LauncherLink;
}
namespace velmora::widgets {
class BusyFocus;
class MenuAdapter;
class OuterMinimum;
} // namespace velmora::widgets

namespace velmora::calendar {

class cal;
class frmquellin;
class tCal;

namespace ui {

// How the window talks to the user and the desktop; tests put their own here.
struct Desktop
{
    enum class Icon { Critical, Information, Exclamation };
    // Shows a message; with `yesNo` asks and returns true for yes.
    std::function<bool(QWidget* parent, Icon icon, const QString& title, const QString& text,
                       bool yesNo)>
        message;
    // Hands an address to the desktop's browser; false when none could be started.
    std::function<bool(const QString& address)> openInBrowser;
    // Runs a modal window.
    std::function<void(QDialog& dialog)> runModal;
};
Desktop& desktop();

// The calendar window: month picker, view buttons, day columns, the list of a
// cell, the menus and the commands on the listed auctions.
class frmmain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmmain(QWidget* parent = nullptr);
    ~frmmain() override;

    // Opens the store, builds the menus and shows the saved view. False when
    // the database cannot be opened (the program then ends).
    bool Form_Load();
    void makeconnection();

    // Views and filling.
    void Tagesansicht_Click(int Index);
    void pongo_cal(const QDateTime& Datum);
    // Locks the window and fills the columns in steps on the event loop; a
    // fill asked for while one runs takes its place.
    void FillCalendar();
    void tCal1_DateChanged(const QDateTime& dte);
    void cmdheute_Click();
    void calendario_ItemClick(int Index, int nota, const QString& Wert);
    void ListRefresh();
    void Refreshliste();
    bool filling() const { return m_filling; }

    // Menus and commands.
    void SmartMenuXP1_Click(int ID);
    void smartpopmdi_Click(int ID);
    void tmrMenue_Timer();
    void tmPopup_Timer();
    void runMenuKey(const QString& key);
    void subdeleteAuktion();
    void givetoQT();
    void OpenLink(const QString& WebSiteStr, bool OpenNew = true);
    void showOptions();
    void showArtikelInput();
    // Starts loading an entered item (the entry window's OK).
    void loadItem(const QString& Artikelnummer);

    // Parts, for the entry window and tests.
    CalendarStore& store() { return m_store; }
    tCal* tCal1() const { return m_tCal1; }
    controls::Zuvaro* Tagesansicht(int Index) const { return m_views[size_t(Index)]; }
    controls::Zuvaro* cmdheute() const { return m_cmdheute; }
    int columnCount() const { return m_calendario.size(); }
    cal* calendario(int i) const { return m_calendario.value(i); }
    controls::CountdownList* list() const { return m_list; }
    widgets::MenuAdapter* menu() const { return m_menu; }
    widgets::MenuAdapter* popupMenu() const { return m_pop; }
    link::LauncherLink* link() const { return m_link; }
    QLabel* lblinfo() const { return m_lblinfo; }
    QProgressBar* prbStatus() const { return m_prbStatus; }
    frmquellin* loader() const { return m_loader; }
    QTimer* tmrMenue() { return &m_menuClick.timer(); }
    QTimer* tmPopup() { return &m_popupClick.timer(); }
    QWidget* PicCalContainer() const { return m_container; }
    const WeekGrid& grid() const { return m_grid; }
    int iLastIndex() const { return m_iLastIndex; }
    int iLastNota() const { return m_iLastNota; }
    int iLastColumn() const { return m_iLastColumn; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pBuildMenus();
    void Form_Resize();
    void placeDatePanel();
    void lockWindow(bool locked);
    void fillStep(quint64 generation, int day);
    void afterFill(std::function<void()> then);
    void pressView(int Index);
    void popupAt(int row, QPoint at);
    void makeRed();

    CalendarStore m_store;
    widgets::MenuAdapter* m_menu;
    widgets::BusyFocus* m_busyFocus;
    widgets::OuterMinimum* m_least;
    widgets::MenuAdapter* m_pop;
    link::LauncherLink* m_link;
    tCal* m_tCal1;
    std::array<controls::Zuvaro*, 4> m_views{}; // 1 to 3
    controls::Zuvaro* m_cmdheute;
    QWidget* m_container;
    QList<cal*> m_calendario;
    controls::CountdownList* m_list;
    QLabel* m_lblinfo;
    QProgressBar* m_prbStatus;
    frmquellin* m_loader;
    widgets::DeferredClick m_menuClick;
    widgets::DeferredClick m_popupClick;

    WeekGrid m_grid;
    int m_iLastIndex = 0;
    int m_iLastNota = 0;
    int m_iLastColumn = 0;
    bool m_filling = false;
    quint64 m_fillGeneration = 0;
    QList<std::function<void()>> m_afterFill;
};

} // namespace ui
} // namespace velmora::calendar
