/*
 * Builds a property dialog for a sidebar and the library's About window. Each page reads the
 * control's properties into its fields, marks itself changed when the user edits, and writes the
 * fields back through the control's setters when applied. The dialog follows these marks to enable
 * its Apply button, and runs the changed pages before it refills them all. The About window draws
 * its picture in code and opens a link when that is clicked. The file chooser and the link opener
 * are process-wide functions that a program can replace; while unset, Qt's own file dialog and
 * link handling serve.
 */
#include "controls/sidebar/SidebarPages.h"

#include "common/widgets/FormLook.h"

#include "common/support/Publisher.h"
#include "controls/sidebar/LaminoBar.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace faltari {

namespace {

using velmora::widgets::px;

// Built on first use and shared by all pages; returning a reference is what lets setFileChooser
// replace it. An empty function counts as false, and cmdBrowse_Click then shows its own dialog.
MenuItemObjectsPage::FileChooser& fileChooser()
{
    static MenuItemObjectsPage::FileChooser chooser;
    return chooser;
}

// One opener for every About window, held like the file chooser. Setting an empty function brings
// back the desktop's handler.
dlgAbout::LinkOpener& linkOpener()
{
    static dlgAbout::LinkOpener opener;
    return opener;
}

} // namespace

// --- pages -------------------------------------------------------------------------

PropertyPage::PropertyPage(LaminoBar* control, const QString& caption, QWidget* parent)
    : QWidget(parent), m_control(control), m_caption(caption)
{
    setFixedSize(px(5925), px(3495));
    // Placed in pixels for the page's design font: the desktop's may not fit.
    setFont(velmora::widgets::arial(8.25));
}

QLineEdit* PropertyPage::addField(const QString& label, int labelX, int labelY, int x, int y, int w)
{
    auto* l = new QLabel(label, this);
    l->move(px(labelX), px(labelY));
    auto* edit = new QLineEdit(this);
    edit->setGeometry(px(x), px(y), px(w), px(330));
    // textEdited fires for typing but not for setText, so filling the fields in SelectionChanged
    // doesn't mark the page as changed.
    connect(edit, &QLineEdit::textEdited, this, [this] { setChanged(true); });
    return edit;
}

void PropertyPage::setChanged(bool changed)
{
    // The flag is stored before the signal goes out, because the dialog's slot asks the pages for
    // Changed() while the signal is being handled.
    m_changed = changed;
    emit changedChanged(changed);
}

void PropertyPage::assignNumber(const QString& text, const std::function<void(int)>& assign)
{
    bool ok = false;
    // toInt refuses empty text, letters and values beyond the range of int. With " 12 " the setter
    // gets 12; with "12a" it isn't called and the property keeps its value.
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        assign(value);
}

MenuesPage::MenuesPage(LaminoBar* control, QWidget* parent)
    : PropertyPage(control, QStringLiteral("Menü"), parent)
{
    txtMenuCur = addField(QStringLiteral("Menu:"), 180, 225, 180, 450, 690);
    txtMenusMax = addField(QStringLiteral("Max:"), 180, 900, 180, 1125, 690);
    txtMenuStartup = addField(QStringLiteral("StartMenu:"), 180, 1620, 180, 1845, 690);
}

void MenuesPage::SelectionChanged()
{
    txtMenuStartup->setText(QString::number(m_control->MenuStartup()));
    txtMenusMax->setText(QString::number(m_control->MenusMax()));
    txtMenuCur->setText(QString::number(m_control->MenuCur()));
    setChanged(false);
}

void MenuesPage::ApplyChanges()
{
    assignNumber(txtMenuStartup->text(), [this](int v) { m_control->setMenuStartup(v); });
    // The maximum is set before the current number, so when both were edited the control already
    // has the new maximum as the number arrives.
    assignNumber(txtMenusMax->text(), [this](int v) { m_control->setMenusMax(v); });
    assignNumber(txtMenuCur->text(), [this](int v) { m_control->setMenuCur(v); });
    setChanged(false);
}

MenuObjectsPage::MenuObjectsPage(LaminoBar* control, QWidget* parent)
    : PropertyPage(control, QStringLiteral("MenüObjekte"), parent)
{
    txtMenuCaption = addField(QStringLiteral("MenuCaption:"), 180, 225, 180, 450, 1590);
    txtMenuItemCur = addField(QStringLiteral("MenuItemCur:"), 180, 900, 180, 1125, 690);
    txtMenuItemsMax = addField(QStringLiteral("MenuItemsMax:"), 180, 1620, 180, 1845, 690);
}

