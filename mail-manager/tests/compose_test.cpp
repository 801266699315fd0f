#include "mail-manager/core/Auktionen.h"
#include "mail-manager/core/Composer.h"
#include "mail-manager/core/Einlesen.h"
#include "mail-manager/core/Kunden.h"
#include "mail-manager/core/SmtpRelay.h"
#include "mail-manager/core/PasswordStore.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/core/Vorlagen.h"
#include "mail-manager/tests/PosteloFixture.h"
#include "mail-manager/tests/SmtpPeers.h"
#include "mail-manager/ui/frmMail.h"
#include "mail-manager/ui/frmMain.h"
#include "mail-manager/ui/frmOptionen.h"

#include "common/settingsfile/Crypt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

using namespace velmora::postelo;
using namespace velmora::postelo::ui;
using velmora::postelo::test::fixture;
using velmora::postelo::test::PosteloFixture;
using velmora::postelo::test::sourceFile;

namespace {

void shot(QWidget& w, const char* name)
{
    // Pictures are saved only when POSTELO_SHOTS names a folder; a normal run writes none.
    const QByteArray dir = qgetenv("POSTELO_SHOTS");
    if (!dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

TEST(Composer, GroupTextsAndPlaceholders)
{
    const QList<GroupEntry> sales = {
        {QStringLiteral("111"), QStringLiteral("Uhr"), QStringLiteral("01.12.2026"), QStringLiteral("10,00"),
         QStringLiteral("2"), {}, {}, {}, QStringLiteral("id1")},
        {QStringLiteral("222"), QStringLiteral("Kette"), QStringLiteral("01.12.2026"), QStringLiteral(" 5,50 "),
         QStringLiteral("1"), {}, {}, {}, QStringLiteral("id2")}};
    const GroupTexts g = groupTexts(sales, QStringLiteral("4,90"));
    // The prices are added without their quantities, 10,00 + 5,50, and the blanks around " 5,50 "
    // do no harm.
    EXPECT_EQ(g.sPreis, QStringLiteral("15,50"));
    // The total does count quantities and adds the postage once: 2 x 10,00 + 1 x 5,50 + 4,90 =
    // 30,40.
    EXPECT_EQ(g.sEndbetrag, QStringLiteral("30,40"));
    // Both sales end on the same day, which is listed once, followed by a blank.
    EXPECT_EQ(g.sAngebotsendegruppiert, QStringLiteral("01.12.2026 "));
    EXPECT_EQ(g.sBetreffgrouptext, QStringLiteral("111 - 222"));
    EXPECT_EQ(g.sArtikelGroupText, QStringLiteral("111 - Uhr vom 01.12.2026\r\n222 - Kette vom 01.12.2026\r\n"));
    EXPECT_EQ(formatAmount(1234.5), QStringLiteral("1.234,50"));

    // The settings are shared by the whole process and this test has no fixture to reset them, so
    // its last line does.
    Settings& s = settings();
    s.Username = QStringLiteral("verkaeufer1");
    s.Standardbank = QStringLiteral("Sparkasse");
    MailFields f;
    f.sEbaynameto = QStringLiteral("Zoë");
    f.sArtikelnummer = QStringLiteral("555");
    f.sBezeichnung = QStringLiteral("Mühle");
    f.sPreis = QStringLiteral("20,00");
    const QString sentence = QStringLiteral("Falls Sie einen versicherten Versand per Postpaket wünschen, so "
                                            "betragen die Versandkosten [#versicherterversand#] EUR.");
    const QString tpl = QStringLiteral("[#ebaynameto#] [#Bank#] [#Preis#] [#Artikelnummer#] [#ArtikelGroupText#] ") + sentence;
    s.versicherterversand = QStringLiteral("4,50");
    // Without a group the placeholder for the group text is left standing; the insured postage is
    // filled into its sentence.
    EXPECT_EQ(fillBody(tpl, f, nullptr),
              QStringLiteral("Zoë Sparkasse 20,00 555 [#ArtikelGroupText#] Falls Sie einen versicherten Versand per "
                             "Postpaket wünschen, so betragen die Versandkosten 4,50 EUR."));
    // An insured postage of zero removes the whole sentence, and only the blank before it is left
    // at the end.
    s.versicherterversand = QStringLiteral("0.00");
    // With a group the price is the group's 15,50 instead of the field's 20,00, the list of sales
    // is filled in, and now the single article number is left standing.
    EXPECT_EQ(fillBody(tpl, f, &g), QStringLiteral("Zoë Sparkasse 15,50 [#Artikelnummer#] ") + g.sArtikelGroupText + QLatin1Char(' '));
    // The subject differs from the body here: its article number becomes the group's "111 - 222",
    // while the title still comes from the single sale.
    EXPECT_EQ(fillSubject(QStringLiteral("[#Artikelnummer#]: [#Bezeichnung#] von [#StandardUser#]"), f, &g),
              QStringLiteral("111 - 222: Mühle von verkaeufer1"));
    EXPECT_EQ(preselectedTemplate(QStringLiteral("Versendet")), 1);
    EXPECT_EQ(preselectedTemplate(QStringLiteral("Bewertung erhalten")), 0);
    const QString once = withFooter(QStringLiteral("Text"));
    // A second call must not add the footer again.
    EXPECT_EQ(withFooter(once), once);
    EXPECT_TRUE(once.contains(QStringLiteral("-INFO-\r\nDiese E-Mail")));
    settings() = Settings();
}

TEST(Composer, HandOverSubjectKeepsItsBlanksOnlyWithProzent20)
{
    MailFields f;
    f.sEmail = QStringLiteral("k@example.org");
    for (const int prozent20 : {0, 1}) {
        SCOPED_TRACE(prozent20);
        settings().prozent20 = prozent20;
        const QUrlQuery q{QUrl(handoverAddress(f, QStringLiteral(" Ihr Kauf "), {}, {}, QStringLiteral("x")))};
        // Fully decoded, so the blanks are compared as the mail program would show them, however
        // the address encodes them.
        EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                  prozent20 == 1 ? QStringLiteral(" Ihr Kauf ") : QStringLiteral("Ihr Kauf"));
    }
    settings() = Settings();
}

// Sets up what the mail form needs: the shipped templates and definitions, one stored sale and a
// filled set of mail fields. Nothing leaves the machine, as the opener only notes the address and
// answers with mailtoWorks, which a test sets to false to play a mail program that fails.
class ComposeTest : public PosteloFixture
{
protected:
    ComposeTest()
    {
        suite.writeFile(QStringLiteral("bin/Vorlagen.ini"), sourceFile(QStringLiteral("bin/Vorlagen.ini")));
        // The shipped templates lie in bin/templates but are looked for directly in bin, so they
        // are copied one level up.
        for (const QString& name : QDir(QStringLiteral(POSTELO_SOURCE_DIR "/bin/templates")).entryList({QStringLiteral("*.dat")}))
            suite.writeFile(QStringLiteral("bin/") + name, sourceFile(QStringLiteral("bin/templates/") + name));
        // Keeps the tests independent of the desktop's password store; the options test relies on
        // the password going into config.ini instead.
        setSecretServiceEnabled(false);
        useShippedDefinitions();
        Einlesen r;
        // The sale comes in by way of the program's own import: reading the mail first, then
        // taking it over. This also creates the buyer that the group test loads.
        EXPECT_EQ(r.cmdEinlesen(fixture("sofortkauf.txt")),
                  Einlesen::Kind::Sofortkauf);
        EXPECT_TRUE(r.cmdUebernehmen());
        // There is just one sale at this point, so the query needs no condition.
        id = row(QStringLiteral("SELECT AuktionsID FROM Auktionen")).value(0);
        fields.sEbaynameto = QStringLiteral("Zoë Zander");
        fields.sEmail = QStringLiteral("z@example.org");
        fields.sArtikelnummer = QStringLiteral("555000111");
        fields.sBezeichnung = QStringLiteral("Kaffeemühle Messing");
        fields.sPreis = QStringLiteral("20,00");
        fields.sVersand = QStringLiteral("4,90");
        fields.sEndbetrag = QStringLiteral("24,90");
        // The other fields are plain test values; this id is what ties the mail to the stored row.
        fields.sAuktionsID = id;
        fields.sStatus = QStringLiteral("Versendet");
        frmMail::setMailtoOpener([this](const QString& a) {
            handedOver << a;
            return mailtoWorks;
        });
    }
    ~ComposeTest() override
    {
        setSecretServiceEnabled(true);
        // The current template is process-wide, so it is cleared lest the next test start with
        // this one's file.
        sVorlagenDatei().clear();
    }
    QString state(int column)
    {
        return row(QStringLiteral("SELECT Status, Versendet FROM Auktionen WHERE AuktionsID = ?1"), {id}).value(column);
    }
    QString id;
    MailFields fields;
    QStringList handedOver;
    bool mailtoWorks = true;
};

TEST_F(ComposeTest, HandOverFillsTheTemplateAndRecordsTheStateOnlyWhenHandedOver)
{
    frmMail mail(fields);
    EXPECT_EQ(mail.Combo1()->count(), 3);
    EXPECT_EQ(mail.Combo1()->currentIndex(), 1); // "Versendet" preselects template 1
    EXPECT_TRUE(mail.rtf1()->toPlainText().startsWith(QStringLiteral("Hallo Zoë Zander,")));
    EXPECT_EQ(mail.txtsubject()->text(), QStringLiteral("Zahlung erhalten: Kaffeemühle Messing"));
    mail.txtCc()->setText(QStringLiteral("c@example.org"));
    mail.cmbStatus()->setCurrentIndex(4); // Versendet

    // The failure comes first, while the row has no state yet; after a success an empty Status
    // could no longer show that nothing was recorded.
    mailtoWorks = false;
    EXPECT_FALSE(mail.Zuvaro1_Click());
    EXPECT_EQ(state(0), QString()); // nothing went out, nothing recorded
    mailtoWorks = true;
    EXPECT_TRUE(mail.Zuvaro1_Click());
    EXPECT_EQ(state(0), QStringLiteral("Versendet"));
    // The failed attempt was noted as well, so the successful address is the second one.
    ASSERT_EQ(handedOver.size(), 2);
    const QUrlQuery q{QUrl(handedOver[1])};
    EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), mail.txtsubject()->text());
    EXPECT_EQ(q.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), QStringLiteral("c@example.org"));
    EXPECT_TRUE(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains(QStringLiteral("Zoë Zander,\r\n")));

    // nobody = 1: the body goes to the clipboard, not into the address.
    settings().nobody = 1;
    EXPECT_TRUE(mail.Zuvaro1_Click());
    EXPECT_FALSE(handedOver.last().contains(QStringLiteral("body=")));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Hallo Zoë Zander,")));
}

