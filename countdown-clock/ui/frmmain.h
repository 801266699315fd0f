#pragma once

#include "countdown-clock/core/ReminderPanel.h"

#include "common/data/ReminderTable.h"
#include "common/widgets/DeferredClick.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QMessageBox;
class QLabel;
class QProgressBar;

namespace velmora::controls {
class CountdownList;
}
namespace velmora::link {
class LauncherLink;
}
namespace velmora::widgets {
class MenuAdapter;
class OuterMinimum;
class chbox;
} // namespace velmora::widgets

namespace velmora::tikora {
class frmquellin;
}

namespace velmora::tikora::ui {

class AnalogClock;

// What the window asks of the desktop; tests answer it.
struct Desktop
{
    std::function<void(QWidget*, const QString&)> critical;
    std::function<bool(QWidget*, const QString&)> askYesNo; // critical icon
    std::function<void(QWidget*, const QString& text, const QString& title)> exclamation;
    std::function<bool(const QString&)> openExternal;
    std::function<void(QWidget*)> showOptions;
    std::function<void(QWidget*)> showAbout;
    std::function<void(QWidget*)> showArtikelInput;
};
Desktop& desktop();
// The yes/no question of the removal commands, with the critical icon.
std::unique_ptr<QMessageBox> criticalQuestion(QWidget* parent, const QString& text);

// Tikora's main window: the analog clock, the reminder group of the marked
// auction, the countdown list, the menus and the status strip.
class frmmain : public QWidget
{
    Q_OBJECT
public:
    explicit frmmain(QWidget* parent = nullptr);
    ~frmmain() override;

    // The start sequence; false when the database could not be opened.
    bool Form_Load();
    void Form_Resize();

    void refreshListe();
    void colorEndedRows();
    void Timer1_Timer();
    void subdeleteAuktion();
    void subdeleteall();
    void makeconnection();
    void OpenLink(const QString& WebSiteStr, bool OpenNew = true);
    void FillInfo(int ID);

    // The menu events: the key waits for its 10 ms timer.
    void SmartMenuXP1_Click(int ID);
    void smartpopmdi_Click(int ID);
    void tmrMenue_Timer();
    void tmPopup_Timer();
    // The status strip of an item load.
    void setWebStatus(const QString& text);
    // The hidden loading form, loaded on first use.
    frmquellin& loader();
    QProgressBar* prbStatus() const { return m_prb; }
    QLabel* labWebStatus() const { return m_labWebStatus; }

    // State and parts, for the program and its tests.
    const data::ClockList& colAuktionen() const { return m_colAuktionen; }
    controls::CountdownList* list() const { return m_list; }
    AnalogClock* clock() const { return m_clock; }
    ReminderPanel& panel() { return m_panel; }
    widgets::MenuAdapter* menu() const { return m_menu; }
    widgets::MenuAdapter* popup() const { return m_pop; }
    link::LauncherLink* link() const { return m_link; }
    QTimer& tmrMenue() { return m_menuClick.timer(); }
    QTimer& tmPopup() { return m_popupClick.timer(); }
    QTimer& Timer1() { return m_timer1; }
    QString sMenueKey() const { return m_menuClick.key(); }
    QComboBox* combo(int n) const { return m_combo[n - 1]; }
    widgets::chbox* chb(int n) const; // 2, 3; 4 is the pop-up box
    QLabel* lblerinnerung(int n) const { return m_lblErinnerung[n - 1]; }
    QLabel* lblendet() const { return m_lblendet; }
    QWidget* cmdsave() const { return m_cmdsave; }
    // Writes the group's state into its controls.
    void syncPanel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildClockPanel();
    void buildReminderPanel();
    void pBuildMenus();
    void runCommand(const QString& key);
    void popupAt(int row, QPoint globalPos);
    std::optional<PanelRecord> recordOfRow(int row) const;

    data::ReminderTable m_table;
    data::ClockList m_colAuktionen;
    ReminderPanel m_panel;
    widgets::DeferredClick m_menuClick, m_popupClick;
    QTimer m_timer1, m_tmrgetred;

    widgets::MenuAdapter* m_menu;
    widgets::MenuAdapter* m_pop;
    link::LauncherLink* m_link;
    QWidget* m_picture2;
    QWidget* m_picture3;
    QWidget* m_picture5;
    AnalogClock* m_clock;
    QLabel* m_lblendet;
    controls::CountdownList* m_list;
    QComboBox* m_combo[3];
    widgets::chbox* m_chb2;
    widgets::chbox* m_chb3;
    widgets::chbox* m_chbPopup;
    QLabel* m_lblErinnerung[3];
    QLabel* m_lblArtikelnr;
    QLabel* m_lblBezeichnung;
    QWidget* m_cmdsave;
    QProgressBar* m_prb;
    QLabel* m_labWebStatus;
    frmquellin* m_loader = nullptr;
    widgets::OuterMinimum* m_least = nullptr;
};

} // namespace velmora::tikora::ui
