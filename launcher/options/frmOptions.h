#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace velmora::widgets {
class chbox;
}
namespace velmora::db {
class Database;
}
namespace velmora::db {
class Database;
}

namespace velmora::launcher {

// The options window "Einstellungen": shows the launcher's settings, writes the
// user's choices to config.ini and the registry and makes the launcher re-read
// them.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    // What the window asks and needs the answer to at once.
    struct Hooks
    {
        std::function<bool(const QString& text)> askYesNo; // question without icon
        std::function<db::Database*()> database;           // the shared connection
    };
    // The box the launcher answers askYesNo with.
    static bool questionBox(const QString& text);

    explicit frmOptions(Hooks hooks, QWidget* parent = nullptr);
    ~frmOptions() override;

    // The window's handlers, public for the bar window and tests.
    void readcmbnew();
    bool uebernehmen();
    void cmdOK_Click();
    void cmdueb_Click();
    void cmdcancel_Click();
    void cmddelete_Click();
    void cmdprotokol_Click();
    void cmdebaytime_Click();
    // Opened because no member name is set: what the user types goes into
    // the name field.
    void askForMemberName();

    enum Row { RowQR = 0, RowQM = 1, RowQL = 2, RowQK = 3 };
    widgets::chbox* rowSwitch(Row row) const { return m_switch[row]; }
    QComboBox* rowInterval(Row row) const { return m_interval[row]; }
    QLabel* rowLabel(Row row) const { return m_rowLabel[row]; }
    QLabel* rowOffLabel(Row row) const { return m_offLabel[row]; }
    // The user clicks an interval list entry.
    void chooseInterval(Row row, int position);
    widgets::chbox* soundSwitch() const { return m_chbSound; }
    widgets::chbox* timeSwitch() const { return m_chbTime; }
    widgets::chbox* miniSwitch() const { return m_chkmini; }
    widgets::chbox* inetSwitch() const { return m_chbInet; }
    widgets::chbox* browserSwitch() const { return m_chbBrowser; }
    widgets::chbox* updateSwitch() const { return m_chbUpdates; }
    QComboBox* userList() const { return m_cmbUser; }
    QComboBox* platformList() const { return m_cmbplattform; }
    QCheckBox* proxyBox() const { return m_chkUseProxy; }
    QLineEdit* proxyServer() const { return m_txtProxyServer; }
    QLineEdit* proxyPort() const { return m_txtProxyPort; }
    QWidget* applyButton() const { return m_cmdueb; }
    QWidget* okButton() const { return m_cmdOK; }
    QWidget* closeButton() const { return m_cmdcancel; }
    QWidget* deleteButton() const { return m_cmddelete; }
    QWidget* logButton() const { return m_cmdprotokol; }
    QWidget* clockButton() const { return m_cmdebaytime; }
    // bResetQM, bResetQK, bResetQL, bResetQR.
    bool resetFlag(Row row) const { return m_reset[row]; }

    static const QStringList& intervalTexts();

signals:
    void critical(const QString& text); // message, critical icon
    void showCheckLog();                // frmHistorie, modal
    void checkEbayTime();               // clock synchronisation now
    void rereadSettings();              // fnGetPfadeFaktorFromINI

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape goes through the close guard like every other way out.
    void reject() override { close(); }

private:
    void buildControls();
    void load();
    void switchChanged(widgets::chbox* box);
    void proxyClicked();
    bool proxyPortValid() const;

    Hooks m_hooks;
    widgets::chbox* m_switch[4] = {};
    QComboBox* m_interval[4] = {};
    QLabel* m_rowLabel[4] = {};
    QLabel* m_offLabel[4] = {};
    bool m_reset[4] = {};
    widgets::chbox* m_chbSound = nullptr;
    widgets::chbox* m_chbTime = nullptr;
    widgets::chbox* m_chkmini = nullptr;
    widgets::chbox* m_chbInet = nullptr;
    widgets::chbox* m_chbBrowser = nullptr;
    widgets::chbox* m_chbUpdates = nullptr;
    QComboBox* m_cmbUser = nullptr;
    QComboBox* m_cmbplattform = nullptr;
    QCheckBox* m_chkUseProxy = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label3 = nullptr;
    QLineEdit* m_txtProxyServer = nullptr;
    QLineEdit* m_txtProxyPort = nullptr;
    QWidget* m_cmdOK = nullptr;
    QWidget* m_cmdueb = nullptr;
    QWidget* m_cmdcancel = nullptr;
    QWidget* m_cmddelete = nullptr;
    QWidget* m_cmdprotokol = nullptr;
    QWidget* m_cmdebaytime = nullptr;
    // Each button and its click.
    std::vector<std::pair<QWidget*, void (frmOptions::*)()>> m_buttons;
};

} // namespace velmora::launcher