// Sends one mail by SMTP and checks it as the server stored it: envelope, subject, body and
// recorded state. A second send to a port without a server must leave that state alone.
TEST_F(ComposeTest, DirectSendToTheLocalServer)
{
    velmora::postelo::test::SmtpPeer peer;
    ASSERT_TRUE(peer.started());
    // Switches from handing the mail over to sending it by SMTP.
    settings().Standardversandmail = false;
    settings().SMTPServer = QStringLiteral("127.0.0.1");
    settings().SMTPPort = peer.port();
    settings().Absender = QStringLiteral("verkaeufer@example.org");
    settings().Kopie = 1;
    frmMail mail(fields);
    // Template 1 is preselected because the sale's status is "Versendet", so the first one is
    // chosen by hand.
    mail.Combo1()->setCurrentIndex(0);
    mail.cmbStatus()->setCurrentIndex(1); // Geantwortet
    mail.resize(900, 640);
    mail.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mail, 60000));
    shot(mail, "postelo-mail.png");
    EXPECT_TRUE(mail.Zuvaro1_Click());
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Email wurde erfolgreich versendet"));
    ASSERT_EQ(peer.count(), 1);
    // The sender comes first, then the recipients. The sender's address turns up a second time
    // because Kopie = 1 sends a copy back to it.
    EXPECT_EQ(peer.envelope(1).mid(0, 3), (QStringList{QStringLiteral("verkaeufer@example.org"),
                                                       QStringLiteral("z@example.org"),
                                                       QStringLiteral("verkaeufer@example.org")}));
    const velmora::postelo::test::Parsed p = velmora::postelo::test::parseWithPython(peer.message(1));
    // The blank at the start of the subject survives direct sending.
    EXPECT_EQ(p.subject, QStringLiteral(" Ihr Kauf: Kaffeemühle Messing (Artikel 555000111)"));
    // The mail should hold the editor's text, an empty line and the footer. Line ends are made
    // equal on both sides, since the editor uses a bare line feed and the footer CR LF.
    QString expected = mail.rtf1()->toPlainText() + QStringLiteral("\n\n") + withFooter(QString()).trimmed();
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(QString(p.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(), expected.trimmed());
    EXPECT_TRUE(p.body.contains(QStringLiteral("Grüßen")));
    EXPECT_EQ(state(0), QStringLiteral("Geantwortet"));

    // A server that is not there: the failure message, and no state.
    settings().SMTPPort = 1;
    // Another state than the recorded one is picked, so a wrongly stored one would show in the
    // last check.
    mail.cmbStatus()->setCurrentIndex(7);
    EXPECT_FALSE(mail.Zuvaro1_Click());
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Email konnte nicht versendet werden, Verbindungsfehler"));
    EXPECT_EQ(state(0), QStringLiteral("Geantwortet"));
}

