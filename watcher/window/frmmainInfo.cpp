/*
 * Builds the detail pane and the picture frame beside it, and fills both from one auction record.
 * buildDetailPane creates the labels and files them by name in m_info, where FillInfo and
 * FillInfoleer find them again by the same names. The hidden label lblBildpfad holds the picture's
 * file path or web address; the picture menu items go by it, so it must be set before
 * switchPictureItems runs. A web picture shows as the placeholder until loadpicweb has fetched it
 * into a file. The popup menu m_pop must exist before FillInfo is called for a record.
 */
#include "watcher/window/frmmain.h"

#include "watcher/core/RowState.h"
#include "watcher/core/WatcherSave.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/MenuAdapter.h"
#include "common/widgets/StyledButtonSeam.h"

#include <QEvent>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace velmora::watcher::window {

namespace {

using widgets::twipsRect;

// Value labels of the pane: name, caption, caption place, value place.
struct PaneField
{
    // Key of the value label in m_info. FillInfo and FillInfoleer repeat these strings, so a
    // renamed entry must be renamed there too.
    const char* name;
    const char* caption;
    // Left and top of caption and value, converted by widgets::px. The two tops are equal in each
    // entry, which keeps a caption and its value on one line.
    int cx, cy, vx, vy;
};

const PaneField kFields[] = {
    {"lblArtikelnr", "Artikelnummer:", 120, 120, 1560, 120},
    {"lblBezeichnung", "Artikelbezeichnung:", 120, 360, 1560, 360},
    {"lblPreis", "Preis:", 120, 600, 1560, 600},
    {"lblGebote", "Gebote:", 120, 840, 1560, 840},
    {"lblsofort", "Sofort-Kaufen:", 120, 1080, 1560, 1080},
    {"lblKategorie", "Kategorie:", 120, 1320, 1560, 1320},
    {"lblletzteAktu", "Letzte Aktualisierung:", 3120, 120, 4860, 120},
    {"lblBieter", "Höchstbieter:", 3120, 600, 4860, 600},
    {"lblVerkauf", "Verkäufer:", 3120, 840, 4860, 840},
    {"lblMenge", "Menge:", 3120, 1080, 4860, 1080},
    {"lblEndet", "Endet:", 7080, 120, 7680, 120},
};

// Stands for a missing value. Bidder and buy-now price can already arrive as this text, so
// FillInfo tests for it before it appends a rating or a currency.
const QString kNone = QStringLiteral("---");

QFont paneFont(bool bold)
{
    QFont f = widgets::arial(8.25, bold);
    return f;
}

// Works on a copy of the label's palette and sets it back, so roles other than the text colour
// stay as they were.
void setColour(QLabel* label, long bgr)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, bgrColor(bgr));
    label->setPalette(pal);
}

// Date and time as the pane shows them; midnight shows the date alone.
QString paneDate(const QDateTime& d)
{
    // Date and time apart: the shown text is the wall-clock one, without a zone look-up.
    const QString date = d.date().toString(QStringLiteral("dd.MM.yyyy"));
    // A time of 18:30:05 is added after a blank, while 00:00:00 counts as no time given. An
    // auction that really ends at midnight therefore shows its date alone as well.
    if (d.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + d.time().toString(QStringLiteral("HH:mm:ss"));
}

QPixmap placeholder()
{
    QPixmap pm(widgets::px(1575), widgets::px(1575));
    pm.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&pm);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height, so
    // without the -1 the right and bottom edges would fall outside the pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    p.setFont(widgets::arial(10, true));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("kein Bild"));
    return pm;
}

} // namespace

