/*
 * Stands in for a parser's event receiver in tests, so that what a parser reports can be compared
 * as plain text. Event overrides format their arguments as strings and hand them to one private
 * helper, which appends a line to a shared list; the two item events also store a struct with
 * typed values. Yields and socket closes are only counted and leave no line. Two free functions
 * turn Windows-1252 bytes, from a fixture file or from memory, into the text a parser takes.
 */
#pragma once

#include "marketplace-access/parsers/ParserSink.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <functional>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it stays in the global namespace
// beside QString.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace velmora::quellin::test {

// The members stand in the parameter order of Auktionsdaten, which fills the struct by position;
// swapping two QString members would still compile but mix up their values.
struct ItemEvent
{
    QString ArtikelBezeichnung, Preis, restzeit;
    qint32 Gebote = 0;
    QString Verkaeufer;
    qint32 lBewertungVerk = 0;
    QString Hoechstbieter;
    qint32 lBewertungKaeu = 0;
    QString Produktbild, sofortkaufen, verfuegbar;
    Kategorien kategorien{};
    bool beendet = false;
};

// Records every event as one line "Name(arg|arg|...)" in the order raised,
// and the item events' values field by field.
class RecordingSink : public ParserSink
{
public:
    QStringList events;
    QList<ItemEvent> items;
    int yields = 0;
    int closes = 0;
    bool abortFlag = false;
    // Runs at every yield, like a caller's handler running among pending events.
    std::function<void()> onYield;

    void BewertungenText(const QString& t) override { add(QStringLiteral("BewertungenText"), {t}); }
    void AnzahlseitenBewertungen(qint32 n, qint32 s) override
    {
        add(QStringLiteral("AnzahlseitenBewertungen"), {QString::number(n), QString::number(s)});
    }
    void UebersichtBewertung(const QStringList& c) override
    {
        add(QStringLiteral("UebersichtBewertung"), c);
    }
    void Fehler(int n, const QString& d) override
    {
        add(QStringLiteral("Fehler"), {QString::number(n), d});
    }
    void bieter(const QString& b) override { add(QStringLiteral("bieter"), {b}); }
    void EbayTime(const QString& t, qint32 d) override
    {
        add(QStringLiteral("EbayTime"), {t, QString::number(d)});
    }
    void MorbekuWant(const QString& b, const QString& a) override
    {
        add(QStringLiteral("MorbekuWant"), {b, a});
    }
    void SellerWant(const QString& a) override { add(QStringLiteral("SellerWant"), {a}); }
    void Auktionsdaten(const QString& t, const QString& p, const QString& r, qint32 g,
                       const QString& v, qint32 bv, const QString& h, qint32 bk,
                       const QString& bild, const QString& sofort, const QString& verf,
                       const Kategorien& k, bool beendet) override
    {
        items.append({t, p, r, g, v, bv, h, bk, bild, sofort, verf, k, beendet});
        add(QStringLiteral("Auktionsdaten"), {t});
    }
    void AktuelleAuktionsdaten(const QString& p, qint32 g, const QString& h, qint32 bk,
                               const QString& sofort, const QString& verf, bool beendet) override
    {
        // Values this shorter event does not carry, such as the title and seller, keep their
        // defaults: empty or 0.
        ItemEvent e;
        e.Preis = p;
        e.Gebote = g;
        e.Hoechstbieter = h;
        e.lBewertungKaeu = bk;
        e.sofortkaufen = sofort;
        e.verfuegbar = verf;
        e.beendet = beendet;
        items.append(e);
        add(QStringLiteral("AktuelleAuktionsdaten"), {p});
    }
    void yieldEvents() override
    {
        // Counted before the handler runs, so the handler sees its own yield included. In
        // ReadEbayTime it also finds the EbayTime line already recorded, but bgeladen not yet set
        // by that call.
        ++yields;
        if (onYield)
            onYield();
    }
    bool aborted() const override { return abortFlag; }
    void closeSocket() override { ++closes; }

    // Events whose line starts with `name`.
    QStringList named(const QString& name) const
    {
        QStringList out;
        for (const QString& e : events)
            if (e.startsWith(name + u'('))
                out << e;
        return out;
    }

private:
    void add(const QString& name, const QStringList& args)
    {
        // Empty arguments keep their place: Fehler with 5 and an empty text gives "Fehler(5|)".
        events << name + u'(' + args.join(u'|') + u')';
    }
};

// A fixture page as the transport hands it over: the raw reply decoded from
// Windows-1252.
inline QString fixture(const QString& name)
{
    // The macro must expand to a string literal, since it is joined with "/" at compile time.
    QFile f(QStringLiteral(VELMORA_PARSER_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing fixture %1>").arg(name);
    QStringDecoder decode("windows-1252");
    return decode(f.readAll());
}

inline QString win1252(const QByteArray& bytes)
{
    QStringDecoder decode("windows-1252");
    return decode(bytes);
}

} // namespace velmora::quellin::test
