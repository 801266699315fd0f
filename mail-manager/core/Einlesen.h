#pragma once

#include "mail-manager/core/Felder.h"
#include "mail-manager/core/Records.h"

#include <QMap>
#include <QString>

#include <array>

// The notification-mail reader without its window: it classifies a pasted
// mail, fills the party and the sale by the field definitions, keeps the
// texts of the sixteen field boxes and stores what the user takes over.
namespace velmora::postelo {

class Einlesen
{
public:
    enum class Kind { None, Kauf, Verkauf, Sofortkauf };

    // The box names of the window; setting a box writes its trimmed text into
    // the field it stands for.
    static const QStringList& boxNames();

    Einlesen();

    // "Käufer- / Verkäuferdaten", or "Verkäuferdaten" while a purchase is shown.
    QString frameCaption() const { return m_caption; }
    bool canTakeOver() const { return m_takeOver; }
    QString mailText() const { return m_mail; }
    QString box(const QString& name) const;
    void setBox(const QString& name, const QString& text);

    // Reads a mail as the read button does; a null text means the clipboard
    // held no text. Returns the kind read (None when nothing is shown).
    Kind cmdEinlesen(const QString& clipboardText);
    // Stores party and sale; true when the window may close.
    bool cmdUebernehmen();
    // Empties mail, boxes and records.
    void cmdLoeschen();

    // Which kind the phrases of a mail show.
    static Kind classify(const QString& mail);

    tKunde& kunde() { return m_kunde; }
    tKunde& lieferant() { return m_lieferant; }
    tAuktion& auktion() { return m_auktion; }

private:
    // The boxes in the order of boxNames().
    enum Box {
        ArtikelNr, Titel, Preis, Menge, Betrag, EndeDatum, Mitteilung, Hinweise, Versandinfos, Bezahlung,
        Name, Strasse, Ort, Land, EmailAdresse, ebayName
    };
    static constexpr int kBoxes = 16;
    static int boxIndex(const QString& name);
    void setBox(Box b, const QString& text);

    void subKauf();
    void subVerkauf();
    bool subSofortkaufen();
    void subShowLieferant();
    void subShowKunde();
    void subShowAuktion();
    void showParty(const QString& caption, const tKunde& party);
    void applyAll(Kind kind, const std::optional<QList<tFeld>>& table);
    void apply(const tFeld& rule, QString* field, const QString& text);
    QString* target(Kind kind, const tFeld& rule);
    QString* partyField(tKunde& k, const QString& name);
    bool askGroup(const QString& ebayName, const QString& question);

    tKunde m_kunde;
    tKunde m_lieferant;
    tAuktion m_auktion;
    QString m_mail;
    QString m_caption;
    bool m_takeOver = false;
    std::array<QString, kBoxes> m_boxes;
    // Texts set under other names: kept, shown to nobody.
    QMap<QString, QString> m_otherBoxes;
};

// Line breaks of any kind (CR LF, LF, CR) as CR LF, the form the definitions count on.
QString normalizeLineBreaks(const QString& text);

} // namespace velmora::postelo
