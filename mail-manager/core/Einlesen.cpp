/*
 * Reads a pasted eBay mail into a sale record and a party record, mirrors them in text boxes and
 * stores them. cmdEinlesen clears the old state, normalizes the line breaks, classifies the mail
 * and runs the field rules of that kind; the show methods then pass the records through setBox,
 * which writes the trimmed texts back into them. The frame caption is shared state: it decides
 * whether party edits and cmdUebernehmen work on the supplier or the customer. cmdUebernehmen
 * stores party, group and sale as one unit, so it has to follow a successful read.
 */
#include "mail-manager/core/Einlesen.h"

#include "mail-manager/core/Auktionen.h"
#include "mail-manager/core/Kunden.h"
#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"

#include "common/basic/Trim.h"
#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::postelo {

namespace {

const QString kFrameDefault = QStringLiteral("Käufer- / Verkäuferdaten");
// More than a label: setBox and cmdUebernehmen compare m_caption with this text to choose between
// supplier and customer.
const QString kFramePurchase = QStringLiteral("Verkäuferdaten");

// The fields of the boxes, in the order of boxNames(): the sale's, then the party's.
constexpr QString tAuktion::*kSaleFields[] = {
    &tAuktion::AuktionsNr,   &tAuktion::Titel,     &tAuktion::Preis,        &tAuktion::Menge,
    &tAuktion::Betrag,       &tAuktion::EndeDatum, &tAuktion::Mitteilungen, &tAuktion::Hinweise,
    &tAuktion::Versandinfos, &tAuktion::Bezahlung};
// Indexed by box number minus Name, so the order must follow the Box enum: EmailAdresse is 14 and
// Name is 10, which gives entry 4, Email.
constexpr QString tKunde::*kPartyFields[] = {&tKunde::Name, &tKunde::Strasse, &tKunde::Ort,
                                             &tKunde::Land, &tKunde::Email,   &tKunde::ebayName};

bool has(const QString& text, QStringView phrase)
{
    return findText(text, phrase) >= 0;
}

bool hasPurchasePhrase(const QString& text)
{
    return has(text, u"Sie haben am") || has(text, u"Kontaktinformationen des Verkaeufers:") ||
           has(text, u"Kontaktinformationen des Verkäufers:");
}

bool oneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// The place of the first CR or LF at or behind i, n when there is none.
qsizetype nextBreak(const char16_t* t, qsizetype i, qsizetype n)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    // Only full blocks of eight units are loaded, so nothing behind n is read; the plain loop
    // below takes the rest.
    for (; i + 8 <= n; i += 8) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        // The mask holds two bits for each 16-bit unit, hence the division by two: a break at unit
        // 3 sets bits 6 and 7, and 6 / 2 is 3 again.
        const unsigned hits = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(c, cr), _mm_cmpeq_epi16(c, lf))));
        if (hits)
            return i + std::countr_zero(hits) / 2;
    }
#endif
    for (; i < n; ++i)
        if (t[i] == u'\r' || t[i] == u'\n')
            return i;
    return n;
}

// True when every CR is followed by an LF and every LF follows a CR.
bool breaksArePairs(const char16_t* t, qsizetype n)
{
    qsizetype i = 0;
    unsigned crBefore = 0; // the unit in front of the block is a CR
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + 8));
        // Packing narrows each 16-bit match to one byte, so sixteen units give a mask of sixteen
        // bits, one for each unit.
        const unsigned crs =
            unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(a, cr), _mm_cmpeq_epi16(b, cr))));
        const unsigned lfs =
            unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(a, lf), _mm_cmpeq_epi16(b, lf))));
        // The LFs stand exactly one place behind the CRs.
        if (lfs != (((crs << 1) | crBefore) & 0xFFFFu))
            return false;
        // A CR in the last unit of a block demands an LF in the first unit of the next one, so bit
        // 15 is carried over as 0 or 1.
        crBefore = crs >> 15;
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = t[i];
        // Fails both for an LF without a CR in front and for a CR followed by something else.
        if (crBefore != (c == u'\n'))
            return false;
        crBefore = c == u'\r';
    }
    // A CR as the very last unit has no LF behind it and makes the text fail.
    return !crBefore;
}

