#include "mail-manager/core/Mime.h"
#include "mail-manager/tests/SmtpPeers.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

using namespace velmora::postelo;
using velmora::postelo::test::parseWithPython;

namespace {

TEST(Mime, HeaderWords)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Hallo Welt", "Hallo Welt"},
        {" Grüße", "=?ISO-8859-1?Q?_Gr=FC=DFe?="},
        {"a_b ü=?", "=?ISO-8859-1?Q?a=5Fb_=FC=3D=3F?="},
        {"5 €", "=?ISO-8859-15?Q?5_=A4?="},
        {"€ und ½", "=?UTF-8?Q?=E2=82=AC_und_=C2=BD?="},
        {"„Zitat“", "=?UTF-8?Q?=E2=80=9EZitat=E2=80=9C?="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeHeader_qp(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // Long texts become several words of at most 75 characters.
    const QString longText = QString(80, QChar(0xE4));
    const QStringList words = EncodeHeader_qp(longText).split(QStringLiteral("\r\n "));
    EXPECT_GT(words.size(), 1);
    for (const QString& w : words) {
        EXPECT_LE(w.size(), 75);
        EXPECT_TRUE(w.startsWith(QStringLiteral("=?ISO-8859-1?Q?")));
    }
}

TEST(Mime, BodyLinesStayShortAndEndSafely)
{
    QString cs;
    EXPECT_EQ(EncodeBody_qp(QStringLiteral("a=b\r\nGrüße"), cs), QStringLiteral("a=3Db\r\nGr=FC=DFe"));
    EXPECT_EQ(cs, QStringLiteral("ISO-8859-1"));
    EXPECT_EQ(EncodeBody_qp(QStringLiteral("5 €"), cs), QStringLiteral("5 =A4"));
    EXPECT_EQ(cs, QStringLiteral("ISO-8859-15"));
    EXPECT_EQ(EncodeBody_qp(QStringLiteral("Ende \nTab\t"), cs), QStringLiteral("Ende=20\r\nTab=09"));

    const QString longLine = QString(200, QLatin1Char('x')) + QStringLiteral(" ü ") + QString(100, QLatin1Char('=')) + QLatin1Char(' ');
    const QString enc = EncodeBody_qp(longLine, cs);
    for (const QString& line : enc.split(QStringLiteral("\r\n"))) {
        EXPECT_LE(line.size(), 76);
        EXPECT_FALSE(line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char('\t')));
    }
    EXPECT_EQ(Decode_qp(QStringLiteral("Content-Transfer-Encoding: quoted-printable\r\n\r\n") + enc)
                  .section(QStringLiteral("\r\n\r\n"), 1),
              longLine);
}

TEST(Mime, DecoderNeverSkipsACharacter)
{
    const QString head = QStringLiteral("Content-Type: text/plain; charset=\"ISO-8859-1\"\r\n"
                                        "Content-Transfer-Encoding: quoted-printable\r\n\r\n");
    EXPECT_EQ(Decode_qp(head + QStringLiteral("ab=\r\ncd=3D=3Dx=FC")), head + QStringLiteral("abcd==xü"));
    EXPECT_EQ(Decode_qp(head + QStringLiteral("=\r\n=41")), head + QStringLiteral("A"));
    EXPECT_EQ(Decode_qp(head + QStringLiteral("a=ZZb")), head + QStringLiteral("ab"));
    EXPECT_EQ(Decode_qp(QStringLiteral("kein =41 Kopf")), QStringLiteral("kein =41 Kopf"));
    const QString h15 = QStringLiteral("charset=ISO-8859-15\r\ncontent-transfer-encoding: Quoted-Printable\r\n");
    EXPECT_EQ(Decode_qp(h15 + QStringLiteral("=A4")), h15 + QStringLiteral("€"));
}

TEST(Mime, Base64AndHelpers)
{
    EXPECT_EQ(Base64Encode(QStringLiteral("a")), QStringLiteral("YQ=="));
    EXPECT_EQ(Base64Encode(QStringLiteral("ab")), QStringLiteral("YWI="));
    EXPECT_EQ(Base64Encode(QString()), QString());
    EXPECT_EQ(Base64Encode(QStringLiteral("Passwort€")), QStringLiteral("UGFzc3dvcnSA"));
    EXPECT_EQ(Base64Encode(QStringLiteral("abcdefghi"), 4), QStringLiteral("YWJj\r\nZGVm\r\nZ2hp"));
    EXPECT_EQ(Base64Decode(QStringLiteral("YWJj\r\nZGVm Z2hp")), QStringLiteral("abcdefghi"));
    EXPECT_EQ(Base64Decode(QStringLiteral("YQ==")), QStringLiteral("a"));
    EXPECT_EQ(Base64Decode(QStringLiteral("YQ=")), QString());
    EXPECT_EQ(Base64Decode(QStringLiteral("Y!==")), QString());
    EXPECT_EQ(Base10ToBinary(0), QStringLiteral("0"));
    EXPECT_EQ(Base10ToBinary(5), QStringLiteral("101"));
    EXPECT_EQ(BinaryToBase10(QStringLiteral("101")), 5);
    QString a, b, c, d;
    Bin3x8To4x6(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("11111111"), a, b, c, d);
    EXPECT_EQ(a + b + c + d, QStringLiteral("000000010000000011111111"));
    Bin4x6To3x8(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), a, b, c);
    EXPECT_EQ(a + b + c, QStringLiteral("000001000000000000000001"));
    EXPECT_EQ(RemoveFromString(QStringLiteral("a-b-c"), QStringLiteral("-")), QStringLiteral("abc"));
    EXPECT_EQ(RemoveFromString(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
}

TEST(Mime, DateLineCarriesTheTrueOffset)
{
    struct Case
    {
        const char* zone;
        const char* line;
    };
    const Case cases[] = {
        {"Europe/Berlin", "DATE: Wed, 02 Dec 2026 17:45:03 +0100"},
        {"Asia/Kolkata", "DATE: Wed, 02 Dec 2026 17:45:03 +0530"},
        {"America/St_Johns", "DATE: Wed, 02 Dec 2026 17:45:03 -0330"},
        {"America/New_York", "DATE: Wed, 02 Dec 2026 17:45:03 -0500"},
        {"UTC", "DATE: Wed, 02 Dec 2026 17:45:03 +0000"},
    };
    for (const Case& c : cases) {
        const QDateTime t(QDate(2026, 12, 2), QTime(17, 45, 3), QTimeZone(c.zone));
        EXPECT_EQ(dateLine(t), QString::fromLatin1(c.line)) << c.zone;
    }
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(GetUTCOffset(summer), 2);
    EXPECT_EQ(FormatMailDate(summer), QStringLiteral("Wed, 01 Jul 2026"));
}

TEST(Mime, MessageRoundTripThroughAStandardParser)
{
    const QString body = QStringLiteral("Hallo Jürgen,\r\nPreis: 5 € = fünf\r\n.\r\n..Punkt\r\n") +
                         QString(120, QLatin1Char('y')) + QStringLiteral(" \r\nEnde");
    const QString msg = BuildMessage(QStringLiteral("subject: Ihr Kauf: Kaffeemühle_Nr. 5 ½ €\r\n") + body);
    const QByteArray data = dataText(QDateTime(QDate(2026, 12, 2), QTime(10, 0), QTimeZone("Europe/Berlin")),
                                     headerName(QStringLiteral("Jörg Müller"), true), QStringLiteral("j@example.org"),
                                     headerName(QStringLiteral("Kunde"), false), QStringLiteral("k@example.org"), msg);
    // The transport's dot doubling is undone by the receiving server.
    QByteArray received = data.left(data.size() - 3);
    received.replace("\r\n..", "\r\n.");
    const test::Parsed p = parseWithPython(received);
    EXPECT_EQ(p.subject, QStringLiteral(" Ihr Kauf: Kaffeemühle_Nr. 5 ½ €"));
    QString expected = body;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(QString(p.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QString(expected + QLatin1Char('\n')));
    EXPECT_TRUE(p.from.contains(QStringLiteral("Jörg Müller")));
    EXPECT_TRUE(data.contains("\r\n...Punkt\r\n"));
    EXPECT_TRUE(data.contains("\r\n..\r\n"));
    EXPECT_TRUE(data.endsWith("\r\n.\r\n"));

    // Without a subject line the text goes out as it is.
    EXPECT_EQ(BuildMessage(QStringLiteral("nur Text")), QStringLiteral("nur Text"));
    EXPECT_TRUE(BuildMessage(QStringLiteral("subject: Hallo\r\nx")).contains(QStringLiteral("Subject:  Hallo\r\n")));
}

TEST(Mime, MailtoAddressesParseBack)
{
    const QString subject = QStringLiteral("Kauf 12 & 13 = 25%? #1 ü+€");
    const QString body = QStringLiteral("Zeile 1\r\nZeile 2 & mehr=?\tTab #x %41");
    const QString url = mailtoAddress(QStringLiteral("kaeufer@example.org"), subject,
                                      QStringLiteral(" c@example.org "), QStringLiteral("b@example.org"), body);
    EXPECT_TRUE(url.startsWith(QStringLiteral("mailto:kaeufer@example.org?subject=")));
    const QUrl parsed(url);
    ASSERT_TRUE(parsed.isValid());
    const QUrlQuery q(parsed);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), QStringLiteral("c@example.org"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded), QStringLiteral("b@example.org"));
    EXPECT_FALSE(mailtoAddress(QStringLiteral("a@b"), QStringLiteral("s"), {}, {}, QString()).contains(QStringLiteral("body")));
}

TEST(Mime, AddressesSplitAndNamesEncode)
{
    QString name, address;
    ASSERT_TRUE(splitAddress(QStringLiteral("\"Hans Meier\" <h@example.org>"), name, address));
    EXPECT_EQ(name, QStringLiteral("Hans Meier"));
    EXPECT_EQ(address, QStringLiteral("h@example.org"));
    ASSERT_TRUE(splitAddress(QStringLiteral("h@example.org"), name, address));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(splitAddress(QStringLiteral("Hans <h@example.org"), name, address));
    EXPECT_EQ(headerName(QStringLiteral("Hans"), true), QStringLiteral("\"Hans\""));
    EXPECT_EQ(headerName(QStringLiteral("'Jörg'"), true), QStringLiteral("=?ISO-8859-1?Q?J=F6rg?="));
    EXPECT_EQ(headerName(QString(), true), QString());
    EXPECT_EQ(EncodeAddress_qp(QStringLiteral("Jörg <j@x>")), QStringLiteral("=?ISO-8859-1?Q?J=F6rg_?=<j@x>"));
    EXPECT_EQ(EncodeAddress_qp(QStringLiteral("j@x")), QStringLiteral("j@x"));
}

} // namespace
