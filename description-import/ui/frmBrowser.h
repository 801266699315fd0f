#pragma once

#include "description-import/core/DescriptionImport.h"

#include <QMainWindow>

class QLabel;
class QTimer;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineView;

namespace velmora::link {
class LauncherLink;
}
namespace velmora::web {
class PageLoads;
}
namespace velmora::widgets {
class MenuAdapter;
}

namespace velmora::holvento::ui {

// "Holvento": the viewer of the cut description, the hidden loader of the item
// page, the menu, the status strip and the link to the launcher.
class frmBrowser : public QMainWindow, private Ports
{
    Q_OBJECT
public:
    explicit frmBrowser(QWidget* parent = nullptr);
    ~frmBrowser() override;

    DescriptionImport& import() { return m_import; }
    QWebEngineView* brwWebBrowser() const { return m_viewer; }
    QWebEnginePage* WebBrowser1() const { return m_loader; }
    QLabel* lblhttp() const { return m_status; }
    QWidget* cmdClose() const { return m_cmdClose; }
    widgets::MenuAdapter& menu() const { return *m_menu; }
    link::LauncherLink& launcherLink() const { return *m_link; }

    // makeconnection: the link to the launcher, then "QH" once it stands.
    void makeconnection(int timeoutMs = 10000);
    // The menu command of a key, as the menu timer runs it.
    void runMenuCommand(const QString& key);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void pBuildMenus();
    void onMenuClick(int id);
    void onLoaderChanged(const QWebEngineLoadingInfo& info);
    void showEntryDialog();
    void showStatus();

    // Ports
    void setStatus(const QString& text) override;
    void loadInLoader(const QString& address) override;
    void stopLoader() override;
    void showInViewer(const QString& path) override;
    void bringToFront() override;
    void critical(const QString& text) override;
    bool online() override;

    DescriptionImport m_import;
    QWebEngineView* m_viewer = nullptr;
    web::PageLoads* m_viewerLoads = nullptr;
    QWebEnginePage* m_loader = nullptr;
    web::PageLoads* m_loaderLoads = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_status = nullptr;
    // The status text whole; the label may show it shortened.
    QString m_statusText;
    QWidget* m_cmdClose = nullptr;
    widgets::MenuAdapter* m_menu = nullptr;
    link::LauncherLink* m_link = nullptr;
    QTimer* m_tmrMenue = nullptr;
    QString m_sMenuKey;
    bool m_closed = false;
};

} // namespace velmora::holvento::ui