// The text between the first pair of markers, else between the second.
QString partyBlock(const QString& mail, const std::array<QString, 4>& markers)
{
    // The markers come as two start and end pairs; the second pair is tried only when the first
    // yields an empty text.
    const QString first = funGetData(mail, markers[0], markers[1]);
    return first.isEmpty() ? funGetData(mail, markers[2], markers[3]) : first;
}

} // namespace

QString normalizeLineBreaks(const QString& text)
{
    const qsizetype n = text.size();
    const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
    // Most mails come with CR LF already: then the text is kept as it is.
    if (breaksArePairs(t, n))
        return text;
    // The check above failed, so there is at least one break and at lies below n.
    const qsizetype at = nextBreak(t, 0, n);

    // One pass from the first break on; room for a CR in front of every eighth
    // unit, more when the lines are shorter.
    QString out;
    // An estimate only; the loop tests the room before each copy and enlarges the buffer when
    // needed.
    out.resize(n + n / 8 + 16);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    std::memcpy(o, t, std::size_t(at) * sizeof(char16_t));
    qsizetype written = at;
    qsizetype from = at;
    while (from < n) {
        const qsizetype stop = nextBreak(t, from, n);
        const qsizetype run = stop - from;
        // The run, and a CR LF behind it.
        if (written + run + 2 > out.size()) {
            // Doubling keeps the number of reallocations low, and the second term makes sure that
            // this run and its CR LF fit.
            out.resize(std::max(2 * out.size(), written + run + 2 + n / 8));
            // resize may move the buffer, so the write pointer has to be fetched again.
            o = reinterpret_cast<char16_t*>(out.data());
        }
        std::memcpy(o + written, t + from, std::size_t(run) * sizeof(char16_t));
        written += run;
        // The last run ends with the text and not at a break, so it gets no CR LF.
        if (stop == n)
            break;
        o[written++] = u'\r';
        o[written++] = u'\n';
        // CR LF counts as one break, while LF or a lone CR stands for itself: "a\rb\n\nc" becomes
        // "a\r\nb\r\n\r\nc".
        from = stop + ((t[stop] == u'\r' && stop + 1 < n && t[stop + 1] == u'\n') ? 2 : 1);
    }
    out.truncate(written);
    return out;
}

const QStringList& Einlesen::boxNames()
{
    // The position of a name is its Box value. A new box needs its place here, in the enum, in
    // kBoxes and in the field table of its half.
    static const QStringList names = {
        QStringLiteral("txtArtikelNr"), QStringLiteral("txtTitel"),     QStringLiteral("txtPreis"),
        QStringLiteral("txtMenge"),     QStringLiteral("txtBetrag"),    QStringLiteral("txtEndeDatum"),
        QStringLiteral("txtMitteilung"), QStringLiteral("txtHinweise"), QStringLiteral("txtVersandinfos"),
        QStringLiteral("txtBezahlung"), QStringLiteral("txtName"),      QStringLiteral("txtStrasse"),
        QStringLiteral("txtOrt"),       QStringLiteral("txtLand"),      QStringLiteral("txtEmailAdresse"),
        QStringLiteral("txtebayName")};
    return names;
}

Einlesen::Einlesen()
    : m_caption(kFrameDefault)
{
}

int Einlesen::boxIndex(const QString& name)
{
    const QStringList& names = boxNames();
    for (int i = 0; i < kBoxes; ++i)
        if (names.at(i) == name)
            return i;
    // The callers take -1 as a name outside the sixteen boxes and use m_otherBoxes instead.
    return -1;
}

