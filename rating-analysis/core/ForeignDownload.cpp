#include "rating-analysis/core/ForeignDownload.h"

#include "rating-analysis/core/RatingStore.h"

#include "common/errors/ErrorReporter.h"
#include "marketplace-access/clsEbay.h"

namespace velmora::rating {

ForeignDownload::ForeignDownload(LadeView& view, QObject* parent) : QObject(parent), m_view(view)
{
}

ForeignDownload::~ForeignDownload()
{
    release();
}

void ForeignDownload::start(bool profile)
{
    release();
    m_outcome = Outcome::Running;
    m_bNurProfil = profile;
    m_bErsteAntwort = true;
    m_lZeilen = 0;
    m_lRest = 0;
    m_overview.clear();
    // Lines of an earlier download must not pass for this one's.
    downloads().colZeilen.clear();
    downloads().lOnlineAnzahl = -1;
    m_ebay = newAccessObject();
    m_ebay->setParent(this);
    using quellin::clsEbay;
    connect(m_ebay, &clsEbay::AnzahlseitenBewertungen, this,
            errors::guarded([this](qint32 a, qint32 s) { AnzahlseitenBewertungen(a, s); }));
    connect(m_ebay, &clsEbay::Finished, this,
            errors::guarded([this](bool cAbort) { Finished(cAbort); }));
    connect(m_ebay, &clsEbay::BewertungenText, this,
            errors::guarded([this](const QString& line) { BewertungenText(line); }));
    connect(m_ebay, &clsEbay::bytesloaded, this, [this](qint32 bytes) {
        if (m_outcome == Outcome::Running)
            m_view.setCounter(QStringLiteral("Zeichen Empfangen: ") + QString::number(bytes));
    });
    connect(m_ebay, &clsEbay::UebersichtBewertung, this, [this](const QStringList& overview) {
        if (m_outcome == Outcome::Running)
            m_overview = overview;
    });
    connect(m_ebay, &clsEbay::Fehler, this,
            errors::guarded([this](qint16 n, const QString& d) { Fehler(n, d); }));
    m_view.setStatus(QStringLiteral("Lade Daten aus dem Internet"));
}

void ForeignDownload::checkneueBewertungen(const FremdSuche& search)
{
    VELMORA_PROC("frmLade2", "Public Sub checkneueBewertungen()");
    m_search = search;
    start(false);
    m_ebay->GetBewertungenZahl(m_search.sFremdUser);
}

void ForeignDownload::getbewertungen(const QString& user)
{
    VELMORA_PROC("frmLade2", "Public Sub getbewertungen(user As String)");
    m_search.sFremdUser = user;
    start(true);
    m_ebay->GetBewertungen(user);
}

void ForeignDownload::AnzahlseitenBewertungen(qint32 AnzahlBewertungen, qint32 Seiten)
{
    if (m_outcome != Outcome::Running || !m_bErsteAntwort)
        return;
    m_lSeiten = Seiten;
    m_lRest = AnzahlBewertungen;
    downloads().lOnlineAnzahl = AnzahlBewertungen;
    if (Seiten == -9000) {
        m_view.critical(memberNotFoundText());
        finish(Outcome::NotFound);
    }
}

void ForeignDownload::Finished(bool cAbort)
{
    VELMORA_PROC("frmLade2", "Private Sub clsQuellinBewertungen_Finished(cAbort As Boolean)");
    if (m_outcome != Outcome::Running || m_lRest == -9000 || cAbort)
        return;
    if (m_bNurProfil) {
        finish(Outcome::Done);
        return;
    }
    if (m_bErsteAntwort) {
        const long total = m_lRest;
        const long max = m_search.lMaxAnzahl;
        // A negative number of its own searches all, as -1 does.
        long n = total;
        if (max >= 0 && total >= max)
            n = max;
        m_lRest = n;
        m_view.setProgressMax(n > 0 ? int(n) : 1);
        m_lSeiten = qMax(1L, (n + kPageRows - 1) / kPageRows);
        m_view.setStatus(QStringLiteral("Lade Daten aus dem Internet (1 von ") +
                         QString::number(m_lSeiten) + QLatin1Char(')'));
        m_bErsteAntwort = false;
        m_lSeite = 1;
        request(1, qMin(n, long(kPageRows)), false);
        m_lRest -= kPageRows;
        return;
    }
    m_lSeite += 1;
    if (m_lSeite == m_lSeiten + 1) {
        finish(Outcome::Done);
        return;
    }
    m_lProSeite = qMin(m_lRest, long(kPageRows));
    m_view.setStatus(QStringLiteral("Lade Daten aus dem Internet (") + QString::number(m_lSeite) +
                     QStringLiteral(" von ") + QString::number(m_lSeiten) + QLatin1Char(')'));
    request(m_lSeite, m_lProSeite, true);
    m_lRest -= kPageRows;
}

void ForeignDownload::request(long page, long rows, bool zweihundert)
{
    m_ebay->setwinsocknew();
    qint32 anzahl = qint32(rows);
    m_ebay->GetBewertungenUser(m_search.sFremdUser, qint32(page), m_search.bNegativ,
                               m_search.bPositiv, m_search.bNeutral, anzahl, zweihundert);
}

void ForeignDownload::BewertungenText(const QString& TextZeile)
{
    if (m_outcome != Outcome::Running)
        return;
    m_lZeilen += 1;
    m_view.setCounter(QStringLiteral("Analysiere Daten: ") + QString::number(m_lZeilen));
    if (m_lZeilen > m_view.progressMax())
        m_lZeilen = 1;
    m_view.setProgressValue(int(m_lZeilen));
    if (TextZeile != QLatin1String("nix"))
        downloads().colZeilen.append(TextZeile);
}

void ForeignDownload::Fehler(qint16 Number, const QString& Description)
{
    if (m_outcome != Outcome::Running)
        return;
    m_outcome = Outcome::Failed;
    m_view.critical(connectionFailureText(Number, Description));
    if (m_ebay)
        m_ebay->AbortDownload();
    finish(Outcome::Failed);
}

void ForeignDownload::cmdabort_Click()
{
    VELMORA_PROC("frmLade2", "Private Sub cmdabort_Click()");
    if (m_outcome != Outcome::Running) {
        m_view.closeDialog();
        return;
    }
    m_outcome = Outcome::Cancelled;
    if (m_ebay)
        m_ebay->AbortDownload();
    finish(Outcome::Cancelled);
}

void ForeignDownload::finish(Outcome outcome)
{
    m_outcome = outcome;
    release();
    m_view.closeDialog();
}

void ForeignDownload::release()
{
    if (!m_ebay)
        return;
    m_ebay->disconnect(this);
    m_ebay->deleteLater();
    m_ebay = nullptr;
}

} // namespace velmora::rating