// The send button is disabled while the mail goes out, and the focus moves
// on; once it is sent or has failed, the button has it again.
TEST_F(ComposeTest, TheSendButtonHasTheFocusAgainOnceTheMailIsOut)
{
    velmora::postelo::test::SmtpPeer peer;
    ASSERT_TRUE(peer.started());
    settings().Standardversandmail = false;
    settings().SMTPServer = QStringLiteral("127.0.0.1");
    settings().Absender = QStringLiteral("verkaeufer@example.org");
    const struct
    {
        const char* name;
        quint16 port;
        QString message;
    } cases[] = {
        {"sent", peer.port(), QStringLiteral("Email wurde erfolgreich versendet")},
        {"no server", 1, QStringLiteral("Email konnte nicht versendet werden, Verbindungsfehler")},
    };
    frmMail mail(fields);
    mail.show();
    mail.activateWindow();
    // Keyboard focus needs an active window, so the test waits for that and not just for the
    // window to appear.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mail, 60000));
    QWidget* send = mail.sendButton();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings().SMTPPort = c.port;
        // Set anew in each round, so the check at the end does not depend on where the last round
        // left the focus.
        send->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(mail.focusWidget(), send);
        const qsizetype before = prompts.texts().size();
        // The button is pressed by key, as a user would, and the whole send runs before this
        // returns; the message can be checked right away.
        QTest::keyClick(send, Qt::Key_Space);
        // Exactly one new message, so the text compared next cannot be left over from the round
        // before.
        ASSERT_EQ(prompts.texts().size(), before + 1);
        EXPECT_EQ(prompts.texts().last(), c.message);
        EXPECT_EQ(mail.focusWidget(), send);
    }
}