QString Einlesen::box(const QString& name) const
{
    const int i = boxIndex(name);
    return i >= 0 ? m_boxes[i] : m_otherBoxes.value(name);
}

void Einlesen::setBox(const QString& name, const QString& text)
{
    const int i = boxIndex(name);
    if (i >= 0)
        setBox(Box(i), text);
    else
        m_otherBoxes[name] = text;
}

void Einlesen::setBox(Box b, const QString& text)
{
    // The box keeps the text as entered; only the record gets the trimmed form.
    m_boxes[b] = text;
    const QString v = basic::Trim(text);
    // The boxes in front of Name belong to the sale, those from Name on to the party.
    if (b < Name) {
        m_auktion.*kSaleFields[b] = v;
        return;
    }
    // While a purchase is shown the party boxes correct the supplier, who is stored.
    tKunde& p = m_caption == kFramePurchase ? m_lieferant : m_kunde;
    p.*kPartyFields[b - Name] = v;
}

void Einlesen::cmdLoeschen()
{
    // m_caption and m_otherBoxes are left alone; the caption changes with the next party shown.
    m_mail.clear();
    for (QString& b : m_boxes)
        b.clear();
    m_kunde = tKunde();
    m_lieferant = tKunde();
    m_auktion = tAuktion();
    m_takeOver = false;
}

Einlesen::Kind Einlesen::classify(const QString& mail)
{
    // A purchase phrase found as it stands needs no copy without line breaks.
    if (hasPurchasePhrase(mail))
        return Kind::Kauf;
    // Mails wrap their phrases, so the breaks are dropped without a blank in their place: "Sie
    // haben " and "am" on two lines join to "Sie haben am". The copy can only get shorter, so the
    // size of the mail is enough.
    QString flat(mail.size(), Qt::Uninitialized);
    QChar* o = flat.data();
    for (const QChar c : mail)
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            *o++ = c;
    flat.truncate(o - flat.constData());
    if (hasPurchasePhrase(flat))
        return Kind::Kauf;
    // The order of the tests decides when a mail holds phrases of several kinds: purchase comes
    // first, then sale, and "Sofort-Kaufen" counts only when neither was found.
    if (has(flat, u"Kontaktinformationen des Kaeufers:") ||
        has(flat, u"Kontaktinformationen des Käufers:") ||
        (has(flat, u"den folgenden Artikel über eBay") && has(flat, u"hat am")))
        return Kind::Verkauf;
    if (has(flat, u"Sofort-Kaufen"))
        return Kind::Sofortkauf;
    return Kind::None;
}

Einlesen::Kind Einlesen::cmdEinlesen(const QString& clipboardText)
{
    // Must come before the rules run, because apply leaves a field alone that already holds text;
    // values of the last mail would otherwise survive.
    cmdLoeschen();
    if (clipboardText.isEmpty()) {
        prompter().message(Prompter::Icon::None, programName(),
                           QStringLiteral("Kein Text in der Zwischenablage vorhanden.\r"
                                          "Kopieren Sie erst den Inhalt der ebay-Email in die "
                                          "Zwischenablage."));
        return Kind::None;
    }
    m_mail = normalizeLineBreaks(clipboardText);
    m_auktion.EmailText = m_mail;
    const Kind kind = classify(m_mail);
    switch (kind) {
    case Kind::Kauf:
        subKauf();
        return kind;
    case Kind::Verkauf:
        subVerkauf();
        return kind;
    case Kind::Sofortkauf:
        // On failure subSofortkaufen has already told the user why and cleared the records, so no
        // second message follows.
        return subSofortkaufen() ? kind : Kind::None;
    case Kind::None:
        break;
    }
    prompter().message(Prompter::Icon::None, programName(),
                       QStringLiteral("Die Zwischenablage enthält keine ebay Email"));
    return Kind::None;
}

