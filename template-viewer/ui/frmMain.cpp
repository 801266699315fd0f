/*
 * Builds the template chooser window and takes a template from the folder tree to the preview and
 * on into m_sVorlagenEditor. Choosing a place fills the tree through subLoadTree; a click, or the
 * first template found, starts a load through subShowHTML. When the load ends,
 * WebBrowser_DocumentComplete updates the history, and replaceInPreview fills in the standard
 * texts asynchronously, then runs m_afterLoad and emits pageReady. Form_Load has to be called
 * after construction, as it reads the folders and texts. The layout is kept in twips in m_frames
 * and becomes pixels in applyFrames.
 */
#include "template-viewer/ui/frmMain.h"

#include "template-viewer/core/GlintavoGlobal.h"
#include "template-viewer/core/TemplateExport.h"
#include "template-viewer/core/TemplateFolders.h"
#include "template-viewer/ui/Messages.h"
#include "template-viewer/ui/frmTexte.h"

#include "common/errors/ErrorReporter.h"
#include "common/web/PageLoads.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>

namespace velmora::glintavo::ui {

namespace {

// Holds the full path on tree items and the place key in the folder list. QComboBox::addItem
// stores its user data under Qt::UserRole, so itemData(i) without a role reads this one.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

// Uses a fixed 15 twips a pixel, which is 96 dpi, whatever the screen reports: 100 px gives 1500
// twips.
int twips(int px)
{
    return px * 15;
}

QRect rectOf(const Box& b)
{
    return widgets::twipsRect(b.left, b.top, b.width, b.height);
}

QWidget* pictureButton(QWidget* parent, const QIcon& icon, const QString& tip)
{
    QWidget* b = widgets::makeStyledButton(QString(), {}, parent);
    const QPixmap pixmap = icon.pixmap(16, 16);
    // setProperty returns false when the button's class declares no such property, and the picture
    // then goes in as a plain icon instead.
    if (!b->setProperty("PictureNormal", pixmap))
        b->setProperty("icon", icon);
    b->setToolTip(tip);
    return b;
}

// Absolute paths become file URLs; the rest goes through fromUserInput, which also accepts
// addresses typed without a scheme. With addressOf as its counterpart, a history entry can be
// loaded again.
QUrl urlOf(const QString& address)
{
    if (QFileInfo(address).isAbsolute())
        return QUrl::fromLocalFile(address);
    return QUrl::fromUserInput(address);
}

QString addressOf(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// Collects the body HTML of the page and of every frame it may reach.
const char* const kReadBodies = R"JS(
(function () {
  var out = [];
  function walk(w) {
    var html = null;
    try { if (w.document && w.document.body) html = w.document.body.innerHTML; } catch (e) {}
    out.push(html);
    var n = 0;
    try { n = w.frames.length; } catch (e) {}
    for (var i = 0; i < n; i++) walk(w.frames[i]);
  }
  walk(window);
  return out;
})()
)JS";

// A function expression without its call; replaceInPreview appends the argument list. It visits
// the windows in the same order as kReadBodies, parent before children, and takes one value per
// window, so both scripts must keep the same walk. For a page with two frames the values are page,
// first frame, second frame. A null value leaves that body alone but still uses up its place.
const char* const kWriteBodies = R"JS(
(function (values) {
  var i = 0;
  function walk(w) {
    var v = values[i++];
    try { if (v !== null && w.document && w.document.body) w.document.body.innerHTML = v; } catch (e) {}
    var n = 0;
    try { n = w.frames.length; } catch (e) {}
    for (var k = 0; k < n; k++) walk(w.frames[k]);
  }
  walk(window);
  return i;
})
)JS";

} // namespace

