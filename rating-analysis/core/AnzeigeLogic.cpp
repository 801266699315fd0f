/*
 * Drives the rating list of the main window: it picks the member and table to show, reads a page
 * from the store, fills the view and sets the buttons. Loading the whole list, turning pages and
 * the kind filters all go through readPage and end in listShown, sharing the start position, total
 * and filter in m_state. A check for new ratings downloads, stores the lines and then lists again;
 * foreign members take the same path through the temp table. Run objects count the work in
 * progress, since the view's yields and the modal dialog let other events in meanwhile.
 */
#include "rating-analysis/core/AnzeigeLogic.h"

#include "rating-analysis/core/DownloadShared.h"
#include "rating-analysis/core/OwnDownload.h"
#include "rating-analysis/core/StoreLines.h"

#include "common/data/UserData.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modIConnect.h"

#include <QLocale>

#include <cmath>
#include <utility>

namespace velmora::rating {

namespace {

constexpr const char* kModule = "frmAnzeige";

struct KindTexts
{
    Button button;
    const char* loading;
    const char* empty;
};
// Indexed by kind - 1, so the order must stay that of the kinds 1 positive, 2 neutral and 3
// negative.
const KindTexts kKinds[3] = {
    {Button::Positive, "Positive Bewertungen werden geladen!",
     "keine Positiven Bewertungen vorhanden!"},
    {Button::Neutrale, "Neutrale Bewertungen werden geladen!",
     "keine Neutralen Bewertungen vorhanden!"},
    {Button::Negativ, "Negative Bewertungen werden geladen!",
     "keine Negativen Bewertungen vorhanden!"},
};

} // namespace

AnzeigeLogic::AnzeigeLogic(RatingStore& store, AnzeigeView& view)
    : m_store(store), m_view(view), m_ping([] { return support::Ping(); })
{
}

// Together with table() this turns bFremdUser into the member and table of each read, so the flag
// and sFremdUser must be set before a list is loaded.
QString AnzeigeLogic::member() const
{
    return m_state.bFremdUser ? m_state.sFremdUser : m_standardUser;
}

RatingTable AnzeigeLogic::table() const
{
    return m_state.bFremdUser ? RatingTable::Temp : RatingTable::Eigen;
}

// Kind 0, the unfiltered list, falls outside the range and gives Alle.
Button AnzeigeLogic::filterButton(int kind) const
{
    return kind >= 1 && kind <= 3 ? kKinds[kind - 1].button : Button::Alle;
}

void AnzeigeLogic::enableAll(bool on)
{
    for (Button b : {Button::Positive, Button::Neutrale, Button::Negativ, Button::Next,
                     Button::Prev, Button::Alle, Button::JetztPruefen})
        m_view.setButtonEnabled(b, on);
    if (on) {
        // The paging buttons depend on the position. From start 1, a total of kPageRows leaves
        // Next off, as 1 + kPageRows exceeds it; one row more turns Next on. Prev stays off on the
        // first page.
        m_view.setButtonEnabled(Button::Prev, m_state.lStartPos > 1);
        m_view.setButtonEnabled(Button::Next, m_state.lStartPos + kPageRows <= m_state.lAnzahl);
    }
    m_view.setMenuEnabled(QStringLiteral("keyFile"), on);
}

// Chooses among four store reads by table and filter. Only the unfiltered read of the own table
// reports progress while it reads; for the others the bar moves in listPage.
std::optional<RatingPage> AnzeigeLogic::readPage(int kind)
{
    const QString who = member();
    const long start = m_state.lStartPos;
    if (table() == RatingTable::Eigen) {
        if (kind == 0)
            return m_store.read_Bewertungen(who, start,
                                            [this](int n) { m_view.setProgressValue(n); });
        return m_store.read_BewertungenPos(who, kind, start);
    }
    if (kind == 0)
        return m_store.read_BewertungenTemp(who, start);
    return m_store.read_BewertungenPosTemp(who, kind, start);
}

void AnzeigeLogic::pageLabel()
{
    const long first = m_state.lStartPos;
    // The last page may be short: the total caps the upper number, so a start of kPageRows + 1
    // with a total of kPageRows + 3 ends at kPageRows + 3.
    const long last = qMin(first + kPageRows - 1, m_state.lAnzahl);
    m_view.setInfo(QStringLiteral("Anzeige: ") + QString::number(first) + QStringLiteral(" - ") +
                   QString::number(last) + QStringLiteral(" von ") +
                   QString::number(m_state.lAnzahl));
}

void AnzeigeLogic::listPage(const RatingPage& page)
{
    int n = 0;
    for (const RatingRow& row : page) {
        m_view.addRow(row.kind.toLong(), row);
        // Lets events run between rows so that the window stays responsive; this is how another
        // click can arrive in the middle of a list.
        m_view.yield();
        m_view.setProgressValue(++n);
    }
}

void AnzeigeLogic::loadOnce(const std::function<void()>& body)
{
    // The list's own yield lets a second click in: it is dropped.
    if (m_state.bLaedt)
        return;
    // Destroyed at the end of the function, after bLaedt is cleared, so that by the time this run
    // ends a new load is no longer turned away.
    Run run(*this);
    m_state.bLaedt = true;
    errors::guard([&] {
        m_view.setBusy(true);
        enableAll(false);
        m_view.yield();
        body();
    });
    // Stands outside the guarded body, so an early return there, as for an empty list, still
    // clears the flag; left set, it would make every later load return at once.
    m_state.bLaedt = false;
}

void AnzeigeLogic::listShown(Button pressed)
{
    m_view.setBusy(false);
    m_view.showProgress(false);
    // Must come before the pressed button is switched off, since enableAll(true) would switch it
    // on again.
    enableAll(true);
    m_view.setButtonEnabled(pressed, false);
}

void AnzeigeLogic::cmdalleanzeigen_Click()
{
    VELMORA_PROC(kModule, "Public Sub cmdalleanzeigen_Click()");
    loadOnce([&] {
        m_state.lStartPos = 1;
        m_view.clearList();
        m_view.setProgressMax(kPageRows);
        const QString who = member();
        m_state.lAnzahl = table() == RatingTable::Eigen ? data::read_Anzahl(m_store.db(), who)
                                                        : m_store.read_AnzahlTemp(who);
        VELMORA_LINE;
        // A read without a value is handled like an empty page.
        const RatingPage page = readPage(0).value_or(RatingPage());
        if (page.isEmpty()) {
            m_view.setInfo(QStringLiteral("keine Bewertungen vorhanden!"));
            listShown(Button::Alle);
            // Prozente reads these two fields, so they are zeroed first; otherwise the percentage
            // of the list shown before would stay.
            m_pos = m_neg = 0;
            m_view.setSums(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
            Prozente();
            return;
        }
        pageLabel();
        m_view.setProgressMax(int(page.size()));
        m_view.showProgress(true);
        listPage(page);
        listShown(Button::Alle);
        // turnPage reads this filter, so paging goes on within the list now shown.
        m_state.iFilter = 0;
        const QString tableName = table() == RatingTable::Eigen ? QStringLiteral("Bewertungeneigen")
                                                                : QStringLiteral("Bewertungentemp");
        // The sums come from counts over the member's rows in the table, not from the page just
        // listed.
        m_pos = m_store.read_BewertungenPosZahl(who, 1, tableName);
        const long neu = m_store.read_BewertungenPosZahl(who, 2, tableName);
        m_neg = m_store.read_BewertungenPosZahl(who, 3, tableName);
        m_view.setSums(QString::number(m_pos), QString::number(neu), QString::number(m_neg));
        Prozente();
    });
}

// Takes kinds 1 to 3 only, as kind - 1 indexes the texts. The total is that of the one kind, so
// the page label and the Next button count filtered rows.
void AnzeigeLogic::kindFilter(int kind)
{
    const KindTexts& t = kKinds[kind - 1];
    Run run(*this);
    errors::guard([&] {
        m_view.setBusy(true);
        enableAll(false);
        m_view.setInfo(QString::fromUtf8(t.loading));
        m_view.showProgress(true);
        m_state.lStartPos = 1;
        m_view.yield();
        m_view.clearList();
        m_view.setProgressMax(kPageRows);
        m_state.lAnzahl = m_store.read_BewertungenPosZahl(member(), kind,
                                                          table() == RatingTable::Eigen
                                                              ? QStringLiteral("Bewertungeneigen")
                                                              : QStringLiteral("BewertungenTemp"));
        const RatingPage page = readPage(kind).value_or(RatingPage());
        if (page.isEmpty()) {
            m_view.setInfo(QString::fromUtf8(t.empty));
            listShown(t.button);
            return;
        }
        m_view.setProgressMax(int(page.size()));
        pageLabel();
        listPage(page);
        listShown(t.button);
        m_state.iFilter = kind;
    });
}

// Serves both directions; a negative step goes back. The start is held between 1 and the total:
// back from 1 gives 1 again, and with a total of 0 the first test sets 0 and the second lifts it
// to 1.
void AnzeigeLogic::turnPage(long step)
{
    VELMORA_PROC(kModule, "Private Sub cmdnext_Click()");
    loadOnce([&] {
        m_state.lStartPos += step;
        if (m_state.lAnzahl < m_state.lStartPos)
            m_state.lStartPos = m_state.lAnzahl;
        if (m_state.lStartPos < 1)
            m_state.lStartPos = 1;
        pageLabel();
        const long last = qMin(m_state.lStartPos + kPageRows - 1, m_state.lAnzahl);
        // With a total of 0, last is 0 and the difference plus one is 0 too; the lower bound keeps
        // the bar's maximum at 1.
        m_view.setProgressMax(int(qMax(1L, last - m_state.lStartPos + 1)));
        m_view.showProgress(true);
        m_view.clearList();
        VELMORA_LINE;
        listPage(readPage(m_state.iFilter).value_or(RatingPage()));
        listShown(filterButton(m_state.iFilter));
    });
}

void AnzeigeLogic::cmdback_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdback_Click()");
    m_view.setButtonVisible(Button::StandardUser, false);
    m_view.setButtonVisible(Button::JetztPruefen, true);
    m_view.setUserText(QStringLiteral("Standard-User: ") + m_standardUser);
    // Has to be cleared before the list is loaded, which would otherwise read the foreign member's
    // rows again.
    m_state.bFremdUser = false;
    cmdalleanzeigen_Click();
}

// The share is (pos - neg) / pos: 200 positive and 3 negative give 98.5 and the text "98,5 %".
// When neg reaches pos, 0 against 0 included, the result is 0 %, which also keeps the division
// away from a zero pos.
QString AnzeigeLogic::percentText(long pos, long neg)
{
    if (!(neg < pos))
        return QStringLiteral("Positive Bewertungen : 0 %");
    const double value = double((pos - neg) * 100) / double(pos);
    // One decimal, a half to the even digit.
    const double rounded = std::nearbyint(value * 10.0) / 10.0;
    QString number = QLocale(QLocale::German, QLocale::Germany).toString(rounded, 'f', 1);
    number.remove(QLocale(QLocale::German, QLocale::Germany).groupSeparator());
    if (number.endsWith(QLatin1String(",0")))
        number.chop(2);
    return QStringLiteral("Positive Bewertungen : ") + number + QStringLiteral(" % ");
}

void AnzeigeLogic::Prozente()
{
    m_view.setPercentText(m_state.bFremdUser ? QStringLiteral("Fremd-User Analyse")
                                             : percentText(m_pos, m_neg));
}

void AnzeigeLogic::Zuvaro1_Click()
{
    VELMORA_PROC(kModule, "Private Sub Zuvaro1_Click()");
    // Asked before the Run is made, because that Run makes busy() true itself.
    if (busy())
        return;
    Run run(*this);
    m_checkRunning = true;
    m_view.setButtonEnabled(Button::JetztPruefen, false);
    errors::guard([&] {
        if (!m_ping()) {
            m_view.message(MessageIcon::Critical,
                           QStringLiteral("Es besteht keine Verbindung zum Internet!"));
            return;
        }
        LadeView* dialog = m_view.makeLadeDialog();
        OwnDownload download(m_store.db(), *dialog);
        download.checkneueBewertungen(m_standardUser);
        // The modal dialog handles events while it is open; the Run above makes launcher requests
        // wait during that time. The download lives on this stack frame and so outlasts the
        // dialog's use of it.
        m_view.execLadeDialog(dialog, download);
        m_view.dropLadeDialog(dialog);
        if (download.storeLines()) {
            Command7_Click(download.withPlaceholders());
            if (download.outcome() == OwnDownload::Outcome::CancelledPart)
                m_view.message(MessageIcon::Information,
                               QStringLiteral("Ladevorgang wurde abgebrochen!"));
        } else if (!download.reported()) {
            m_view.message(MessageIcon::Information,
                           QStringLiteral("Es sind keine neuen Bewertungen eingegangen"));
        }
    });
    // Both resets follow the guarded body, so its early return without a connection reaches them
    // too.
    m_view.setButtonEnabled(Button::JetztPruefen, true);
    m_checkRunning = false;
}

void AnzeigeLogic::Command7_Click(bool placeholders)
{
    VELMORA_PROC(kModule, "Private Sub Command7_Click()");
    const StoreProgress progress =
        storing(QStringLiteral("Neue Bewertungen werden in die Datenbank geschrieben!"));
    const StoredLines stored =
        storeOwnLines(m_store, downloads().colZeilen, m_standardUser, progress);
    // Placeholders after a store that fell short would stand for ratings that
    // the marketplace did deliver, and no later check would fetch them again.
    if (placeholders && stored.complete && downloads().lOnlineAnzahl >= 0)
        addPlaceholders(m_store, m_standardUser, downloads().lOnlineAnzahl);
    // loadOnce drops a load while this flag is set, and the stored ratings would then not be
    // listed.
    m_state.bLaedt = false;
    storedThenListed();
}

// The callbacks returned hold this object and write to the view's progress bar, so they are for
// use while the logic lives. No yield is set here; saveTemp adds its own.
StoreProgress AnzeigeLogic::storing(const QString& info)
{
    m_view.setBusy(true);
    enableAll(false);
    m_view.showProgress(true);
    m_view.setInfo(info);
    StoreProgress progress;
    progress.setMax = [this](int max) { m_view.setProgressMax(max); };
    progress.setValue = [this](int value) { m_view.setProgressValue(value); };
    return progress;
}

void AnzeigeLogic::storedThenListed()
{
    cmdalleanzeigen_Click();
    m_view.showProgress(false);
    m_view.setBusy(false);
    enableAll(true);
}

// The name and the flag are both in place before the load, which takes member and table from them.
void AnzeigeLogic::showForeign(const QString& name)
{
    m_state.sFremdUser = name;
    m_view.setButtonVisible(Button::JetztPruefen, false);
    m_view.setButtonVisible(Button::StandardUser, true);
    m_state.bFremdUser = true;
    foreignTexts(name);
    cmdalleanzeigen_Click();
}

void AnzeigeLogic::foreignTexts(const QString& name)
{
    m_view.setUserText(QStringLiteral("Fremd-User: ") + name);
    m_view.setInfo(QStringLiteral("Fremd-User Analyse"));
    m_view.setPercentText(QStringLiteral("Fremd-User Analyse"));
}

void AnzeigeLogic::saveTemp(const QString& member)
{
    VELMORA_PROC(kModule, "Public Sub saveTemp()");
    Run run(*this);
    StoreProgress progress =
        storing(QStringLiteral("Bewertungen werden in der Datenbank zwischengespeichert!"));
    // Events may run while the lines are being stored; the Run above keeps busy() true, so that
    // waiting requests do not touch those lines.
    progress.yield = [this] { m_view.yield(); };
    replaceTempLines(m_store, downloads().colZeilen, member, progress);
    storedThenListed();
}

void AnzeigeLogic::storeForeign(const QString& member)
{
    // The member's earlier rows give way in saveTemp, once the new ones are in.
    Run run(*this);
    m_state.sFremdUser = member;
    m_view.setButtonVisible(Button::JetztPruefen, false);
    m_view.setButtonVisible(Button::StandardUser, true);
    saveTemp(member);
    // saveTemp has already listed once under the earlier view; with the flag set, the load below
    // shows the member's new rows. The texts come last because the load puts its page label in the
    // info line.
    m_state.bFremdUser = true;
    cmdalleanzeigen_Click();
    foreignTexts(member);
}

// The end counter is noted for the first request only. If it stood at 2 then and at 3 when a
// second request replaced the first, takeKeptRequest still sees a difference and drops the second.
void AnzeigeLogic::keepRequest(const QString& request)
{
    if (m_kept.isEmpty())
        m_endsWhenKept = errors::endRequests();
    m_kept = request;
}

// Runs nest: storeForeign, saveTemp and loadOnce can hold three at once. Only the steps from 0 to
// 1 and from 1 to 0 are signalled, so receivers see one stretch of work.
void AnzeigeLogic::runBegins()
{
    if (m_runs++ == 0)
        emit busyChanged(true);
}

void AnzeigeLogic::runEnds()
{
    if (--m_runs == 0)
        emit busyChanged(false);
}

QString AnzeigeLogic::takeKeptRequest()
{
    if (busy())
        return {};
    // A program told to end carries out nothing more.
    if (errors::endRequests() != m_endsWhenKept)
        m_kept.clear();
    // Empties the field while handing the request out, so a second call gets an empty string.
    return std::exchange(m_kept, QString());
}

void AnzeigeLogic::foreignRowsDeleted(const QString& member)
{
    // Names compare as the table does, without regard to case.
    if (m_state.bFremdUser && m_state.sFremdUser.compare(member, Qt::CaseInsensitive) == 0)
        cmdalleanzeigen_Click();
}

} // namespace velmora::rating