QString* Einlesen::partyField(tKunde& k, const QString& name)
{
    if (name == QLatin1String("ebayName"))
        return &k.ebayName;
    if (name == QLatin1String("Email"))
        return &k.Email;
    if (name == QLatin1String("Name"))
        return &k.Name;
    if (name == QLatin1String("Strasse"))
        return &k.Strasse;
    if (name == QLatin1String("Ort"))
        return &k.Ort;
    if (name == QLatin1String("Land"))
        return &k.Land;
    // An unknown field name gives null, which apply skips.
    return nullptr;
}

QString* Einlesen::target(Kind kind, const tFeld& rule)
{
    const QString& t = rule.sTabelle;
    const QString& f = rule.sFeld;
    tAuktion& a = m_auktion;
    if (t == QLatin1String("Auktionen")) {
        if (f == QLatin1String("ArtikelNr"))
            return &a.AuktionsNr;
        static const std::initializer_list<const char*> common = {
            "Titel", "Preis", "Menge", "Betrag", "EndeDatum", "Bezahlung"};
        // Which sale fields a rule may fill depends on the kind: notes and shipping information
        // only for Sofortkauf, shipping costs and insurance only for the other two. A rule outside
        // its list has no effect.
        const bool allowed =
            oneOf(f, common) ||
            (kind == Kind::Sofortkauf ? oneOf(f, {"Mitteilung", "Hinweise", "Versandinfos"})
                                      : oneOf(f, {"Versandkosten", "Versandversicherung"}));
        if (!allowed)
            return nullptr;
        if (f == QLatin1String("Titel")) return &a.Titel;
        if (f == QLatin1String("Preis")) return &a.Preis;
        if (f == QLatin1String("Menge")) return &a.Menge;
        if (f == QLatin1String("Betrag")) return &a.Betrag;
        if (f == QLatin1String("EndeDatum")) return &a.EndeDatum;
        if (f == QLatin1String("Bezahlung")) return &a.Bezahlung;
        if (f == QLatin1String("Mitteilung")) return &a.Mitteilungen;
        if (f == QLatin1String("Hinweise")) return &a.Hinweise;
        if (f == QLatin1String("Versandinfos")) return &a.Versandinfos;
        if (f == QLatin1String("Versandkosten")) return &a.Versandkosten;
        if (f == QLatin1String("Versandversicherung")) return &a.Versandversicherung;
        return nullptr;
    }
    // In a Sofortkauf mail the party tables give only member name and e-mail; the postal address
    // comes from the "xxx" rules in subSofortkaufen.
    const bool sofort = kind == Kind::Sofortkauf;
    if (sofort && !oneOf(f, {"ebayName", "Email"}))
        return nullptr;
    // A purchase fills no customer and a sale no supplier, while Sofortkauf may fill both, as the
    // user's side is not yet known.
    if (t == QLatin1String("Kunden") && kind != Kind::Kauf)
        return partyField(m_kunde, f);
    if (t == QLatin1String("Lieferanten") && kind != Kind::Verkauf)
        return partyField(m_lieferant, f);
    return nullptr;
}

void Einlesen::apply(const tFeld& rule, QString* field, const QString& text)
{
    // The first rule that finds a text wins. One that finds nothing leaves the field empty, so a
    // later rule for the same field gets its turn.
    if (!field || !field->isEmpty())
        return;
    QString value = funGetData(text, rule.sKey, rule.sEnde);
    // Amounts are kept without the currency; a blank left by "EUR 12,50" goes when setBox trims
    // the price.
    if (rule.sFeld == QLatin1String("Preis") || rule.sFeld == QLatin1String("Betrag") ||
        rule.sFeld == QLatin1String("Versandkosten"))
        value.remove(QStringLiteral("EUR"), Qt::CaseSensitive);
    *field = value;
}

void Einlesen::applyAll(Kind kind, const std::optional<QList<tFeld>>& table)
{
    // A const list: walking it makes no copy of the shared table.
    const QList<tFeld> rules = table.value_or(QList<tFeld>());
    for (const tFeld& r : rules)
        apply(r, target(kind, r), m_mail);
}

