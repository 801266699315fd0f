#pragma once

#include "mail-manager/core/Composer.h"
#include "mail-manager/core/Records.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velmora::widgets {
class MenuAdapter;
}

namespace velmora::postelo::ui {

class SalesListView;

// Postelo's main window: sales list, the shown sale with its party and
// states, command buttons and menus.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Sales list (list buttons, reload and selection).
    void subRefreshListe();
    void selectfirst();
    void selectflex(int& Index);
    void demarkcheck(int flag);
    void clearTypes();
    void subListeClick(const QString& sTag);

    // Commands.
    void cmdListe_Click(int Index);
    void cmdEinlesen_Click();
    void cmdSenden_Click();
    void cmdSpeichern_Click();
    void cmdAuktion_Click();
    void chkStatus_Click(int Index);
    void dtpStatus_Change(int Index);
    void berechneVersand();
    // Runs a menu command by its key, as the menus' timers do.
    void runMenuCommand(const QString& key);
    void menuClicked(bool popup, int id);

    // Opens the mail window for the fields; installed by the mail window's library.
    static void setMailWindowOpener(std::function<void(frmMain&, const MailFields&)> opener);
    // Opens the options window; installed likewise.
    static void setOptionsOpener(std::function<void(QWidget*)> opener);

    SalesListView* list() const { return m_list; }
    widgets::MenuAdapter* menuBarAdapter() const { return m_menu; }
    widgets::MenuAdapter* popupAdapter() const { return m_popup; }
    QPushButton* cmdListe(int i) const { return m_cmdListe[i]; }
    QWidget* cmdSpeichern() const { return m_cmdSpeichern; }
    QWidget* cmdSenden() const { return m_cmdSenden; }
    QWidget* cmdAuktion() const { return m_cmdAuktion; }
    QCheckBox* chkStatus(int i) const { return m_chk[i]; }
    QDateEdit* dtpStatus(int i) const { return m_dtp[i]; }
    QLineEdit* field(const QString& name) const;
    QGroupBox* fraKunde() const { return m_fraKunde; }
    tAuktion& currentSale() { return m_auktion; }
    tKunde& currentParty() { return m_kunde; }
    int lCurrentRow = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void pBuildMenus();
    void subSetAuktion(const tAuktion& a);
    void subGetAuktion(tAuktion& a);
    void subSetPerson(const tKunde& k, bool supplier);
    void subGetLieferantKunde(tKunde& k);
    void subClearFelder();
    void deleteCommand();
    // False, after a message with emptyText, while the list has no rows.
    bool listHasRows(const QString& emptyText);
    void sortList(int column, bool ascending);

    widgets::MenuAdapter* m_menu;
    widgets::MenuAdapter* m_popup;
    QTimer* m_tmrMenue;
    QTimer* m_tmPopup;
    QString m_sMenuKey;
    QString m_sPopupKey;

    SalesListView* m_list;
    std::array<QPushButton*, 4> m_cmdListe{};
    QGroupBox* m_fraKunde;
    QGroupBox* m_fraAuktion;
    QComboBox* m_cboAuktion;
    QDateTimeEdit* m_dtpEndeDatum;
    std::array<QCheckBox*, kStateCount> m_chk{};
    std::array<QDateEdit*, kStateCount> m_dtp{};
    QWidget* m_cmdEinlesen;
    QWidget* m_cmdSenden;
    QWidget* m_cmdSpeichern;
    QWidget* m_cmdAuktion;
    QWidget* m_cmdAbbrechen;

    tAuktion m_auktion;
    tKunde m_kunde;
    bool m_bFilling = false;
};

} // namespace velmora::postelo::ui
