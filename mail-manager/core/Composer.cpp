/*
 * Turns sale data and settings into the subject, body and mailto address of a mail. groupTexts
 * folds a list of sales into finished strings; fillBody and fillSubject then replace placeholders
 * in a template, taking those strings when the group pointer is set and the single sale's fields
 * when it is null. Amounts travel as German text and are parsed again for each addition. Account
 * data, links and the user name are read from the shared settings() at each call.
 */
#include "mail-manager/core/Composer.h"

#include "mail-manager/core/Mime.h"
#include "mail-manager/core/Settings.h"

#include <QLocale>

namespace velmora::postelo {

QString formatAmount(double value)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(value, 'f', 2);
}

GroupTexts groupTexts(const QList<GroupEntry>& sales, const QString& sVersand)
{
    GroupTexts g;
    g.sPreis = QStringLiteral("0");
    g.sEndbetrag = QStringLiteral("0");
    for (const GroupEntry& e : sales) {
        g.sArtikelGroupText += e.value(0) + QStringLiteral(" - ") + e.value(1) + QStringLiteral(" vom ") +
                               e.value(2) + QStringLiteral("\r\n");
        const QString date = e.value(2) + QStringLiteral(", ");
        if (!g.sAngebotsendegruppiert.contains(date))
            g.sAngebotsendegruppiert += date;
        g.sBetreffgrouptext += e.value(0) + QStringLiteral(" - ");
        // Both sums are kept as text: each pass parses the last result, adds, and rounds to two
        // decimals. Entries of 1.50 x 2 and 2.00 x 1 give sPreis "3,50", which ignores quantities,
        // and sEndbetrag "5,00".
        const double price = funCDbl(e.value(3).trimmed());
        g.sPreis = formatAmount(funCDbl(g.sPreis) + price);
        g.sEndbetrag = formatAmount(funCDbl(g.sEndbetrag) + price * funCDbl(e.value(4)));
    }
    // Shipping is added after the loop, so it counts once for the whole group.
    g.sEndbetrag = formatAmount(funCDbl(g.sEndbetrag) + funCDbl(sVersand.trimmed()));
    // The last ", " gives way to a single blank: "01.02.2005, 03.02.2005, " ends as "01.02.2005,
    // 03.02.2005 ".
    if (g.sAngebotsendegruppiert.size() >= 2)
        g.sAngebotsendegruppiert = g.sAngebotsendegruppiert.chopped(2) + QLatin1Char(' ');
    if (g.sBetreffgrouptext.size() >= 3)
        g.sBetreffgrouptext.chop(3);
    return g;
}

QString fillBody(QString t, const MailFields& f, const GroupTexts* g)
{
    const Settings& s = settings();
    auto put = [&t](const char* key, const QString& value) {
        t.replace(QString::fromUtf8(key), value, Qt::CaseSensitive);
    };
    put("[#ebaynameto#]", f.sEbaynameto);
    put("[#Kontonummer#]", s.Standardkontonummer);
    put("[#Kontoinhaber#]", s.Standardkontoinhaber);
    put("[#BLZ#]", s.StandardBLZ);
    put("[#Bank#]", s.Standardbank);
    put("[#Preis#]", g ? g->sPreis : f.sPreis);
    put("[#Versand#]", f.sVersand);
    put("[#GQuellintbetrag#]", g ? g->sEndbetrag : f.sEndbetrag);
    put("[#StandardUser#]", s.Username);
    put("[#Angebotsende#]", f.sAngebotsende);
    put("[#DatumBezahlt#]", f.sDatumBezahlt);
    put("[#HTTPLINK1#]", s.HTTPLink1);
    put("[#HTTPLINK2#]", s.HTTPlink2);
    if (g) {
        put("[#Angebotsendegruppiert#]", g->sAngebotsendegruppiert);
        put("[#ArtikelGroupText#]", g->sArtikelGroupText);
    } else {
        put("[#Artikelnummer#]", f.sArtikelnummer);
        put("[#Bezeichnung#]", f.sBezeichnung);
    }
    // With no insured price the whole sentence is removed. The search text must match the template
    // to the letter, placeholder included; a reworded sentence stays in the mail.
    if (s.versicherterversand != QLatin1String("0.00") && !s.versicherterversand.isEmpty())
        put("[#versicherterversand#]", s.versicherterversand);
    else
        put("Falls Sie einen versicherten Versand per Postpaket wünschen, so betragen die Versandkosten "
            "[#versicherterversand#] EUR.",
            QString());
    return t;
}

QString fillSubject(QString t, const MailFields& f, const GroupTexts* g)
{
    t.replace(QStringLiteral("[#Artikelnummer#]"), g ? g->sBetreffgrouptext : f.sArtikelnummer);
    t.replace(QStringLiteral("[#Bezeichnung#]"), f.sBezeichnung);
    t.replace(QStringLiteral("[#StandardUser#]"), settings().Username);
    return t;
}

int preselectedTemplate(const QString& status)
{
    // The comparison is exact, so an empty or unknown status falls through to 0.
    if (status == QLatin1String("Bezahlt") || status == QLatin1String("Versendet"))
        return 1;
    if (status == QLatin1String("Bewertet"))
        return 3;
    if (status == QLatin1String("Abgeschlossen"))
        return 4;
    return 0;
}

QString mailFooter()
{
    return QStringLiteral("-INFO-%0D%0ADiese E-Mail wurde mit dem Quor Velmora 2005 erstellt. Weitere "
                          "Informationen erhalten Sie unter: http://www.velmora.example/");
}

QString withFooter(const QString& text)
{
    QString t = text;
    // The footer is looked for in both spellings, because a text that has been through here once
    // holds real line breaks instead of %0D%0A. A second call therefore adds nothing.
    QString asLines = mailFooter();
    asLines.replace(QStringLiteral("%0D%0A"), QStringLiteral("\r\n"));
    if (!t.contains(mailFooter()) && !t.contains(asLines))
        t += QStringLiteral("\r\n\r\n") + mailFooter();
    t.replace(QStringLiteral("%0D%0A"), QStringLiteral("\r\n"));
    return t;
}

QString handoverAddress(const MailFields& f, const QString& subject, const QString& cc, const QString& bcc,
                        const QString& body)
{
    const Settings& s = settings();
    return mailtoAddress(f.sEmail, subject, cc, bcc, s.nobody == 1 ? QString() : body, s.prozent20 == 1);
}

QString ownTemplateSubject()
{
    return QStringLiteral("ebay Auktion - [#Artikelnummer#]: [#Bezeichnung#]");
}

} // namespace velmora::postelo
