#pragma once

#include "rating-analysis/core/AnzeigeLogic.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;

namespace velmora::link {
class LauncherLink;
}
namespace velmora::widgets {
class BusyFocus;
class MenuAdapter;
class OuterMinimum;
} // namespace velmora::widgets
namespace velmora::rating {
class RatingStore;
}

namespace velmora::rating::ui {

class RatingList;

// Rezumo's main window: menus, the rating list with its filter and page
// buttons, counts and percentage, the check for new ratings and the link to
// the launcher.
class frmAnzeige : public QMainWindow, public AnzeigeView
{
    Q_OBJECT
public:
    explicit frmAnzeige(RatingStore& store, QWidget* parent = nullptr);
    ~frmAnzeige() override;

    AnzeigeLogic& logic() { return m_logic; }
    // Form_Load: the list, the menus, the first page, the link; not yet shown.
    void Form_Load();
    // Opens the link and announces the program; `timeoutMs` bounds the wait.
    void makeconnection(int timeoutMs = 10000);
    link::LauncherLink& link() { return *m_link; }
    // What the launcher writes into the item; a request that comes during a
    // run is carried out once the run has ended.
    void Label1_Change(const QString& text);

    // The menu's click: the command runs 100 ms later.
    void SmartMenuXP1_Click(const QString& key);
    QString pendingMenuKey() const { return m_sMenuKey; }
    QTimer* menuTimer() const { return m_timer1; }
    widgets::MenuAdapter& menu() const { return *m_menu; }
    // Runs what a menu command opens: the other-members dialog and the
    // launcher's member name arrive here.
    void setUserDialog(std::function<void(const QString& member)> show)
    {
        m_showUser = std::move(show);
    }
    void OpenLink(const QString& address, bool OpenNew);

    RatingList* list() const { return m_list; }
    QWidget* button(Button b) const { return m_buttons.value(int(b)); }
    QWidget* closeButton() const { return m_cmdClose; }
    QLabel* lblinfo() const { return m_lblinfo; }
    QLabel* lbluser() const { return m_lbluser; }
    QLabel* lblProzente() const { return m_lblProzente; }
    QLabel* sum(int kind) const { return m_sums[kind - 1]; }
    QProgressBar* progressBar() const { return m_progress; }

    // AnzeigeView
    void setButtonEnabled(Button button, bool on) override;
    void setButtonVisible(Button button, bool on) override;
    void setMenuEnabled(const QString& key, bool on) override;
    void setBusy(bool hourglass) override;
    void setInfo(const QString& text) override;
    void setUserText(const QString& text) override;
    void setPercentText(const QString& text) override;
    void setSums(const QString& pos, const QString& neu, const QString& neg) override;
    void showProgress(bool shown) override;
    void setProgressMax(int max) override;
    void setProgressValue(int value) override;
    void clearList() override;
    void addRow(long kind, const RatingRow& row) override;
    void yield() override;
    void message(MessageIcon icon, const QString& text) override;
    LadeView* makeLadeDialog() override;
    void execLadeDialog(LadeView* dialog, OwnDownload& download) override;
    void dropLadeDialog(LadeView* dialog) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pbuildmenus();
    void Timer1_Timer();
    // "Open" runs the check, a member name shows the member's refreshed
    // profile; during a run the request is kept instead.
    void carryOut(const QString& request);
    void carryOutKept();
    void layoutControls();

    RatingStore& m_store;
    AnzeigeLogic m_logic;
    link::LauncherLink* m_link;
    widgets::MenuAdapter* m_menu;
    QTimer* m_timer1;
    widgets::OuterMinimum* m_least = nullptr;
    QString m_sMenuKey;
    QHash<int, QWidget*> m_buttons;
    QWidget* m_cmdClose;
    RatingList* m_list;
    QLabel* m_lbluser;
    QLabel* m_lblinfo;
    QLabel* m_lblProzente;
    QLabel* m_sums[3];
    QLabel* m_sumIcons[3];
    QWidget* m_frame1;
    QProgressBar* m_progress;
    widgets::BusyFocus* m_busyFocus;
    std::function<void(const QString&)> m_showUser;
    bool m_closing = false;
};

} // namespace velmora::rating::ui