void MenuObjectsPage::SelectionChanged()
{
    txtMenuItemsMax->setText(QString::number(m_control->MenuItemsMax()));
    txtMenuItemCur->setText(QString::number(m_control->MenuItemCur()));
    txtMenuCaption->setText(m_control->MenuCaption());
    setChanged(false);
}

void MenuObjectsPage::ApplyChanges()
{
    assignNumber(txtMenuItemsMax->text(), [this](int v) { m_control->setMenuItemsMax(v); });
    assignNumber(txtMenuItemCur->text(), [this](int v) { m_control->setMenuItemCur(v); });
    m_control->setMenuCaption(txtMenuCaption->text());
    setChanged(false);
}

MenuItemObjectsPage::MenuItemObjectsPage(LaminoBar* control, QWidget* parent)
    : PropertyPage(control, QStringLiteral("Itemobjekte"), parent)
{
    txtMenuItemCaption = addField(QStringLiteral("ItemCaption:"), 90, 120, 90, 370, 1830);
    txtMenuItemKey = addField(QStringLiteral("ItemKey:"), 120, 840, 120, 1080, 1830);
    txtMenuItemTag = addField(QStringLiteral("ItemTag:"), 120, 1560, 120, 1800, 1830);
    auto* label = new QLabel(QStringLiteral("ItemPicture:"), this);
    label->move(px(3120), px(120));
    imgPicture = new QLabel(this);
    imgPicture->setGeometry(px(3360), px(480), px(480), px(480));
    cmdBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    cmdBrowse->setGeometry(px(3000), px(1200), px(1365), px(375));
    connect(cmdBrowse, &QPushButton::clicked, this, &MenuItemObjectsPage::cmdBrowse_Click);
}

void MenuItemObjectsPage::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

void MenuItemObjectsPage::SelectionChanged()
{
    txtMenuItemCaption->setText(m_control->MenuItemCaption());
    // A browsed picture lives only in m_picture and the preview until ApplyChanges hands it to the
    // control; a refill replaces it with the control's icon.
    m_picture = m_control->MenuItemIcon();
    imgPicture->setPixmap(m_picture);
    txtMenuItemKey->setText(m_control->MenuItemKey());
    txtMenuItemTag->setText(m_control->MenuItemTag());
    setChanged(false);
}

void MenuItemObjectsPage::ApplyChanges()
{
    m_control->setMenuItemCaption(txtMenuItemCaption->text());
    m_control->setMenuItemIcon(m_picture);
    m_control->setMenuItemKey(txtMenuItemKey->text());
    m_control->setMenuItemTag(txtMenuItemTag->text());
    setChanged(false);
}