void frmmain::buildDetailPane()
{
    m_picture6 = new QWidget(this);
    m_picture6->setObjectName(QStringLiteral("Picture6"));
    m_picture6->setGeometry(twipsRect(3000, 360, 10935, 1665));
    QPalette pal = m_picture6->palette();
    pal.setColor(QPalette::Window, bgrColor(0xC0FFFF));
    m_picture6->setPalette(pal);
    m_picture6->setAutoFillBackground(true);
    for (const PaneField& f : kFields) {
        auto* caption = new QLabel(QString::fromUtf8(f.caption), m_picture6);
        caption->setFont(paneFont(false));
        caption->move(widgets::px(f.cx), widgets::px(f.cy));
        auto* value = new QLabel(m_picture6);
        value->setObjectName(QLatin1String(f.name));
        value->setFont(paneFont(true));
        value->move(widgets::px(f.vx), widgets::px(f.vy));
        setColour(value, kDarkBlue);
        m_info.insert(QLatin1String(f.name), value);
    }
    // Serves as storage, not display: it carries the current picture path between FillInfo,
    // loadpicweb, the menu switches and runCommand.
    auto* path = new QLabel(QStringLiteral("bildpfad"), m_picture6);
    path->setObjectName(QStringLiteral("lblBildpfad"));
    path->hide();
    m_info.insert(QStringLiteral("lblBildpfad"), path);
    QWidget* zur =
        widgets::makeStyledButton(QStringLiteral("Zur Auktion"), widgets::ButtonLook{}, m_picture6);
    zur->setObjectName(QStringLiteral("cmdzurauktion"));
    zur->setGeometry(twipsRect(8340, 840, 1155, 375));
    // The styled buttons' design font, not the desktop's: the caption fits.
    zur->setFont(widgets::arial(8.25));
    // Stays hidden until FillInfo meets a record with an item number.
    zur->hide();
    widgets::onStyledButtonClick(zur, this, errors::guarded([this] { cmdzurauktion_Click(); }));
    m_buttons.insert(QStringLiteral("cmdzurauktion"), zur);

    m_picture5 = new QWidget(this);
    m_picture5->setObjectName(QStringLiteral("Picture5"));
    m_picture5->setGeometry(twipsRect(120, 360, 2775, 1695));
    QPalette white = m_picture5->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_picture5->setPalette(white);
    m_picture5->setAutoFillBackground(true);
    m_image1 = new QLabel(m_picture5);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(twipsRect(420, 60, 1980, 1500));
    m_image1->setScaledContents(true);
    // Must be drawn before showPlaceholder below, which copies it into the image label.
    m_backpic = placeholder();
    // Frame and image both pass their events through this window first, because the image covers
    // just part of the frame and the two react differently to the mouse.
    m_picture5->installEventFilter(this);
    m_image1->installEventFilter(this);
    showPlaceholder();
}

void frmmain::showPlaceholder()
{
    m_image1->setPixmap(m_backpic);
    m_showsPlaceholder = true;
}

// Decodes the file before touching the label. On failure the old picture and m_showsPlaceholder
// stay unchanged, so the caller has to show the placeholder itself.
bool frmmain::showPictureFile(const QString& path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    m_image1->setPixmap(QPixmap::fromImage(image));
    m_showsPlaceholder = false;
    return true;
}

void frmmain::switchPictureItems()
{
    // Reads the path from the hidden label, not from the record, so it reflects whatever was last
    // written there. Loading is offered for a web address, opening in Bastrino for a file that
    // exists on disk.
    const QString path = info(QStringLiteral("lblBildpfad"))->text();
    m_pop->setEnabled(QStringLiteral("keyanzeigen"),
                      path.toUpper().contains(QLatin1String("HTTP:")));
    m_pop->setEnabled(QStringLiteral("keyQJ"), m_state.bBastrino && QFile::exists(path));
}

// Looks a number up once and keeps the name in m_categoryNames. subClearListe empties that cache,
// after which names are fetched anew.
QString frmmain::categoryName(long number)
{
    auto it = m_categoryNames.constFind(number);
    if (it == m_categoryNames.constEnd())
        it = m_categoryNames.insert(number, getKategorieName(QString::number(number)));
    return *it;
}