// The bar between the frames: the drag moves the border as the control under
// the mouse reports it.
class Divider : public QWidget
{
public:
    explicit Divider(frmMain* owner) : QWidget(owner), m_owner(owner)
    {
        setCursor(Qt::SizeHorCursor);
    }

protected:
    // While the button is held, Qt keeps sending the moves to this widget even when the pointer is
    // over another one. The position is therefore mapped to the window, where dragBarTo looks up
    // what lies under it.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            m_owner->dragBarTo(mapTo(m_owner, event->position().toPoint()));
    }

private:
    frmMain* m_owner;
};

frmMain::frmMain(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Vorlagenauswahl"));
    setWindowIcon(picture(QStringLiteral("!default")));
    // Closing only hides the window, so whoever created it still owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    widgets::lightGreyFace(this);
    setFont(widgets::arial(8));
    // A caller may replace this function. The default runs modally and returns only once the
    // dialog is closed, which cmdTexte_Click relies on when it reads the texts again afterwards.
    showTexte = [](frmMain& main) {
        frmTexte dialog(main.texteIcon(), &main);
        dialog.exec();
    };

    m_fraAuswahl = new QGroupBox(QStringLiteral("Auswahl"), this);
    widgets::lightGreyFace(m_fraAuswahl);
    m_icbVerzeichnis = new QComboBox(m_fraAuswahl);
    m_cmdHome = pictureButton(m_fraAuswahl, picture(QStringLiteral("!default")),
                              QStringLiteral("Vorlagenverzeichnis anzeigen"));
    m_trvTree = new QTreeWidget(m_fraAuswahl);
    m_trvTree->setHeaderHidden(true);
    m_trvTree->setColumnCount(1);
    m_picDivider = new Divider(this);

    m_fraAnzeige = new QGroupBox(QStringLiteral("Vorschau"), this);
    widgets::lightGreyFace(m_fraAnzeige);
    m_icbDatei = new QComboBox(m_fraAnzeige);
    m_texteIcon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    m_cmdTexte = pictureButton(m_fraAnzeige, m_texteIcon, QStringLiteral("Standardtexte setzen"));
    m_cmdSave = pictureButton(m_fraAnzeige, style()->standardIcon(QStyle::SP_DialogSaveButton),
                              QStringLiteral("Vorlage speichern unter..."));
    m_WebBrowser = new QWebEngineView(m_fraAnzeige);
    m_loads = web::PageLoads::of(m_WebBrowser->page());
    m_labWebStatus = new QLabel(m_fraAnzeige);

    connect(m_icbVerzeichnis, &QComboBox::currentIndexChanged, this, errors::guarded([this](int i) {
                if (i >= 0)
                    icbVerzeichnis_Change();
            }));
    widgets::onStyledButtonClick(m_cmdHome, this, errors::guarded([this] { cmdHome_Click(); }));
    connect(m_trvTree, &QTreeWidget::itemExpanded, this,
            errors::guarded([this](QTreeWidgetItem* node) { trvTree_Expand(node); }));
    // Top-level items have no parent and keep the picture of their place.
    connect(m_trvTree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* node) {
        if (node->parent())
            node->setIcon(0, picture(QStringLiteral("closed")));
    });
    connect(m_trvTree, &QTreeWidget::itemClicked, this,
            errors::guarded([this](QTreeWidgetItem* node) { trvTree_NodeClick(node); }));
    // activated fires only for a choice by the user, even of the entry already selected, and not
    // when showHistory refills the list. The history's selection has to move first because
    // icbDatei_Click reads it from there.
    connect(m_icbDatei, &QComboBox::activated, this, errors::guarded([this](int i) {
                m_history.select(i);
                icbDatei_Click();
            }));
    widgets::onStyledButtonClick(m_cmdTexte, this, errors::guarded([this] { cmdTexte_Click(); }));
    widgets::onStyledButtonClick(m_cmdSave, this, errors::guarded([this] { cmdSave_Click(); }));
    // A template that the next click replaced is not shown: no history, no replacement.
    connect(m_loads, &web::PageLoads::loadFinished, this,
            errors::guarded([this](bool ok) { WebBrowser_DocumentComplete(ok); }));
    connect(m_WebBrowser->page(), &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { m_labWebStatus->setText(url); });
    // Created last, so m_least is still null for a resize that arrives during construction;
    // resizeEvent checks for that.
    m_least = new widgets::OuterMinimum(this, QSize(kMinOuterWidthPx, kMinOuterHeightPx));
}

