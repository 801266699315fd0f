#pragma once

#include "template-viewer/core/Placeholders.h"
#include "template-viewer/core/WindowLayout.h"

#include <QIcon>
#include <QUrl>
#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWebEngineView;

namespace velmora::web {
class PageLoads;
}
namespace velmora::widgets {
class OuterMinimum;
}

namespace velmora::glintavo::ui {

class Divider;

// "Vorlagenauswahl": the places and the template tree on the left, the preview
// with its history, standard texts and export on the right.
class frmMain : public QWidget
{
    Q_OBJECT

public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // What the standard-texts button opens; by default the modal window.
    std::function<void(frmMain&)> showTexte;

    void Form_Load();
    void icbVerzeichnis_Change();
    void cmdHome_Click();
    void subLoadTree(const QString& sPfad, const QString& sKey, QTreeWidgetItem* node = nullptr);
    void trvTree_Expand(QTreeWidgetItem* node);
    void trvTree_NodeClick(QTreeWidgetItem* node);
    void subGetTexte();
    void subShowHTML(const QString& sURL);
    void icbDatei_Click();
    void cmdTexte_Click();
    void cmdSave_Click();

    // Window parts, for the windows and tests that look at them.
    QComboBox* icbVerzeichnis() const { return m_icbVerzeichnis; }
    QTreeWidget* trvTree() const { return m_trvTree; }
    QComboBox* icbDatei() const { return m_icbDatei; }
    QWidget* cmdHome() const { return m_cmdHome; }
    QWidget* cmdTexte() const { return m_cmdTexte; }
    QWidget* cmdSave() const { return m_cmdSave; }
    QWebEngineView* WebBrowser() const { return m_WebBrowser; }
    QLabel* labWebStatus() const { return m_labWebStatus; }
    QGroupBox* fraAuswahl() const { return m_fraAuswahl; }
    QGroupBox* fraAnzeige() const { return m_fraAnzeige; }
    QWidget* picDivider() const;
    const HistoryList& history() const { return m_history; }
    const Pairs& colTexte() const { return m_colTexte; }
    const QString& sDatei() const { return m_sDatei; }
    const QString& sVorlagenEditor() const { return m_sVorlagenEditor; }
    const QIcon& texteIcon() const { return m_texteIcon; }
    const Frames& frames() const { return m_frames; }
    // Counts the finished loads and replacements, so callers can wait for them.
    int loadsDone() const { return m_loadsDone; }
    // A load or a replacement is still under way.
    bool busy() const { return m_replacing > 0; }

    static QIcon picture(const QString& key);

    // The border moved by the bar to window x (pixels), as the control under
    // the mouse passes it on.
    void dragBarTo(const QPoint& windowPos);

signals:
    void pageReady();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void WebBrowser_DocumentComplete(bool ok);
    void keepHistory();
    void showHistory();
    void replaceInPreview();
    void exportPage(const QByteArray& page);
    void applyFrames();
    int folderListWidth() const;
    QTreeWidgetItem* addFolderNode(QTreeWidgetItem* parent, const QString& path);

    QString m_sVorlagen;
    QString m_sVorlagenEditor;
    QString m_sDatei;
    QString m_sTempDatei;
    Pairs m_colTexte;
    HistoryList m_history;
    Frames m_frames;
    widgets::OuterMinimum* m_least = nullptr;
    int m_loadsDone = 0;
    int m_replacing = 0;
    std::function<void()> m_afterLoad;
    QIcon m_texteIcon;

    QGroupBox* m_fraAuswahl;
    QComboBox* m_icbVerzeichnis;
    QWidget* m_cmdHome;
    QTreeWidget* m_trvTree;
    Divider* m_picDivider;
    QGroupBox* m_fraAnzeige;
    QComboBox* m_icbDatei;
    QWidget* m_cmdTexte;
    QWidget* m_cmdSave;
    QWebEngineView* m_WebBrowser;
    web::PageLoads* m_loads;
    QLabel* m_labWebStatus;
};

} // namespace velmora::glintavo::ui
