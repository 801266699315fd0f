#pragma once

#include "mail-manager/core/Auktionen.h"

#include <QString>

// The mail to the other party of a sale: its template with the placeholders
// filled, the grouped texts of a party's sales, and the hand-over address.
namespace velmora::postelo {

// What the main window hands the mail window from the shown sale.
struct MailFields
{
    QString sStatus;
    bool bGruppiert = false;
    QString sKundennr;
    QString sArtikelnummer;
    QString sBezeichnung;
    QString sEmail;
    QString sEbaynameto;
    bool bVerkauf = false;
    QString sPreis;
    QString sVersand;
    QString sEndbetrag;
    QString sDatumBezahlt;
    QString sAngebotsende;
    QString sAuktionsID;
};

// The texts a grouped mail adds, from the party's sales in end-date order.
struct GroupTexts
{
    QString sArtikelGroupText;
    QString sAngebotsendegruppiert;
    QString sBetreffgrouptext;
    QString sPreis;     // sum of the prices
    QString sEndbetrag; // prices x quantities + shipping
};
GroupTexts groupTexts(const QList<GroupEntry>& sales, const QString& sVersand);

// "#,##0.00" in German form: "1.234,50", "0,50".
QString formatAmount(double value);

// The placeholders of a body and of a subject, for a single mail (group null) or a grouped one.
QString fillBody(QString text, const MailFields& f, const GroupTexts* group);
QString fillSubject(QString text, const MailFields& f, const GroupTexts* group);

// The template a sale's state preselects.
int preselectedTemplate(const QString& status);

// The footer every mail carries once.
QString mailFooter();
QString withFooter(const QString& text);

// The address handed to the desktop's mail program; with nobody = 1 the body
// is left out (it goes to the clipboard), with prozent20 = 1 the subject keeps
// its blanks at either end.
QString handoverAddress(const MailFields& f, const QString& subject, const QString& cc,
                        const QString& bcc, const QString& body);

// The subject of an own template.
QString ownTemplateSubject();

} // namespace velmora::postelo