frmMain::~frmMain() = default;

QWidget* frmMain::picDivider() const
{
    return m_picDivider;
}

// Maps the picture keys of places and tree items to icons of the current style. An unknown key
// gets the file icon.
QIcon frmMain::picture(const QString& key)
{
    static const QHash<QString, QStyle::StandardPixmap> pictures{
        {QStringLiteral("!default"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("!desktop"), QStyle::SP_DesktopIcon},
        {QStringLiteral("!mydocs"), QStyle::SP_DirLinkIcon},
        {QStringLiteral("!drive"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("closed"), QStyle::SP_DirClosedIcon},
        {QStringLiteral("open"), QStyle::SP_DirOpenIcon},
        {QStringLiteral("file"), QStyle::SP_FileIcon},
    };
    return QApplication::style()->standardIcon(pictures.value(key, QStyle::SP_FileIcon));
}

void frmMain::Form_Load()
{
    VELMORA_PROC("frmMain", "Private Sub Form_Load()");
    m_sTempDatei.clear();
    // Has to come before the first load, since icbVerzeichnis_Change below starts by showing the
    // default page.
    ensureDefaultPage();
    const Folders folders = readStartSettings();
    m_sVorlagen = folders.sVorlagen;
    m_sVorlagenEditor = folders.sVorlagenEditor;

    // Stays in force until the function returns. Filling the list would otherwise run
    // icbVerzeichnis_Change for the first entry added; it is called once by hand below instead.
    const QSignalBlocker quiet(m_icbVerzeichnis);
    m_icbVerzeichnis->clear();
    for (const Place& p : places(m_sVorlagen)) {
        m_icbVerzeichnis->addItem(picture(p.image), p.text, p.key);
        m_icbVerzeichnis->setItemData(m_icbVerzeichnis->count() - 1, p.image, kImageRole);
    }
    m_icbVerzeichnis->setCurrentIndex(0);
    icbVerzeichnis_Change();
    // Restored from maximised, the window is wide enough for the folder list
    // to show the template folder's entry whole; the user may still narrow it.
    const int inner = innerWidthForFolderList(twips(folderListWidth()), OwnSizes{});
    // Rounds up so that a part of a pixel counts as a whole one: at 15 twips a pixel, 3001 twips
    // give 201 px, not 200.
    const int wide = (inner + widgets::kTwipsPerPixel - 1) / widgets::kTwipsPerPixel;
    if (width() < wide)
        resize(wide, height());

    m_history = HistoryList();
    showHistory();
    subGetTexte();
}

int frmMain::folderListWidth() const
{
    // As the style sizes a combo box for the first entry, its picture beside it.
    const QComboBox& c = *m_icbVerzeichnis;
    QStyleOptionComboBox opt;
    opt.initFrom(&c);
    opt.frame = c.hasFrame();
    opt.currentText = c.itemText(0);
    opt.currentIcon = c.itemIcon(0);
    opt.iconSize = c.iconSize();
    const QFontMetrics fm(c.font());
    // The contents are as wide as the text, the picture and 4 px more, and as high as the taller
    // of the two. The style then adds its own frame and arrow.
    const QSize contents(fm.horizontalAdvance(opt.currentText) + opt.iconSize.width() + 4,
                         std::max(fm.height(), opt.iconSize.height()));
    return c.style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, &c).width();
}

// Puts the default page in the preview first, so that a folder without a template does not leave
// the last one showing. If subLoadTree finds a template, its load replaces this one.
void frmMain::icbVerzeichnis_Change()
{
    VELMORA_PROC("frmMain", "Private Sub icbVerzeichnis_Change()");
    subShowHTML(QString());
    const int i = m_icbVerzeichnis->currentIndex();
    subLoadTree(m_icbVerzeichnis->itemData(i).toString(),
                m_icbVerzeichnis->itemData(i, kImageRole).toString());
}

void frmMain::cmdHome_Click()
{
    VELMORA_PROC("frmMain", "Private Sub cmdHome_Click()");
    // The change signal of the list does the loading, through icbVerzeichnis_Change.
    m_icbVerzeichnis->setCurrentIndex(0);
}

QTreeWidgetItem* frmMain::addFolderNode(QTreeWidgetItem* parent, const QString& path)
{
    auto* node = new QTreeWidgetItem(parent, {GetFile(path)});
    node->setData(0, kKeyRole, path);
    node->setIcon(0, picture(QStringLiteral("closed")));
    // The empty child makes the tree offer the folder for expansion before its content is known.
    // trvTree_Expand recognises it by its empty text, so real entries must have a name.
    new QTreeWidgetItem(node, {QString()}); // read on first expansion
    return node;
}

// Works in two ways. With a picture key in sKey it clears the tree and builds a new top-level item
// for sPfad; with an empty sKey it adds the content to the given node, as trvTree_Expand does. The
// folder is listed before the tree is touched, so a failure leaves the existing items in place.
void frmMain::subLoadTree(const QString& sPfad, const QString& sKey, QTreeWidgetItem* node)
{
    VELMORA_PROC("frmMain", "Private Sub subLoadTree(ByVal sPfad As String, sKey As String)");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString folder = sPfad;
    FolderContent content;
    ListFailure failure;
    if (!listFolder(folder, content, failure)) {
        showMessage(this, accessMessage(failure), QMessageBox::NoIcon, QMessageBox::Ok);
        // Falls back to the first place, whose change signal loads it in a nested call of this
        // method. If the first place itself failed, nothing is retried, which keeps the message
        // from repeating without end.
        if (m_icbVerzeichnis->currentIndex() != 0)
            m_icbVerzeichnis->setCurrentIndex(0);
        QApplication::restoreOverrideCursor();
        return;
    }
    if (!sKey.isEmpty()) {
        m_trvTree->clear();
        // Drops a trailing slash so that GetFile finds a name: "/data/forms/" becomes
        // "/data/forms". A lone "/" is kept, as nothing would be left of it.
        const QString key =
            folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
        node = new QTreeWidgetItem(m_trvTree, {GetFile(key)});
        node->setData(0, kKeyRole, key);
        node->setIcon(0, picture(sKey));
    }
    if (node) {
        for (const QString& sub : content.subfolders)
            if (!isHiddenFolder(sub))
                addFolderNode(node, sub);
        bool shown = false;
        for (const QString& name : content.files) {
            const QString key = FullPath(node->data(0, kKeyRole).toString(), name);
            auto* file = new QTreeWidgetItem(node, {name});
            file->setData(0, kKeyRole, key);
            file->setIcon(0, picture(QStringLiteral("file")));
            // Only the first template in the folder is selected and shown. Setting the current
            // item does not emit itemClicked, so m_sDatei and the preview are set here rather than
            // by trvTree_NodeClick.
            if (!shown && isTemplateName(name)) {
                shown = true;
                m_trvTree->setCurrentItem(file);
                m_sDatei = GetFile(key);
                subShowHTML(key);
            }
        }
        // This emits itemExpanded, but trvTree_Expand does not read the folder again, because the
        // first child already has a name.
        if (!sKey.isEmpty())
            node->setExpanded(true);
    }
    QApplication::restoreOverrideCursor();
}

void frmMain::trvTree_Expand(QTreeWidgetItem* node)
{
    VELMORA_PROC("frmMain", "Private Sub trvTree_Expand(ByVal Node As MSComctlLib.Node)");
    if (node->parent())
        node->setIcon(0, picture(QStringLiteral("open")));
    // A single child without text means that the folder has not been read yet. It is removed
    // before loading, so the folder is listed on its first expansion and not on later ones.
    if (node->childCount() > 0 && node->child(0)->text(0).isEmpty()) {
        delete node->takeChild(0);
        subLoadTree(node->data(0, kKeyRole).toString(), QString(), node);
    }
}

void frmMain::trvTree_NodeClick(QTreeWidgetItem* node)
{
    VELMORA_PROC("frmMain", "Private Sub trvTree_NodeClick(ByVal Node As MSComctlLib.Node)");
    // Folders with two or more children are left alone and the preview stays. A folder with one
    // child, such as an unread one with its empty entry, goes on to the name check below and
    // normally brings up the default page.
    if (!node || node->childCount() >= 2)
        return;
    const QString key = node->data(0, kKeyRole).toString();
    const QString text = node->text(0);
    if (text.endsWith(QLatin1String("htm"), Qt::CaseInsensitive) ||
        text.endsWith(QLatin1String("html"), Qt::CaseInsensitive)) {
        m_sDatei = GetFile(key);
        subShowHTML(key);
    } else {
        subShowHTML(QString());
    }
}

void frmMain::subGetTexte()
{
    m_colTexte = glintavo::subGetTexte(ini(), global().gsIniDatei);
}

// An empty sURL stands for the default page. This only starts the load; history and replacement
// follow in WebBrowser_DocumentComplete.
void frmMain::subShowHTML(const QString& sURL)
{
    VELMORA_PROC("frmMain", "Private Sub subShowHTML(sURL As String)");
    m_loads->setUrl(urlOf(sURL.isEmpty() ? defaultPagePath() : sURL));
}

void frmMain::WebBrowser_DocumentComplete(bool ok)
{
    VELMORA_PROC("frmMain",
                 "Private Sub WebBrowser_DocumentComplete(ByVal pDisp As Object, URL As Variant)");
    // A failed load goes the same way as a good one, so m_afterLoad and pageReady still get their
    // turn.
    Q_UNUSED(ok);
    keepHistory();
    replaceInPreview();
}

void frmMain::keepHistory()
{
    VELMORA_PROC("frmMain", "Private Sub WebBrowser_TitleChange(ByVal Text As String)");
    // The default page is recognised by its title, not its address, and selects the "Leer" entry
    // instead of being added to the history.
    if (m_WebBrowser->title() == defaultPageTitle())
        m_history.selectLeer();
    else
        m_history.add(addressOf(m_WebBrowser->url()));
    showHistory();
}

void frmMain::showHistory()
{
    // The list is rebuilt from m_history, which holds the real selection; the combo box only
    // mirrors it.
    const QSignalBlocker quiet(m_icbDatei);
    m_icbDatei->clear();
    for (const QString& entry : m_history.entries())
        m_icbDatei->addItem(picture(QStringLiteral("file")), entry);
    m_icbDatei->setCurrentIndex(m_history.selected());
}

void frmMain::replaceInPreview()
{
    // Ends each path through this method. m_afterLoad is emptied before it is called, because it
    // may start another load whose end would otherwise run it a second time.
    const auto done = [this] {
        ++m_loadsDone;
        if (m_afterLoad)
            std::exchange(m_afterLoad, nullptr)();
        emit pageReady();
    };
    if (m_history.leerSelected() || !global().gbVorschauErsetzen || m_colTexte.isEmpty()) {
        done();
        return;
    }
    QWebEnginePage* page = m_WebBrowser->page();
    const QUrl shown = page->url();
    // A copy, because the scripts answer later and subGetTexte may have changed m_colTexte by
    // then.
    const Pairs pairs = m_colTexte;
    ++m_replacing;
    page->runJavaScript(
        QString::fromLatin1(kReadBodies), [this, page, shown, pairs, done](const QVariant& v) {
            // Another page has been opened since the bodies were read, so they must not be written
            // into it. The counter still has to go down here, or busy() would stay true.
            if (page->url() != shown) {
                --m_replacing;
                done();
                return;
            }
            // A null marks a window whose body could not be read. It is passed on as null so that
            // the later values keep their positions.
            QJsonArray bodies;
            for (const QVariant& body : v.toList()) {
                if (body.isNull())
                    bodies.append(QJsonValue::Null);
                else
                    bodies.append(replacePlaceholders(body.toString(), pairs));
            }
            // Passing the bodies as a JSON array quotes them for the script, so quotation marks
            // and line breaks in the HTML cannot end the literal early.
            const QString call =
                QString::fromLatin1(kWriteBodies) + QLatin1Char('(') +
                QString::fromUtf8(QJsonDocument(bodies).toJson(QJsonDocument::Compact)) +
                QLatin1Char(')');
            page->runJavaScript(call, [this, done](const QVariant&) {
                --m_replacing;
                done();
            });
        });
}

void frmMain::icbDatei_Click()
{
    VELMORA_PROC("frmMain", "Private Sub icbDatei_Click()");
    if (m_history.leerSelected())
        subShowHTML(QString());
    else
        m_loads->setUrl(urlOf(m_history.selectedText()));
}

void frmMain::cmdTexte_Click()
{
    VELMORA_PROC("frmMain", "Private Sub cmdTexte_Click()");
    if (showTexte)
        showTexte(*this);
    // The dialog may have changed the texts or the replacement settings. Loading the selected
    // history entry again starts from the unreplaced page and applies the new values.
    subGetTexte();
    icbDatei_Click();
}

void frmMain::cmdSave_Click()
{
    VELMORA_PROC("frmMain", "Private Sub cmdSave_Click()");
    if (m_history.leerSelected()) {
        showMessage(this, QStringLiteral("Bitte wählen Sie erst eine Vorlage aus!"),
                    QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    // Set before either branch, since exportPage writes its replaced copy there, possibly only
    // after the browser has answered.
    m_sTempDatei = tempFilePath();
    const QUrl shown = m_WebBrowser->url();
    // The bytes come from disk, not from the preview, so placeholders already replaced on screen
    // are still in the exported page.
    if (shown.isLocalFile()) {
        QFile file(shown.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            throw errors::Error(53, QStringLiteral("Datei nicht gefunden"));
        exportPage(file.readAll());
        return;
    }
    // A page from elsewhere is saved as the browser holds it.
    m_WebBrowser->page()->toHtml(
        errors::guarded([this](const QString& html) { exportPage(html.toUtf8()); }));
}

// cmdSave_Click's rest, run at once or once the browser hands the page over.
void frmMain::exportPage(const QByteArray& page)
{
    VELMORA_PROC_CONTINUED("frmMain", "Private Sub cmdSave_Click()");
    // m_sDatei is the name last chosen in the tree. Without one, the last part of the shown
    // address serves as the file name.
    QString name = m_sDatei;
    if (name.isEmpty())
        name = GetFile(m_WebBrowser->url().path());
    if (!m_colTexte.isEmpty() && global().gbSpeichernErsetzen) {
        const QByteArray replaced = writeReplacedTemp(m_sTempDatei, page, m_colTexte);
        saveInto(m_sVorlagenEditor, name, replaced);
        writeTemplateList(m_sVorlagenEditor);
        // The working copy is shown, then the template from the tree again.
        m_afterLoad = [this] { trvTree_NodeClick(m_trvTree->currentItem()); };
        subShowHTML(m_sTempDatei);
        return;
    }
    saveInto(m_sVorlagenEditor, name, page);
    writeTemplateList(m_sVorlagenEditor);
}

// Turns m_frames into pixel positions. The outer frames come straight from it; subSetFrames works
// out the controls inside them from the heights the style and font ask for. Callers update
// m_frames first.
void frmMain::applyFrames()
{
    m_fraAuswahl->setGeometry(rectOf(m_frames.fraAuswahl));
    m_picDivider->setGeometry(rectOf(m_frames.picDivider));
    m_fraAnzeige->setGeometry(rectOf(m_frames.fraAnzeige));
    OwnSizes own;
    own.icbVerzeichnisHeight = twips(m_icbVerzeichnis->sizeHint().height());
    own.icbDateiHeight = twips(m_icbDatei->sizeHint().height());
    own.labWebStatusHeight = twips(m_labWebStatus->fontMetrics().height() + 4);
    // The three buttons take the height of the folder list, so they line up with the combo boxes.
    own.cmdHomeHeight = own.cmdTexteHeight = own.cmdSaveHeight = own.icbVerzeichnisHeight;
    const Inner in = subSetFrames(m_frames, own);
    m_icbVerzeichnis->setGeometry(rectOf(in.icbVerzeichnis));
    m_cmdHome->setGeometry(rectOf(in.cmdHome));
    m_trvTree->setGeometry(rectOf(in.trvTree));
    m_icbDatei->setGeometry(rectOf(in.icbDatei));
    m_cmdTexte->setGeometry(rectOf(in.cmdTexte));
    m_cmdSave->setGeometry(rectOf(in.cmdSave));
    m_WebBrowser->setGeometry(rectOf(in.WebBrowser));
    m_labWebStatus->setGeometry(rectOf(in.labWebStatus));
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    errors::guard([this] {
        VELMORA_PROC("frmMain", "Private Sub Form_Resize()");
        if (isMinimized())
            return;
        // Without a screen, a height of 1024 px is assumed, which is 15360 twips.
        const int screenHeight = screen() ? twips(screen()->geometry().height()) : 15 * 1024;
        const QSize form = m_least ? m_least->form()->size() : size();
        m_frames = resizeFrames(twips(form.width()), twips(form.height()), screenHeight);
        applyFrames();
    });
}

// Finds the control under the pointer and turns its position into a border position for
// dragBorder. Over the bar itself, or outside the window, nothing moves.
void frmMain::dragBarTo(const QPoint& windowPos)
{
    QWidget* hit = childAt(windowPos);
    if (!hit || hit == m_picDivider)
        return;
    // The controls whose drag-over moves the border; the selection frame's
    // ones report x without the frame's own left.
    const QWidget* const selection[] = {m_fraAuswahl, m_cmdHome, m_icbVerzeichnis, m_trvTree};
    const QWidget* const preview[] = {m_fraAnzeige, m_cmdSave, m_icbDatei, m_labWebStatus,
                                      m_WebBrowser};
    // Negative means that no listed control was found yet. The walk goes up through the parents
    // because childAt returns the innermost widget, such as the tree's viewport. With the pointer
    // at 200 px and the frame's left at 120 twips, the selection side gives 3000 - 120 = 2880 and
    // the preview side 3000.
    int x = -1;
    for (QWidget* w = hit; w && w != this && x < 0; w = w->parentWidget()) {
        // Over this button the border stays put; without the return, the walk would reach
        // m_fraAnzeige and move it.
        if (w == m_cmdTexte)
            return;
        for (const QWidget* s : selection)
            if (w == s)
                x = twips(windowPos.x()) - m_frames.fraAuswahl.left;
        for (const QWidget* p : preview)
            if (w == p)
                x = twips(windowPos.x());
    }
    if (x < 0)
        return;
    errors::guard([&] {
        m_frames = dragBorder(m_frames, x, twips(m_least->form()->width()));
        applyFrames();
    });
}

void frmMain::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The reporter's hidden window must not keep the program alive.
    QCoreApplication::quit();
}

} // namespace velmora::glintavo::ui