TEST_F(ComposeTest, RefusedAddressesAndEndlessServersGiveTheButtonBack)
{
    // Answers up to DATA, then "250 ok" every 50 ms instead of 354.
    velmora::postelo::test::HostileServer server;
    QTimer ticker;
    server.onConnect = [](QTcpSocket& client) { client.write("220 hi\r\n"); };
    server.onLine = [&](QTcpSocket& client, const QByteArray& line) {
        if (line == "DATA") {
            // The client is the context of the connection, so the ticks no longer reach for the
            // socket once it is gone.
            QObject::connect(&ticker, &QTimer::timeout, &client, [&client] { client.write("250 ok\r\n"); });
            ticker.start(50);
        } else if (!line.startsWith("QUIT")) {
            // QUIT is left unanswered on purpose; the relay must not depend on a reply to it.
            client.write("250 ok\r\n");
        }
    };
    settings().Standardversandmail = false;
    settings().SMTPServer = QStringLiteral("127.0.0.1");
    settings().SMTPPort = server.port();
    settings().Absender = QStringLiteral("verkaeufer@example.org");
    frmMail mail(fields);
    mail.cmbStatus()->setCurrentIndex(1); // Geantwortet
    struct Case
    {
        const char* name;
        QString pasted;
        QString message;
        bool reachesData;
    };
    // A line break inside the address could smuggle in a second command and must be refused before
    // anything is sent. One at the very end, as copying often brings along, is tolerated.
    const Case cases[] = {
        {"a second command in the address",
         QStringLiteral("z@example.org\r\nRCPT TO: <evil@example.net>"),
         QStringLiteral("Die Adresse des Empfängers enthält einen Zeilenumbruch.\rDie Email wurde "
                        "nicht versendet."),
         false},
        {"a server that never takes the text", QStringLiteral("z@example.org\r\n"),
         QStringLiteral("Email konnte nicht versendet werden, Verbindungsfehler"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The send limit is what ends the endless send, and it is short; should the
        // machine be too slow to reach DATA within it, the send runs again with a
        // longer one. The reply limit stays the relay's own.
        for (int limit = 1000;; limit *= 4) {
            mail.relay().setSendLimitMs(limit);
            QApplication::clipboard()->setText(c.pasted);
            mail.txtmail()->clear();
            mail.txtmail()->paste();
            // Makes sure the field has kept the line break; had pasting dropped it, the case would
            // test nothing.
            ASSERT_EQ(mail.txtmail()->text(), c.pasted);
            // Should the send not end by itself, the server falls silent a minute past the limit.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            bool silenced = false;
            QObject::connect(&watchdog, &QTimer::timeout, &ticker, [&] {
                silenced = true;
                ticker.stop();
            });
            watchdog.start(limit + 60000);
            // The server collects lines over all attempts, so only those after this mark belong to
            // the current one.
            const qsizetype seen = server.lines.size();
            const bool sent = mail.Zuvaro1_Click();
            // Stopped before the next attempt, which would otherwise get stray replies from this
            // one.
            ticker.stop();
            const QList<QByteArray> lines = server.lines.mid(seen);
            if (c.reachesData && !lines.contains("DATA") && limit < 30000)
                continue;
            EXPECT_FALSE(sent);
            EXPECT_FALSE(silenced) << "the send ended only when the server fell silent";
            EXPECT_EQ(prompts.texts().last(), c.message);
            // However the send fails, the form has to be usable again: the button enabled, the
            // wait cursor gone and no state recorded.
            EXPECT_TRUE(mail.sendButton()->isEnabled());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(state(0), QString());
            if (c.reachesData) {
                // Only the recipient taken from its pasted line break reached the server.
                EXPECT_EQ(lines.count("RCPT TO: <z@example.org>"), 1);
            }
            break;
        }
    }
    // The later send's dialogue came after anything the refused one could have sent.
    EXPECT_FALSE(server.lines.join('\n').contains("evil"));
}

TEST_F(ComposeTest, CopyBoxesAreGreyedOnlyForDirectSending)
{
    for (const bool handOver : {true, false}) {
        SCOPED_TRACE(handOver);
        settings().Standardversandmail = handOver;
        // Built after the setting is made, so each round gets a form that started out with it.
        frmMail mail(fields);
        mail.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mail, 60000));
        for (QLineEdit* e : {mail.txtCc(), mail.txtBcc()}) {
            EXPECT_EQ(e->isEnabled(), handOver);
            // The field as painted, inside its frame.
            const QColor field = e->grab().toImage().pixelColor(e->width() / 2, e->height() / 2);
            if (handOver)
                EXPECT_EQ(field, e->palette().color(QPalette::Active, QPalette::Base));
            else
                EXPECT_EQ(field, QColor(224, 224, 224));
        }
        if (!handOver)
            shot(mail, "postelo-mail-smtp.png");
    }
}

