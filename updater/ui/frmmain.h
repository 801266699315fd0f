#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace velmora::updater {

class Translator;
class UpdateRun;

// The updater's main window: proxy fields, version table, download frame and
// the two buttons. It shows what the run holds and passes the user's actions on.
class frmmain : public QWidget
{
    Q_OBJECT
public:
    explicit frmmain(UpdateRun& run, QWidget* parent = nullptr);

    // Replaces every caption, then the window's own, by its translation.
    void subTranslateForm(Translator& translator);

    // Four labels per row of the version table.
    struct Row
    {
        QLabel* labName;
        QLabel* lblversionpc;
        QLabel* lblinternetversion;
        QLabel* lblvergleich;
    };
    const Row& row(int index) const { return m_rows[index]; }
    // The table's headings "Programm", "auf Ihrem PC" and "Internet", left to right.
    QLabel* heading(int column) const { return m_headings[column]; }
    QLabel* lblstatus() const { return m_lblstatus; }
    QLabel* lblanzahl() const { return m_lblanzahl; }
    QLabel* lblkb() const { return m_lblkb; }
    QLabel* labGeschwindigkeit() const { return m_labGeschwindigkeit; }
    QLabel* labZeit() const { return m_labZeit; }
    QLabel* label2() const { return m_label2; }
    QProgressBar* PB() const { return m_pb; }
    QCheckBox* chkUseProxy() const { return m_chkUseProxy; }
    QLineEdit* txtProxyServer() const { return m_txtProxyServer; }
    QLineEdit* txtProxyPort() const { return m_txtProxyPort; }
    QWidget* cmdStart() const { return m_cmdStart; }
    QWidget* cmdEnde() const { return m_cmdEnde; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showView();
    void showProxy();
    void chkUseProxy_Click();
    void takeProxy();
    void placeNewRow();
    void spaceColumns();

    UpdateRun& m_run;
    QCheckBox* m_chkUseProxy;
    QLabel* m_label4;
    QLabel* m_label3;
    QLineEdit* m_txtProxyServer;
    QLineEdit* m_txtProxyPort;
    QGroupBox* m_fraVersion;
    QGridLayout* m_versionGrid;
    QLabel* m_headings[3];
    QList<Row> m_rows;
    QList<bool> m_shown;
    QProgressBar* m_pb;
    QLabel* m_lblstatus;
    QLabel* m_lblanzahl;
    QLabel* m_lblkb;
    QLabel* m_labGeschwindigkeit;
    QLabel* m_label2;
    QLabel* m_labZeit;
    QWidget* m_cmdStart;
    QWidget* m_cmdEnde;
    bool m_loadingProxy = false;
};

} // namespace velmora::updater
