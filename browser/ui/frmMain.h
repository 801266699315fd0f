#pragma once

#include "browser/core/ArticleCapture.h"
#include "browser/core/BrowserData.h"
#include "browser/core/PageChecks.h"
#include "browser/core/ResultListModel.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QTimer;
class QTreeView;
class QWebChannel;
class QWebEngineView;

namespace velmora::link {
class LauncherLink;
}
namespace velmora::web {
class PageLoads;
}
namespace velmora::widgets {
class BusyFocus;
class OuterMinimum;
}

namespace velmora::browser::ui {

class AddressBox;
class Divider;
class PasteSource;

// The questions and notices of the window; tests answer them.
struct Prompts
{
    std::function<bool(const QString& text)> question;   // Yes / No
    std::function<void(const QString& text)> information;
    std::function<void(const QString& text)> plain;      // no icon
    std::function<void(const QString& text)> critical;
};

// Surfano's browser window: buttons above, address box, page, divider and
// result list in the frame, status line and progress bar below.
class frmMain : public QWidget, private CaptureView, private PageView
{
    Q_OBJECT
public:
    // `commandLine` chooses the first page; the window loads as it is made.
    explicit frmMain(const QString& commandLine, QWidget* parent = nullptr);
    ~frmMain() override;

    void setPrompts(const Prompts& prompts) { m_prompts = prompts; }
    // Ends the program when the window closes.
    void setQuitOnClose(bool on) { m_quitOnClose = on; }

    void subShowHTML(const QString& sURL);
    void makeconnection();
    void Auktioneinlesen(qint32 lZiel);
    qint32 checkmehrfachauswahl() const;
    qint32 Alleeinlesen();

    // Commands as the buttons run them.
    void cmdZurueck_Click();
    void cmdVor_Click();
    void cmdAktualisieren_Click();
    void cmdAbbrechen_Click();
    void cmdEbay_Click();
    void cmdsuchfenster_Click();
    void cmdsuchliste_Click();
    void cmdAuktion_Click();
    void cmdDown_Click();
    void lstAuktion_Click(int index);
    void cmdpaste_Click();
    void list1_ItemClick(int row);
    void dividerReleased(int yTwips);
    void closeTargetList();
    void runLayout();

    // For the tests and the program's own checks.
    QWebEngineView* webView() const { return m_web; }
    QComboBox* addressBox() const { return m_icbDatei; }
    QTreeView* resultList() const { return m_list1; }
    ResultListModel* resultModel() const { return m_resultModel; }
    QListWidget* targetList() const { return m_lstAuktion; }
    QWidget* button(const QString& name) const;
    QWidget* storedMark() const;
    QWidget* divider() const;
    QLabel* statusLabel() const { return m_labWebStatus; }
    // The status text as the browser reported it; the line shows it shortened
    // to its width.
    const QString& webStatus() const { return m_webStatus; }
    QFrame* frame() const { return m_fraAnzeige; }
    QStringList history() const { return m_history; }
    const PageChecks& checks() const { return m_checks; }
    ArticleCapture& capture() { return m_capture; }
    link::LauncherLink* launcherLink() const { return m_link; }
    bool pasteMode() const { return m_bEinfuegemodus; }
    QString storedDescription() const { return m_sZwischenablage; }
    // Sets the status text as the engine reports it.
    void setWebStatus(const QString& text);

signals:
    // A page check or the paste check has finished.
    void pageChecked();
    void pasteDone(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // CaptureView
    bool storedMarkVisible() const override;
    void setStoredMarkVisible(bool visible) override;
    void setHandOverEnabled(bool enabled) override;
    void setBusyPointer(bool busy) override;
    void setProgress(int value, bool visible) override;
    void setStatusText(const QString& text) override;
    void sendCommand(const QString& command) override;
    void plainMessage(const QString& text) override;
    void criticalMessage(const QString& text) override;
    // PageView
    void fillResultList(const ResultPage& page) override;
    void setListButtonsEnabled() override;
    void stopAndReload() override;
    void setDividerTop(int twips) override;
    int frameHeight() const override;

    void buildControls();
    void Form_Load();
    void Timer1_Timer();
    void titleChanged(const QString& title);
    void progressChange(int progress, int maximum);
    void timQuor_Timer();
    void loadFinished(bool ok);
    void showWebStatus();
    void statusChanged();
    void handOver(const QString& target);
    void withSnapshot(std::function<void(const PageSnapshot&)> then);
    void showHistory();
    void fillTargets();
    bool toggleValue(QWidget* button, bool& own);
    void setToggleValue(QWidget* button, bool& own, bool value);

    Prompts m_prompts;
    BrowserData m_data;
    ArticleCapture m_capture;
    PageChecks m_checks;
    link::LauncherLink* m_link = nullptr;

    QWidget* m_cmdZurueck = nullptr;
    QWidget* m_cmdVor = nullptr;
    QWidget* m_cmdAbbrechen = nullptr;
    QWidget* m_cmdAktualisieren = nullptr;
    QWidget* m_cmdEbay = nullptr;
    QWidget* m_cmdsuchfenster = nullptr;
    QWidget* m_cmdsuchliste = nullptr;
    QWidget* m_cmdAuktion = nullptr;
    QWidget* m_cmdDown = nullptr;
    QWidget* m_cmdpaste = nullptr;
    QListWidget* m_lstAuktion = nullptr;
    QLabel* m_picartikel = nullptr;
    QLabel* m_imgQuor = nullptr;
    QFrame* m_fraAnzeige = nullptr;
    QComboBox* m_icbDatei = nullptr;
    AddressBox* m_address = nullptr;
    QWebEngineView* m_web = nullptr;
    web::PageLoads* m_loads = nullptr;
    Divider* m_picDivider = nullptr;
    QTreeView* m_list1 = nullptr;
    ResultListModel* m_resultModel = nullptr;
    QLabel* m_labWebStatus = nullptr;
    QString m_webStatus;
    QProgressBar* m_prbStatus = nullptr;
    widgets::BusyFocus* m_busyFocus = nullptr;
    widgets::OuterMinimum* m_least = nullptr;
    QTimer* m_timer1 = nullptr;
    QTimer* m_timQuor = nullptr;
    QWebChannel* m_channel = nullptr;
    PasteSource* m_pasteSource = nullptr;

    QString m_commandLine;
    QStringList m_history;
    QList<QPixmap> m_logoFrames;
    int m_lLogoBild = 0;
    int m_lLogoSchritt = 1;
    int m_dividerTop = 0; // twips, in the frame
    bool m_bEinfuegemodus = false;
    QString m_sZwischenablage;
    bool m_loading = false;
    bool m_noPage = false; // the last load ended without a page
    bool m_listValue = false;
    bool m_downValue = false;
    bool m_quitOnClose = false;
    bool m_inLayout = false;
    bool m_closing = false;
    QString m_titledAddress; // the address of the last title change
};

} // namespace velmora::browser::ui