// Puts a second sale beside the imported one, both of the same buyer, and checks that one mail
// covers the two: in the price, in the list of sales and in the recorded state.
TEST_F(ComposeTest, GroupedMailCoversEverySaleOfTheParty)
{
    tKunde k;
    ASSERT_TRUE(funLoadKunde(k, QStringLiteral("kaeufer_z")));
    tAuktion second;
    second.AuktionsNr = QStringLiteral("555000222");
    second.Titel = QStringLiteral("Mörser");
    second.EndeDatum = QStringLiteral("13.12.2026 10:00:00");
    second.Preis = QStringLiteral("5,50");
    second.Menge = QStringLiteral("1");
    second.ebayName = QStringLiteral("kaeufer_z");
    // The customer number serves as the group's id; it has to be stored before the form is built,
    // since the form already holds the group texts right after construction.
    second.GruppenID = k.KundenNr;
    QString nr = k.KundenNr;
    ASSERT_TRUE(funSaveAuktionnew(second, nr));
    ASSERT_TRUE(saveGruppenID(k.KundenNr, QStringLiteral("kaeufer_z")));
    fields.bGruppiert = true;
    fields.sKundennr = k.KundenNr;
    frmMail mail(fields);
    ASSERT_TRUE(mail.group().has_value());
    // The imported sale's 20,00 plus 5,50 for the second one.
    EXPECT_EQ(mail.group()->sPreis, QStringLiteral("25,50"));
    EXPECT_EQ(mail.txtsubject()->text(), QStringLiteral("Versand Ihrer Käufe"));
    EXPECT_TRUE(mail.rtf1()->toPlainText().contains(QStringLiteral("555000222 - Mörser vom 13.12.2026 10:00:00")));
    mail.cmbStatus()->setCurrentIndex(3); // Bezahlt
    EXPECT_TRUE(mail.Zuvaro1_Click());
    // Both rows take the state, although the fields name only the imported sale's id.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Auktionen WHERE Status = 'Bezahlt'")), 2);
}

