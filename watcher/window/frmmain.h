#pragma once

#include "watcher/core/Desktop.h"
#include "watcher/core/ListHelpers.h"
#include "watcher/core/RowLooks.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherState.h"
#include "watcher/loader/frmquellin.h"
#include "watcher/window/GridRow.h"

#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QDialog;
class QLabel;
class QProgressBar;
class QSlider;

namespace velmora::link {
class LauncherLink;
}
namespace velmora::widgets {
class BusyFocus;
class MenuAdapter;
class OuterMinimum;
} // namespace velmora::widgets

namespace velmora::watcher::window {

class AuctionGrid;
class SellerList;

// What the watch window keeps of its own beside the list state the data layer
// shares (view code, page, sort order, records, row looks and marks, the lock
// and the status line): selections, run flags and tool switches.
struct WatchState
{
    long iAktZeile = 0;
    long iAktVerkaeufer = 0;
    bool bNurNeue = false;
    bool bRezumo = false;
    bool bDorvimo = false;
    bool bHolvento = false;
    bool bTikoraAn = false;
    bool bBastrino = false;
};

// The auction watcher's main window: the paged auction list with its seller
// list, detail pane, menus, refresh runs and link to the launcher. It shows
// the watcher's list model and follows its state object's signals.
class frmmain : public QWidget
{
    Q_OBJECT
public:
    explicit frmmain(QWidget* parent = nullptr);
    ~frmmain() override;

    // Outside effects that tests replace: the online test and modal dialogs.
    std::function<bool()> ping;
    std::function<void(QDialog&)> showModal;

    WatchState& state() { return m_state; }
    frmquellin& loader() { return m_quellin; }

    // Life cycle and views.
    void Form_Load();
    void Form_Activate();
    void enableall(bool flag);
    void makecmdenable();
    void cmdEigene_Click();
    void cmdFremdelist_Click();
    void cmdAllelist_Click();
    void cmdendelist_Click();
    void cmdnext_Click();
    void cmdprev_Click();
    void checkanfang_ende(long i);
    void refreshliste();
    void sortiere(long flag);
    void readArtikelNew();

    // Refresh runs.
    void cmdaktu_Click();
    void cmdCancel_Click();
    void aktuAuktion();
    void subdeleteAuktion();

    // The launcher link and hand-overs.
    void makeconnection(int timeoutMs = 10000);
    void Text1_Change(const QString& text);
    void cmdBewertungV_Click();
    void cmdBewertungKsub();
    void givetoQH();
    void givetoQT();
    void givetoQN();
    void givePictoQB();
    void cmdzurauktion_Click();
    void cmdandereartikel_Click();
    void showallartikel();

    // The auction list.
    void subInitListe();
    void subClearListe();
    void subAddListeueberschrift(const QString& sBezeichnung, const QString& sPreis,
                                 const QString& sZeit, const QString& sGebote,
                                 const QString& sbieter, bool bUeberschrift = false);
    // The row of a record the list model has just taken.
    void subAddListe(const std::shared_ptr<cAuktion>& record);
    void Form_Resize();

    // The seller list.
    void subInitListe2();
    void subClearListe2();
    void subAddListe2(const QString& sAnzahl, const QString& sverkauf, const QString& einzeln);
    void labClick2_Click(int Index);
    void labClick2_DblClick(int Index);
    void labClick2_MouseUp(int Index, Qt::MouseButton Button, const QPoint& globalPos);

    // The seller row's look; the auction rows' looks are in the model.
    void makeBackground2(long ID, long lfarbe);

    // Row clicks and popups.
    void Check1_MouseUp(long Index, Qt::MouseButton Button, const QPoint& globalPos);
    void labBezeichnung_Click(long Index);
    void labBezeichnung_DblClick(long Index);
    void labBieter_Click(long Index);
    void labBieter_DblClick(long Index);
    void labClick_Click(long Index);
    void labClick_DblClick(long Index);
    void labClick1_Click(long Index);
    void labClick1_DblClick(long Index);
    void rowMouseUp(long Index, Qt::MouseButton Button, const QPoint& globalPos);
    void Image1_MouseUp(Qt::MouseButton Button, const QPoint& globalPos);
    void Picture5_MouseUp(Qt::MouseButton Button, const QPoint& globalPos);

    // Menus.
    void pBuildMenus();
    void SmartMenuXP1_Click(int ID);
    void smartpopmdi_Click(int ID);
    void tmrMenue_Timer();
    void tmPopup_Timer();
    void runCommand(const QString& key, bool fromPopup);
    QString pendingMenuKey() const { return m_sMenueKey; }
    QString pendingPopupKey() const { return m_sPopupKey; }