void frmmain::FillInfo(long ID)
{
    // Up to the picture a failure is the calling click handler's to report.
    VELMORA_PROC_NO_HANDLER("frmmain", "Public Sub FillInfo(ID As Long)");
    // Row 0 means that no row is selected; the pane keeps its present content.
    if (ID == 0)
        return;
    const AuktionPtr record = recordOfRow(ID);
    if (!record)
        throw errors::Error(5,
                            QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    cAuktion& r = *record;
    QWidget* zur = button(QStringLiteral("cmdzurauktion"));
    zur->setVisible(!r.sArtikelnummer().trimmed().isEmpty());
    zur->update();
    QLabel* title = info(QStringLiteral("lblBezeichnung"));
    QFont f = title->font();
    // Set in both directions, because the label is reused and would otherwise keep the strike-out
    // of a cancelled auction shown before.
    f.setStrikeOut(r.bEbaycancel());
    title->setFont(f);
    const auto set = [this](const char* name, const QString& text) {
        QLabel* l = info(QLatin1String(name));
        l->setText(text);
        // The labels are placed by move() without a layout, so a longer text would be cut off at
        // the old width if the label were not resized.
        l->adjustSize();
    };
    set("lblArtikelnr", r.sArtikelnummer());
    set("lblBezeichnung", r.sBezeichnung());
    const QString bidder = r.sHöchstbieter();
    set("lblBieter", bidder == kNone ? kNone
                                     : bidder + QStringLiteral(" (") +
                                           QString::number(r.lBewertungK()) + QLatin1Char(')'));
    set("lblVerkauf",
        r.sverkauf() + QStringLiteral(" (") + QString::number(r.lBewertungV()) + QLatin1Char(')'));
    set("lblEndet", paneDate(r.dEndet()));
    set("lblGebote", r.lGebote() == -1 ? kNone : QString::number(r.lGebote()));
    QLabel* category = info(QStringLiteral("lblKategorie"));
    // A cancelled auction gives up its category line for the red notice. The other branch has to
    // put the blue back, since the label may still be red from the previous record.
    if (r.bEbaycancel()) {
        setColour(category, kRedText);
        set("lblKategorie", QStringLiteral("!!Dieser Artikel wurde von ebay gelöscht!!"));
    } else {
        setColour(category, kDarkBlue);
        // The first category is shown even if its number is 0, the other four just when they are
        // set. With the numbers 12, 0, 34, 0, 0 the text is the name of 12, then " / ", then the
        // name of 34.
        QString names = categoryName(r.lCat0());
        for (const long c : {r.lCat1(), r.lCat2(), r.lCat3(), r.lCat4()}) {
            if (c != 0)
                names += QStringLiteral(" / ") + categoryName(c);
        }
        set("lblKategorie", names);
    }
    set("lblMenge", r.sMenge());
    const QString price = r.sPreis();
    set("lblPreis", price == QLatin1String("0,00") ? kNone : price + QStringLiteral(" EUR"));
    const QString sofort = r.sSofortkaufen();
    set("lblsofort", sofort == kNone ? kNone : sofort + QStringLiteral(" EUR"));
    info(QStringLiteral("lblBildpfad"))->setText(r.sBild());
    set("lblletzteAktu", r.dLetzteAktu() == db::missingDate() ? kNone : paneDate(r.dLetzteAktu()));
    // Three cases: a web address is not fetched here and shows the placeholder, an empty path
    // leaves the image blank, and anything else is read as a file, with the placeholder if that
    // fails.
    const QString picture = r.sBild();
    if (picture.toUpper().contains(QLatin1String("HTTP:"))) {
        showPlaceholder();
    } else if (picture.isEmpty()) {
        m_image1->clear();
        m_showsPlaceholder = false;
    } else if (!showPictureFile(picture)) {
        showPlaceholder();
    }
    // Has to come after lblBildpfad was set above, or the menu items would match the previous
    // record's picture.
    switchPictureItems();
}

void frmmain::FillInfoleer()
{
    VELMORA_PROC("frmmain", "Public Sub FillInfoleer()");
    button(QStringLiteral("cmdzurauktion"))->hide();
    for (const char* name :
         {"lblArtikelnr", "lblBezeichnung", "lblBieter", "lblVerkauf", "lblEndet", "lblGebote",
          "lblKategorie", "lblMenge", "lblPreis", "lblsofort", "lblBildpfad", "lblletzteAktu"})
        info(QLatin1String(name))->clear();
    showPlaceholder();
    // The pane can be emptied before pBuildMenus has created the popup, hence the test.
    if (m_pop) {
        m_pop->setEnabled(QStringLiteral("keyanzeigen"), false);
        m_pop->setEnabled(QStringLiteral("keyQJ"), false);
    }
}

void frmmain::loadpicweb(const QString& sBild, const QString& Artikelnummer)
{
    VELMORA_PROC("frmmain", "Public Sub loadpicweb(sBild As String, Artikelnummer As String)");
    // Locks the controls for the time of the download; the matching call at the end is reached
    // from both the failed and the successful branch.
    enableall(false);
    VELMORA_LINE;
    const QString path = m_quellin.getPicture(sBild, Artikelnummer);
    // The download failed when an address came back, whatever its letters' case.
    if (path == sBild || path.contains(QLatin1String("://"))) {
        critical(QStringLiteral("Bild konnte nicht geladen werden!"));
        showPlaceholder();
    } else {
        // The record takes the new path before the file is decoded, so it keeps the path even if
        // the picture cannot be shown. save_Picture and the hidden label follow after a successful
        // display.
        if (const AuktionPtr record = recordOfRow(m_state.iAktZeile))
            record->setsBild(path);
        if (showPictureFile(path)) {
            VELMORA_LINE;
            save_Picture(Artikelnummer, path);
            info(QStringLiteral("lblBildpfad"))->setText(path);
        } else {
            critical(QStringLiteral("Bild kann nicht angezeigt werden!"));
            showPlaceholder();
        }
    }
    enableall(true);
    makeInfo(1);
}

} // namespace velmora::watcher::window