void MenuItemObjectsPage::cmdBrowse_Click()
{
    QString file;
    if (fileChooser()) {
        file = fileChooser()(this);
    } else {
        QFileDialog dialog(this, QStringLiteral("Open Picture (bmp)"), QString(),
                           QStringLiteral("IconFiles(*.ico)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        dialog.selectFile(QStringLiteral("*.ico"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = dialog.selectedFiles().constFirst();
    }
    // An empty name means cancelled, from either chooser: the page stays as it was, with no
    // changed mark.
    if (file.isEmpty())
        return;
    // Loaded into a local pixmap first, so a file that can't be read leaves the chosen picture and
    // its preview untouched.
    QPixmap picture;
    if (picture.load(file)) {
        m_picture = picture;
        imgPicture->setPixmap(picture);
    }
    setChanged(true);
}

LaminoBarPropertyPages::LaminoBarPropertyPages(LaminoBar* control, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Eigenschaften"));
    auto* tabs = new QTabWidget(this);
    // The pages are made without a parent; addTab puts them under the tab widget, which then owns
    // them. They are filled before the signals are connected below, so the Apply button's first
    // state is set by hand.
    m_pages[0] = new MenuesPage(control);
    m_pages[1] = new MenuObjectsPage(control);
    m_pages[2] = new MenuItemObjectsPage(control);
    for (PropertyPage* page : m_pages) {
        page->SelectionChanged();
        tabs->addTab(page, page->caption());
    }
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QPushButton* applyButton = buttons->button(QDialogButtonBox::Apply);
    applyButton->setText(QStringLiteral("Übernehmen"));
    applyButton->setEnabled(false);
    // A little face either side of each caption, whatever the style gives.
    for (QAbstractButton* b : buttons->buttons())
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    for (PropertyPage* page : m_pages)
        connect(page, &PropertyPage::changedChanged, this, [this, applyButton] {
            // Asks all the pages instead of taking the signal's own value: a page that reports
            // unchanged mustn't disable the button while another still holds edits.
            bool any = false;
            for (PropertyPage* p : m_pages)
                any = any || p->Changed();
            applyButton->setEnabled(any);
        });
    connect(applyButton, &QPushButton::clicked, this, &LaminoBarPropertyPages::apply);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

void LaminoBarPropertyPages::apply()
{
    // Changed pages run in tab order. The refill has to wait until all of them are applied, since
    // SelectionChanged overwrites a page's fields and clears its mark, which would lose edits not
    // yet assigned. It also puts the control's value back where a number was refused.
    for (PropertyPage* page : m_pages)
        if (page->Changed())
            page->ApplyChanges();
    // What one page assigned shows on the others.
    for (PropertyPage* page : m_pages)
        page->SelectionChanged();
}

// --- About -----------------------------------------------------------------------

namespace {

QPixmap libraryPicture()
{
    QImage img(200, 166, QImage::Format_RGB888);
    img.fill(QColor(0, 0, 0x80));
    QPainter p(&img);
    for (int k = 0; k < 3; ++k) {
        QLinearGradient g(0, 0, 0, 18);
        g.setColorAt(0, QColor(246, 246, 244));
        g.setColorAt(1, Qt::white);
        // The first header stands at 0, the others are counted up from the bottom edge: 166 - 2 *
        // 18 = 130 for the second and 166 - 18 = 148 for the third.
        const int top = k == 0 ? 0 : 166 - (3 - k) * 18;
        p.fillRect(QRect(0, top, 200, 18), g);
        p.setPen(QColor(0, 60, 115));
        p.drawRect(QRect(1, top + 1, 197, 16));
    }
    for (int i = 0; i < 2; ++i)
        p.drawPixmap(84, 32 + 64 * i, LaminoBar::builtInIcon());
    return QPixmap::fromImage(img);
}

} // namespace

dlgAbout::dlgAbout(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(6915), px(5550));
    // The form's own font, "MS Sans Serif" 8.25, as the suite's other About
    // windows: the desktop's may not fit the buttons' fixed size.
    setFont(velmora::widgets::arial(8.25));
    lblTitle = new QLabel(QStringLiteral("Faltari"), this);
    // Taken from the label, which has inherited the font set on the dialog above, so only weight
    // and size change.
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    lblTitle->setFont(bold);
    lblTitle->move(px(1050), px(240));
    lblVersion = new QLabel(QStringLiteral("Version %1.%2.%3")
                                .arg(VELMORA_VERSION_MAJOR)
                                .arg(VELMORA_VERSION_MINOR)
                                .arg(VELMORA_VERSION_PATCH),
                            this);
    lblVersion->move(px(1050), px(600));
    Picture1 = new QLabel(this);
    Picture1->setPixmap(libraryPicture());
    Picture1->setGeometry(px(240), px(1200), 200, 166);
    Picture1->setCursor(Qt::WhatsThisCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's events and eventFilter
    // turns a mouse release into the click.
    Picture1->installEventFilter(this);
    cmdSysInfo = new QPushButton(QStringLiteral("&System-Info..."), this);
    cmdSysInfo->setGeometry(224, 300, 110, 25);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(344, 300, 100, 25);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &dlgAbout::cmdSysInfo_Click);
    // Centred on the free area of the parent's screen, or of the primary one without a parent.
    // With no screen at all the window isn't moved.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void dlgAbout::setLinkOpener(LinkOpener opener)
{
    linkOpener() = std::move(opener);
}

void dlgAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.fillRect(QRect(px(240), px(4305), px(6720) - px(240), 1), QColor(0x80, 0x80, 0x80));
    p.fillRect(QRect(px(240), px(4320), px(6720) - px(240), 2), Qt::white);
}

bool dlgAbout::eventFilter(QObject* watched, QEvent* event)
{
    // The button isn't checked, so a release of any mouse button counts. Returning true keeps the
    // release from the label; other events go on to the base class.
    if (watched == Picture1 && event->type() == QEvent::MouseButtonRelease) {
        Picture1_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void dlgAbout::cmdSysInfo_Click()
{
    // No system information program exists on this platform.
    showLibraryMessage(this,
                       QStringLiteral("Systeminformationsprogramm zur Zeit nicht verfügbar."));
}

void dlgAbout::Picture1_Click()
{
    QString link = velmora::publisher::webHost();
    const QString head = link.left(7);
    if (head != QLatin1String("http://") && head != QLatin1String("mailto:"))
        link.prepend(QStringLiteral("http://"));
    const QUrl url(link);
    if (linkOpener())
        linkOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace faltari
