#pragma once

#include "marketplace-access/Kategorien.h"
#include "marketplace-access/clsEbay.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

namespace velmora::itemload {

// What an item page tells, as the access object's Auktionsdaten event hands it over.
struct ItemPage
{
    QString ArtikelBezeichnung;
    QString Preis;
    QString restzeit;
    qint32 Gebote = 0;
    QString Verkaeufer;
    qint32 lBewertungVerk = 0;
    QString Hoechstbieter;
    qint32 lBewertungKaeu = 0;
    QString Produktbild;
    QString sofortkaufen;
    QString verfuegbar;
    quellin::Kategorien Kategorien;
    bool beendet = false;
};

// Reads the end of an item; an end that is no date would store a made-up one,
// so false comes back with the message that refuses the item.
bool readEnd(const QString& Artikelnummer, const QString& restzeit, QDateTime& end,
             QString& refusal);

QString dashesIfEmpty(const QString& v);

// What the user reads when the item page came but was too long to be read.
QString unreadablePageText();

// Fills a program's auction record from an item page. An item the page calls
// ended gets no end after now; one whose end has passed is ended.
template <class Record>
bool fillAuction(Record& a, const QString& Artikelnummer, const ItemPage& p, QString& refusal)
{
    QDateTime end;
    if (!readEnd(Artikelnummer, p.restzeit, end, refusal))
        return false;
    a.setsArtikelnummer(Artikelnummer);
    a.setsPreis(p.Preis);
    a.setlGebote(p.Gebote);
    a.setbBeendet(p.beendet);
    QString title = p.ArtikelBezeichnung;
    title.remove(QLatin1Char('\''));
    a.setsBezeichnung(p.ArtikelBezeichnung.isEmpty() ? QStringLiteral("---") : title);
    a.setdEndet(end);
    a.setsverkauf(p.Verkaeufer);
    a.setlBewertungV(p.lBewertungVerk);
    a.setsHöchstbieter(dashesIfEmpty(p.Hoechstbieter));
    a.setlBewertungK(p.lBewertungKaeu);
    a.setsBild(dashesIfEmpty(p.Produktbild));
    a.setsSofortkaufen(dashesIfEmpty(p.sofortkaufen));
    a.setsMenge(dashesIfEmpty(p.verfuegbar));
    a.setlCat0(p.Kategorien[0]);
    a.setlCat1(p.Kategorien[1]);
    a.setlCat2(p.Kategorien[2]);
    a.setlCat3(p.Kategorien[3]);
    a.setlCat4(p.Kategorien[4]);
    const QDateTime now = Clock::instance().now();
    if (p.beendet && a.dEndet() > now)
        a.setdEndet(now);
    if (a.dEndet() < now)
        a.setbBeendet(true);
    a.setdLetzteAktu(now);
    return true;
}

// The hidden loading form's common part: one item page at a time through an
// access object of its own. The program stores what comes and shows the end.
class SingleItemLoad : public QObject
{
    Q_OBJECT
public:
    ~SingleItemLoad() override;

    bool loading() const { return m_client != nullptr; }

    // The page's data, as the access object's event brings it.
    void clsQuellinBewertungen_Auktionsdaten(const QString& ArtikelBezeichnung,
                                             const QString& Preis, const QString& restzeit,
                                             qint32 Gebote, const QString& Verkaeufer,
                                             qint32 lBewertungVerk, const QString& Hoechstbieter,
                                             qint32 lBewertungKaeu, const QString& Produktbild,
                                             const QString& sofortkaufen, const QString& verfuegbar,
                                             const quellin::Kategorien& Kategorien, bool beendet);
    virtual void clsQuellinBewertungen_Finished(bool cAbort) = 0;
    virtual void clsQuellinBewertungen_bytesloaded(qint32 bytes);

signals:
    // A load has ended (after Finished), for the caller's bookkeeping.
    void finished();

protected:
    explicit SingleItemLoad(QObject* parent);

    // Starts a request; a running one is replaced and its events no longer arrive.
    void request(const QString& Artikelnummer, bool Aktualisierung);
    void abortDownload();
    void release();
    // Drops the access object and says the load has ended.
    void done();
    const QString& Artikelnummer() const { return m_sArtikelnummer; }

    virtual void auctionLoaded(const ItemPage& page) = 0;
    // A request that fails on its way (connection, time-out, a reply too long
    // to read) ends in Fehler alone, no Finished follows: the access object is
    // let go before this runs, and the program shows the end and the message.
    virtual void loadFailed(const QString& message) = 0;

private:
    QPointer<quellin::clsEbay> m_client;
    QString m_sArtikelnummer;
};

} // namespace velmora::itemload