void Einlesen::subKauf()
{
    applyAll(Kind::Kauf, felder().FelderKauf);
    subShowLieferant();
    subShowAuktion();
}

void Einlesen::subVerkauf()
{
    applyAll(Kind::Verkauf, felder().FelderVerkauf);
    subShowKunde();
    subShowAuktion();
}

bool Einlesen::subSofortkaufen()
{
    const FieldDefinitions& d = felder();
    // The address blocks are cut out beforehand, so that the rules for name and street search
    // within one party's lines and cannot hit the other's.
    const QString seller = partyBlock(m_mail, d.sVerkaeuferdaten);
    const QString buyer = partyBlock(m_mail, d.sKaeuferdaten);
    const QString& user = settings().Username;
    const QList<tFeld> rules = d.FelderSofortkauf.value_or(QList<tFeld>());
    for (const tFeld& r : rules) {
        // "xxx" marks an address field of whichever party is not the user. The choice rests on the
        // member names read so far, so the rules for ebayName must stand in front of these in the
        // table.
        if (r.sTabelle != QLatin1String("xxx")) {
            apply(r, target(Kind::Sofortkauf, r), m_mail);
            continue;
        }
        if (!oneOf(r.sFeld, {"Name", "Strasse", "Ort", "Land"}))
            continue;
        // If the seller is not the user, the buyer has to be, and the seller's address is wanted;
        // if the seller is the user, the buyer's address is read.
        if (m_lieferant.ebayName != user) {
            if (m_kunde.ebayName != user) {
                prompter().message(Prompter::Icon::None, programName(),
                                   QStringLiteral("Verkäufer- und Käufer-Name aus der Email "
                                                  "stimmen nicht mit dem eingestellten ebay-Namen "
                                                  "überein!\rDie Email kann nicht verarbeitet werden."));
                cmdLoeschen();
                return false;
            }
            apply(r, partyField(m_lieferant, r.sFeld), seller);
        } else {
            apply(r, partyField(m_kunde, r.sFeld), buyer);
        }
    }
    // Decided again after the loop, since a table without "xxx" rules never reaches the check
    // above. A user who bought sees the supplier, a user who sold sees the customer.
    if (m_kunde.ebayName == user) {
        subShowLieferant();
        subShowAuktion();
        return true;
    }
    if (m_lieferant.ebayName == user) {
        subShowKunde();
        subShowAuktion();
        return true;
    }
    prompter().message(Prompter::Icon::None, programName(),
                       QStringLiteral("Es ist kein Verkäufer-/Käufer-Name in der Email enthalten!\r"
                                      "Die Email kann nicht verarbeitet werden."));
    cmdLoeschen();
    return false;
}

void Einlesen::subShowLieferant()
{
    showParty(kFramePurchase, m_lieferant);
}

void Einlesen::subShowKunde()
{
    // A sale shown after a purchase is a sale again.
    showParty(kFrameDefault, m_kunde);
}

void Einlesen::showParty(const QString& caption, const tKunde& party)
{
    // The caption picks the record the boxes write into; a copy, as that may be party.
    m_caption = caption;
    const tKunde k = party;
    for (const Box b : {Name, ebayName, EmailAdresse, Strasse, Ort, Land})
        setBox(b, k.*kPartyFields[b - Name]);
}