// Walks through the options as a user would, from the greyed boxes to the saved values, and then
// checks both the settings in memory and the text of config.ini.
TEST_F(ComposeTest, OptionsShowWriteAndReadBack)
{
    frmOptionen o;
    EXPECT_TRUE(o.Option1()->isChecked());
    EXPECT_FALSE(o.page1Button()->isEnabled());
    // Boxes 5, 7 and 8 belong to the SMTP server, 10 and 11 to the login; with the mail program
    // chosen and no login, all are closed.
    for (int i : {5, 7, 8, 10, 11})
        EXPECT_FALSE(o.txtDaten(i)->isEnabled()) << i;
    o.Option2()->setChecked(true);
    // Choosing SMTP opens the server boxes only. The login boxes wait for their own check mark,
    // set next.
    EXPECT_TRUE(o.txtDaten(5)->isEnabled());
    EXPECT_FALSE(o.txtDaten(10)->isEnabled());
    o.Check2()->setChecked(true);
    EXPECT_TRUE(o.txtDaten(11)->isEnabled());
    o.Zuvaro2_Click();
    // The button of the page being shown is the disabled one, as page 1's was at the start.
    EXPECT_FALSE(o.page2Button()->isEnabled());
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o, 60000));
    shot(o, "postelo-options.png");

    o.txtDaten(0)->setText(QStringLiteral("Vera Verkäuferin"));
    o.txtDaten(6)->setText(QStringLiteral("http://shop.example/"));
    o.txtDaten(5)->setText(QStringLiteral("smtp.example.org"));
    o.txtDaten(8)->setText(QStringLiteral("587"));
    o.txtDaten(10)->setText(QStringLiteral("konto"));
    o.txtDaten(11)->setText(QStringLiteral("geheim"));
    o.checknobody()->setChecked(true);
    o.cmdOK_Click();
    const Settings& s = settings();
    EXPECT_EQ(s.Standardkontoinhaber, QStringLiteral("Vera Verkäuferin"));
    EXPECT_EQ(s.HTTPLink1, QStringLiteral("http://shop.example/"));
    EXPECT_FALSE(s.Standardversandmail);
    EXPECT_EQ(s.SMTPPort, 587);
    EXPECT_EQ(s.Auth, 1);
    EXPECT_EQ(s.nobody, 1);
    EXPECT_EQ(s.Kennwort, QStringLiteral("geheim"));
    QFile f(suite.configIni());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Without a secret service the file holds the scrambled form, never the clear text.
    EXPECT_TRUE(text.contains(QStringLiteral("Kennwort=") +
                              velmora::settingsfile::Crypt(QStringLiteral("geheim"), velmora::settingsfile::cryptKey(), true)));
    EXPECT_FALSE(text.contains(QStringLiteral("geheim")));
    const qsizetype main = text.indexOf(QStringLiteral("[Main]"));
    const qsizetype link = text.indexOf(QStringLiteral("HTTPLink1="));
    // Checked first because a missing section would give -1, and the comparison below would then
    // pass for any link found.
    ASSERT_GE(main, 0);
    EXPECT_GT(link, main);
}

TEST_F(ComposeTest, OptionsOpenTheBoxesTheLoadedSettingsCallFor)
{
    struct Case
    {
        bool handOver;
        int auth;
        bool server;
        bool login;
    };
    // All four combinations, as the two settings act independently: the server boxes follow the
    // way of sending, the login boxes follow Auth, even when mails are handed over.
    const Case cases[] = {
        {true, 0, false, false},
        {false, 0, true, false},
        {true, 1, false, true},
        {false, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Standardversandmail " << c.handOver << ", Auth " << c.auth);
        settings().Standardversandmail = c.handOver;
        settings().Auth = c.auth;
        // A new form for each case, since the point is what it shows on opening, before any click.
        frmOptionen o;
        EXPECT_EQ(o.Option2()->isChecked(), !c.handOver);
        for (int i : {5, 8, 7})
            EXPECT_EQ(o.txtDaten(i)->isEnabled(), c.server) << i;
        for (int i : {10, 11})
            EXPECT_EQ(o.txtDaten(i)->isEnabled(), c.login) << i;
        // Back to the mail program: the SMTP boxes grey again.
        o.Option1()->setChecked(true);
        for (int i : {5, 8, 7})
            EXPECT_FALSE(o.txtDaten(i)->isEnabled()) << i;
    }
}

} // namespace