    // Detail pane.
    void FillInfo(long ID);
    void FillInfoleer();
    void loadpicweb(const QString& sBild, const QString& Artikelnummer);

    // Whether the window's link to the launcher stands; what the window shows.
    bool launcherLinked() const;
    QString infoCaption() const;
    long lZeilen() const;
    bool bGesperrt() const;

    // Controls, for the layout, the tests and the pictures of the window.
    AuctionGrid* grid() const { return m_grid; }
    SellerList* sellers() const { return m_sellers; }
    QWidget* button(const QString& name) const;
    QProgressBar* pb1() const { return m_pb1; }
    QLabel* lblInfo() const { return m_lblInfo; }
    QLabel* info(const QString& name) const;
    QLabel* Image1() const { return m_image1; }
    QSlider* Slider1() const { return m_slider; }
    widgets::MenuAdapter* menuBar() const { return m_menu; }
    widgets::MenuAdapter* popups() const { return m_pop; }
    link::LauncherLink* launcherLink() const { return m_link; }
    QTimer& Timer1();
    QTimer& Timermain();
    QTimer& tmrMenue() { return m_tmrMenue; }
    QTimer& tmPopup() { return m_tmPopup; }
    bool showsPlaceholder() const { return m_showsPlaceholder; }
    // A reload asked for while the window was busy, run once it is free.
    bool reloadPending() const { return m_pendingReload.has_value(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void followModel();
    void followState();
    // Copies the look of the model's row into the grid.
    void showLook(long ID);
    void linkExecute(const QString& command);
    void syncSellers();
    void buildDetailPane();
    void viewCommand(const QString& code, qint32 flag);
    void selectRow(long Index);
    void focusSlider();
    // A reload waits while the window is busy and while a typed item loads;
    // a closed window reads nothing.
    bool reloadMustWait() const;
    void runPendingReload();
    void runPendingRefresh();
    void purgeReread();
    // `setFlag` writes the hand-over flag; the calling command marks its line.
    void handOverToCalendarOrClock(bool clock, const std::function<void(const QString&)>& setFlag);
    void ratingOfSellerRow(long row);
    // The seller's other items on the marketplace, for a seller row that exists.
    void openSellerItems(long row);
    QString categoryName(long number);
    void showPlaceholder();
    bool showPictureFile(const QString& path);
    void switchPictureItems();
    void openDialog(QDialog& dialog);
    void onGridReleased(long row, Cell cell, Qt::MouseButton button, const QPoint& globalPos);
    void onGridClicked(long row, Cell cell);
    void onGridDoubleClicked(long row, Cell cell);
    void queryUnload();
    void unloadWindow();

    WatchState m_state;
    frmquellin m_quellin;
    AuctionGrid* m_grid = nullptr;
    SellerList* m_sellers = nullptr;
    QSlider* m_slider = nullptr;
    QWidget* m_picContainer2Frame = nullptr;
    QHash<QString, QWidget*> m_buttons;
    QHash<QString, QLabel*> m_info;
    QWidget* m_picture6 = nullptr;
    QWidget* m_picture5 = nullptr;
    QWidget* m_picture3 = nullptr;
    QWidget* m_picture4 = nullptr;
    QLabel* m_image1 = nullptr;
    QLabel* m_lblInfo = nullptr;
    QProgressBar* m_pb1 = nullptr;
    widgets::MenuAdapter* m_menu = nullptr;
    widgets::MenuAdapter* m_pop = nullptr;
    widgets::BusyFocus* m_busyFocus = nullptr;
    widgets::OuterMinimum* m_least = nullptr;
    link::LauncherLink* m_link = nullptr;
    QTimer m_tmrMenue;
    QTimer m_tmPopup;
    QString m_sMenueKey;
    QString m_sPopupKey;
    QPixmap m_backpic;
    bool m_showsPlaceholder = true;
    bool m_closed = false;
    // The seller row a popup was opened on.
    long m_popupSeller = 0;
    // A reload asked for while busy: the seller row to load (0 the one loaded last).
    std::optional<long> m_pendingReload;
    // "Aktualisieren" pressed while a typed item was loading, run once it is in.
    bool m_pendingRefresh = false;
    // The main categories for the search dialog, read at load.
    QList<CategoryEntry> m_colKategorien;
    // Category names looked up since the list was last read.
    QHash<long, QString> m_categoryNames;
    // Auctions queued to be read in again, by item number, with their stored row.
    QHash<QString, long> m_reread;
};

} // namespace velmora::watcher::window