void Einlesen::subShowAuktion()
{
    // A mail without an end date gets today's date, which askGroup later hands to
    // checkkundeStatus.
    if (m_auktion.EndeDatum.isEmpty())
        m_auktion.EndeDatum = Clock::instance().now().toString(QStringLiteral("dd.MM.yyyy"));
    // A copy, because setBox writes into m_auktion while the values are being read.
    const tAuktion a = m_auktion;
    for (int b = ArtikelNr; b <= Versandinfos; ++b)
        setBox(Box(b), a.*kSaleFields[b]);
    // Costs and insurance have no box of their own and are joined to the shipping information: an
    // empty box with costs "4,00" and insurance "2,50" reads "EUR 4,00 Versandversicherung: 2,50".
    // The second setBox puts this text into the record as well.
    QString shipping = m_boxes[Versandinfos] + QStringLiteral("EUR ") + a.Versandkosten;
    if (!a.Versandversicherung.isEmpty())
        shipping += QStringLiteral(" Versandversicherung: ") + a.Versandversicherung;
    setBox(Versandinfos, shipping);
    setBox(Bezahlung, a.Bezahlung);
    // Without an item number the sale cannot be taken over.
    m_takeOver = !m_auktion.AuktionsNr.isEmpty();
}

bool Einlesen::askGroup(const QString& ebayName, const QString& question)
{
    // The user is asked only when checkkundeStatus reports true for this member and date;
    // otherwise the answer counts as no.
    return checkkundeStatus(ebayName, m_auktion.EndeDatum) &&
           prompter().askYesNo(Prompter::Icon::Question, programName(), question);
}

bool Einlesen::cmdUebernehmen()
{
    const bool purchase = m_caption == kFramePurchase;
    // This check applies to purchases alone and comes before the question, so a rejected sale ends
    // here with nothing stored.
    if (purchase && !checkAuktionnew(m_auktion))
        return false;
    tKunde& party = purchase ? m_lieferant : m_kunde;
    // Read at this point so that corrections made in the boxes reach the sale too.
    m_auktion.ebayName = party.ebayName;
    // Asked before the store begins: no write lock waits for the user's answer.
    const bool group = askGroup(party.ebayName,
                                purchase ? QStringLiteral("Es wurden noch Auktionen gefunden die von dem gleichen "
                                                          "ebayuser sind und noch nicht bezahlt worden sind. Sollen "
                                                          "die Auktionen gruppiert werden?")
                                         : QStringLiteral("Es wurden noch Auktionen gefunden die von dem gleichen "
                                                          "ebayuser sind und noch nicht bezahlt worden sind.. Sollen "
                                                          "die Auktionen gruppiert werden?"));
    // The party never stays without the sale that brought it in, nor the group
    // without either: a step that fails undoes the whole store.
    const QString groupBefore = m_auktion.GruppenID;
    // The order counts: the party is saved first, then its number is looked up, and the sale comes
    // last because it needs that number and the group. A step that returns false ends the block at
    // once.
    const bool done = storeTogether([&] {
        const bool stored = purchase ? funSaveLieferant(party, m_auktion.AuktionsNr)
                                     : funSaveKunde(party, m_auktion.AuktionsNr);
        if (!stored)
            return false;
        // A party already on file keeps its number, which its save does not hand back.
        QString nr = party.KundenNr;
        // One lookup serves two needs: its result is the group number when the user agreed to
        // group, and the customer number when the party has none.
        if (group || nr.isEmpty()) {
            const std::optional<QString> onFile = LoadMaxGruppenID(party.ebayName);
            // No value means that the lookup failed, whereas an empty value means a row without a
            // number, which is raised as an error below.
            if (!onFile)
                return false;
            // A party row without a number would store the sale without its
            // customer, or take every open sale of the member out of its group.
            if (onFile->isEmpty())
                throw errors::Error(94, QStringLiteral("Unzulässige Verwendung von Null"));
            if (group) {
                // Set before the sale is saved, so that the new sale joins the group given to the
                // member's other sales.
                m_auktion.GruppenID = *onFile;
                if (!saveGruppenID(m_auktion.GruppenID, party.ebayName))
                    return false;
            }
            if (nr.isEmpty())
                nr = *onFile;
        }
        return funSaveAuktionnew(m_auktion, nr);
    });
    // Undone, the group is no longer there: a second try asks afresh.
    if (!done)
        m_auktion.GruppenID = groupBefore;
    return done;
}

} // namespace velmora::postelo
