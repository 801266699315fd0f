/*
 * Checks the mail text helpers: encoded header words, quoted-printable bodies, base64, date lines,
 * mailto addresses and name splitting. Two slow, plain encoders kept here serve as yardsticks:
 * referenceBody rebuilds a body byte by byte and referenceCharset picks the character set on its
 * own, and EncodeBody_qp must agree with both on random and edge-case texts. Whole messages go
 * from BuildMessage through dataText and are read back by parseWithPython, so a second
 * implementation judges the result. The random tests use fixed seeds, so a failing text comes up
 * again on the next run.
 */
#include "mail-manager/core/Mime.h"
#include "mail-manager/tests/SmtpPeers.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

#include <random>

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
    // The smallest set that holds the whole text wins: ISO-8859-1, then ISO-8859-15, then UTF-8.
    // "€ und ½" needs UTF-8 because ISO-8859-1 has no € and ISO-8859-15 gave up ½. A blank is
    // written as an underscore, so a real underscore must become =5F, and = and ? are escaped
    // because they delimit the word.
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
    // Each ä takes three characters as =E4, and the frame around a word takes 17. That leaves 58
    // of the 75, or 19 letters, so 80 letters need at least five words, joined by CR LF and a
    // blank as folded header lines.
    const QStringList words = EncodeHeader_qp(longText).split(QStringLiteral("\r\n "));
    EXPECT_GT(words.size(), 1);
    for (const QString& w : words) {
        EXPECT_LE(w.size(), 75);
        EXPECT_TRUE(w.startsWith(QStringLiteral("=?ISO-8859-1?Q?")));
    }
}

TEST(Mime, BodyLinesStayShortAndEndSafely)
{
    // The encoder reports the set it chose through this second argument; the caller needs it to
    // label the body.
    QString cs;
    EXPECT_EQ(EncodeBody_qp(QStringLiteral("a=b\r\nGrüße"), cs), QStringLiteral("a=3Db\r\nGr=FC=DFe"));
    EXPECT_EQ(cs, QStringLiteral("ISO-8859-1"));
    EXPECT_EQ(EncodeBody_qp(QStringLiteral("5 €"), cs), QStringLiteral("5 =A4"));
    EXPECT_EQ(cs, QStringLiteral("ISO-8859-15"));
    // A blank or tab at the end of a line or of the text is escaped, since mail transport may
    // strip it there. Inside a line it would stay as it is.
    EXPECT_EQ(EncodeBody_qp(QStringLiteral("Ende \nTab\t"), cs), QStringLiteral("Ende=20\r\nTab=09"));

    // Plain letters test soft breaks between single characters, the run of = tests them between
    // escapes that must not be split, and the final blank must come out as =20.
    const QString longLine = QString(200, QLatin1Char('x')) + QStringLiteral(" ü ") + QString(100, QLatin1Char('=')) + QLatin1Char(' ');
    const QString enc = EncodeBody_qp(longLine, cs);
    for (const QString& line : enc.split(QStringLiteral("\r\n"))) {
        EXPECT_LE(line.size(), 76);
        EXPECT_FALSE(line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char('\t')));
    }
    // The decoder needs the transfer encoding line in front, so a small head is added and then cut
    // off again. It names no character set, and =FC must still come back as ü.
    EXPECT_EQ(Decode_qp(QStringLiteral("Content-Transfer-Encoding: quoted-printable\r\n\r\n") + enc)
                  .section(QStringLiteral("\r\n\r\n"), 1),
              longLine);
}

// The body encoder as it first stood, byte by byte over the converted text:
// the yardstick for the faster one.
QString referenceBody(const QString& text, QString& charset)
{
    static const char* const hex = "0123456789ABCDEF";
    // The set depends on the whole text, so it is chosen before a single byte is converted: one „
    // anywhere turns ü from =FC into =C3=BC.
    charset = charsetFor(text);
    const QByteArray bytes = bytesIn(text, charset);
    const qsizetype n = bytes.size();
    QByteArray out;
    int column = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Plain char may be signed; without the cast, bytes above 127 would be negative, and the
        // shift below would index outside the hex digits.
        const uchar b = uchar(bytes[i]);
        // CR LF, a lone CR and a lone LF each count as one line break and leave as CR LF. So LF CR
        // gives two breaks with an empty line between them.
        if (b == '\r' || b == '\n') {
            if (b == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            out += "\r\n";
            column = 0;
            continue;
        }
        // The end of the text counts as a line end too, so a final blank is escaped there as well.
        const bool lineEnd = i + 1 == n || bytes[i + 1] == '\r' || bytes[i + 1] == '\n';
        const bool literal = (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !lineEnd);
        const int width = literal ? 1 : 3;
        // A line may hold 76 characters, but one that goes on needs the last place for the = of
        // the soft break. At column 75 a final x still fits, while an x with more to follow moves
        // to the next line. An escape is measured as a whole, so it is never split.
        if (column + width > (lineEnd ? 76 : 75)) {
            out += "=\r\n";
            column = 0;
        }
        if (literal) {
            out += char(b);
        } else {
            out += '=';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        column += width;
    }
    return QString::fromLatin1(out);
}

// The set a text needs, one character at a time.
QString referenceCharset(const QString& text)
{
    // ISO-8859-15 differs from ISO-8859-1 in eight places: these characters came in and the ones
    // in the next string went out. A text with one from each list therefore fits neither set.
    const std::u16string euroSet = u"\u20ac\u0160\u0161\u017d\u017e\u0152\u0153\u0178";
    const std::u16string replaced = u"\u00a4\u00a6\u00a8\u00b4\u00b8\u00bc\u00bd\u00be";
    bool latin1 = true;
    bool latin9 = true;
    for (const QChar ch : text) {
        // This is a UTF-16 unit, not a full character. Both halves of a surrogate pair lie above
        // 0xFF and are in neither list, so they lead to UTF-8.
        const char16_t c = ch.unicode();
        latin1 = latin1 && c <= 0xFF;
        latin9 = latin9 && (euroSet.find(c) != std::u16string::npos || (c <= 0xFF && replaced.find(c) == std::u16string::npos));
    }
    // ISO-8859-1 is asked first, so a text that fits both sets, and the empty text too, gets that
    // one.
    return latin1 ? QStringLiteral("ISO-8859-1") : latin9 ? QStringLiteral("ISO-8859-15") : QStringLiteral("UTF-8");
}

TEST(Mime, BodyEncoderMatchesTheByteWiseOneOnRandomTexts)
{
    // Pools that lead to each character set; runs of plain text reach the
    // soft breaks at every column.
    const std::u16string ascii = u"abcXYZ019.,;:-_!?#()<>@ \t=\r\n\x01\x7f";
    const std::u16string latin1 = u"\u00e4\u00f6\u00fc\u00df\u00a0\u00a4\u00bd\u00ff\u0080\u009f";
    const std::u16string latin9 = u"\u20ac\u0160\u0161\u017d\u0152\u0178";
    // These sit at the borders of the UTF-8 lengths: U+07FF takes two bytes, U+0800 three. The
    // pool is drawn from unit by unit, so the two halves of U+1F600 can also turn up alone, like
    // the lone surrogates after it.
    const std::u16string wide = u"\u201e\u201c\u0100\u07ff\u0800\uffff\U0001F600\xd800\xdc00";
    const std::u16string pools[] = {ascii, ascii + latin1, ascii + latin9 + u"\u00e4\u00f6",
                                    ascii + latin1 + latin9 + wide};
    std::mt19937 rng(4711);
    QString cs, refCs;
    for (int round = 0; round < 4000; ++round) {
        const std::u16string& pool = pools[round % 4];
        QString text;
        // Zero pieces are possible, so the empty text is covered too.
        const int pieces = int(rng() % 12);
        for (int k = 0; k < pieces; ++k) {
            // About a third of the pieces are runs of up to 89 equal letters, long enough to pass
            // the line limit; the others are one to eight units from the pool.
            if (rng() % 3 == 0) {
                text += QString(int(rng() % 90), QChar(u'a' + char16_t(rng() % 26)));
                continue;
            }
            for (int i = int(rng() % 8); i >= 0; --i)
                text += QChar(pool[rng() % pool.size()]);
        }
        const QString expected = referenceBody(text, refCs);
        const QString got = EncodeBody_qp(text, cs);
        ASSERT_EQ(got, expected) << "input: " << text.toUtf8().toPercentEncoding().constData();
        ASSERT_EQ(cs, refCs);
        // referenceBody takes its set from charsetFor, so a wrong choice there could show up
        // equally in both results. This check decides the set without that function.
        ASSERT_EQ(cs, referenceCharset(text)) << "input: " << text.toUtf8().toPercentEncoding().constData();
        // These limits are checked on the output itself, so they hold even if both encoders were
        // wrong in the same way.
        for (const QString& line : got.split(QStringLiteral("\r\n"))) {
            ASSERT_LE(line.size(), 76);
            ASSERT_FALSE(line.endsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char('\t')));
        }
    }
    // Escapes only: the output is nine times the input and outgrows its first buffer.
    const QString escapes = QString(3000, QChar(0x20AC)) + QString(3000, QChar(0x00BD));
    // € and ½ together fit neither Latin set, so this text goes out as UTF-8, =E2=82=AC for the
    // one and =C2=BD for the other.
    ASSERT_EQ(EncodeBody_qp(escapes, cs), referenceBody(escapes, refCs));
    // A letter's lines with blanks before CR LF and escapes of one, two and three
    // bytes, shifted so that each of them meets every place of a window.
    const QString letterLine =
        QStringLiteral("Preis: 20 \u20ac = zwanzig Euro, Gr\u00f6\u00dfe \u00bd m; Lieferung frei Haus.   \r\n");
    for (int shift = 0; shift < 80; ++shift) {
        // The blanks after the repeated letter form a line of their own, in which just the last
        // one is escaped. At shift 79 that line is too long and needs a soft break among blanks.
        const QString text = QString(shift, QLatin1Char('k')) + letterLine.repeated(9) + QString(shift, QLatin1Char(' ')) +
                             QStringLiteral("\r\n\r\n") + QString(shift, QChar(0x20AC)) + QStringLiteral(" \r\n") +
                             letterLine.repeated(3);
        ASSERT_EQ(EncodeBody_qp(text, cs), referenceBody(text, refCs)) << shift;
    }
    // Lines of every length around the limit, ending in a blank, a tab, a letter or an escape.
    for (int len = 60; len < 170; ++len) {
        // After 75 letters a final x fills column 76 and fits, but a blank needs three places as
        // =20 and must move to the next line. An escape of three places fits after at most 73
        // letters.
        for (const QString& last : {QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("x"), QStringLiteral("\u00fc"),
                                    QStringLiteral("\u20ac"), QStringLiteral("=")}) {
            const QString line = QString(len, QLatin1Char('y')) + last;
            // The same line is tried at the end of the text, before CR LF, and before LF CR, which
            // counts as two breaks.
            const QString texts[] = {line, line + QStringLiteral("\r\n") + line, line + QStringLiteral("\n\r") + line};
            for (const QString& text : texts)
                ASSERT_EQ(EncodeBody_qp(text, cs), referenceBody(text, refCs)) << len;
        }
    }
}

TEST(Mime, BodyEncoderMatchesTheByteWiseOneOnLongRandomTexts)
{
    // Long texts, so that escapes, blanks and tabs before line breaks, CR LF
    // pairs, surrogate pairs and soft breaks fall on every place of the blocks
    // the encoder works through, and the text ends in a short tail of any kind.
    const std::u16string pieces[] = {u"=", u" ", u"\t", u" \r\n", u"\t\n", u"\r\n", u"\r", u"\n", u"\n\r",
                                     u"\u00e4", u"\u00bd", u"\u20ac", u"\u201e", u"\U0001F600", u"\xd800",
                                     u"\x01", u"\x7f", u"\u0080", u"\u07ff", u"\u0800", u"\u0160"};
    std::mt19937 rng(815);
    QString cs, refCs;
    for (int round = 0; round < 300; ++round) {
        // Some rounds keep to one set's characters: the first ten pieces fit Latin-1.
        const int poolSize = round % 3 == 0 ? 10 : int(std::size(pieces));
        QString text;
        const int length = 200 + int(rng() % 3000);
        // The length is a lower limit, since the last run or piece may go past it.
        while (text.size() < length) {
            if (rng() % 2 == 0)
                text += QString(int(rng() % 160), QChar(u'a' + char16_t(rng() % 26)));
            // A piece is added on every pass, and none is empty. The letter run above may have
            // length zero, so this line is what makes the loop end, and it also decides how the
            // text ends.
            text += QString::fromStdU16String(pieces[rng() % poolSize]);
        }
        ASSERT_EQ(EncodeBody_qp(text, cs), referenceBody(text, refCs))
            << "input: " << text.toUtf8().toPercentEncoding().constData();
        ASSERT_EQ(cs, refCs);
    }
}

TEST(Mime, DecoderNeverSkipsACharacter)
{
    const QString head = QStringLiteral("Content-Type: text/plain; charset=\"ISO-8859-1\"\r\n"
                                        "Content-Transfer-Encoding: quoted-printable\r\n\r\n");
    // A soft break joins its two lines without leaving a trace, and two escapes in a row are both
    // decoded. The head comes back unchanged in front of the text.
    EXPECT_EQ(Decode_qp(head + QStringLiteral("ab=\r\ncd=3D=3Dx=FC")), head + QStringLiteral("abcd==xü"));
    EXPECT_EQ(Decode_qp(head + QStringLiteral("=\r\n=41")), head + QStringLiteral("A"));
    // An escape without valid hex digits is dropped with its two characters, and decoding goes on
    // right after it.
    EXPECT_EQ(Decode_qp(head + QStringLiteral("a=ZZb")), head + QStringLiteral("ab"));
    // Without a quoted-printable head the text is returned untouched, even where it contains
    // something that looks like an escape.
    EXPECT_EQ(Decode_qp(QStringLiteral("kein =41 Kopf")), QStringLiteral("kein =41 Kopf"));
    // Field names and values are matched without regard to case, the set may stand without quotes,
    // and the order of the two does not matter. The set counts: A4 is € in ISO-8859-15 but ¤ in
    // ISO-8859-1.
    const QString h15 = QStringLiteral("charset=ISO-8859-15\r\ncontent-transfer-encoding: Quoted-Printable\r\n");
    EXPECT_EQ(Decode_qp(h15 + QStringLiteral("=A4")), h15 + QStringLiteral("€"));
}

TEST(Mime, Base64AndHelpers)
{
    EXPECT_EQ(Base64Encode(QStringLiteral("a")), QStringLiteral("YQ=="));
    EXPECT_EQ(Base64Encode(QStringLiteral("ab")), QStringLiteral("YWI="));
    EXPECT_EQ(Base64Encode(QString()), QString());
    // The last group, cnSA, holds r, t and the byte 0x80, which is € in Windows-1252. So this
    // encoder uses one byte for it, unlike the mail body, where € is A4 or three UTF-8 bytes.
    EXPECT_EQ(Base64Encode(QStringLiteral("Passwort€")), QStringLiteral("UGFzc3dvcnSA"));
    // The second argument is the line width. Breaks stand between lines only; none follows the
    // last.
    EXPECT_EQ(Base64Encode(QStringLiteral("abcdefghi"), 4), QStringLiteral("YWJj\r\nZGVm\r\nZ2hp"));
    EXPECT_EQ(Base64Decode(QStringLiteral("YWJj\r\nZGVm Z2hp")), QStringLiteral("abcdefghi"));
    EXPECT_EQ(Base64Decode(QStringLiteral("YQ==")), QStringLiteral("a"));
    // Three characters do not fill a group of four, and the result is then empty rather than a
    // partial text. A character outside the alphabet does the same.
    EXPECT_EQ(Base64Decode(QStringLiteral("YQ=")), QString());
    EXPECT_EQ(Base64Decode(QStringLiteral("Y!==")), QString());
    // Padding ends its own group of four, wherever that group stands.
    const std::pair<const char*, QString> padded[] = {
        {"QQ==QUJD", QStringLiteral("AABC")},
        {"QUI=QUJD", QStringLiteral("ABABC")},
        {"QQ=AQQ==", QStringLiteral("AA")},
        {"QQ==\r\nQQ==", QStringLiteral("AA")},
        {"QUJD=QQ=", QString()},
        {"=QQQ", QString()},
        {"Q=QQ", QString()},
    };
    // QUI=QUJD gives AB from the padded group and ABC from the next. In QQ=A the letter after the
    // padding is ignored. A group needs two letters to make one byte, so padding in its first or
    // second place makes the whole result empty, even after a good group as in QUJD=QQ=.
    for (const auto& [in, out] : padded) {
        SCOPED_TRACE(in);
        EXPECT_EQ(Base64Decode(QString::fromLatin1(in)), out);
    }
    EXPECT_EQ(Base10ToBinary(0), QStringLiteral("0"));
    EXPECT_EQ(Base10ToBinary(5), QStringLiteral("101"));
    EXPECT_EQ(BinaryToBase10(QStringLiteral("101")), 5);
    QString a, b, c, d;
    // The arguments are strings of binary digits. Short ones are filled with zeros on the left to
    // eight digits, so "1" counts as 00000001, and the 24 digits are then dealt out again in four
    // groups of six.
    Bin3x8To4x6(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("11111111"), a, b, c, d);
    EXPECT_EQ(a + b + c + d, QStringLiteral("000000010000000011111111"));
    // The way back fills each argument to six digits: 000001, 000000, 000000 and 000001 make the
    // 24 digits below.
    Bin4x6To3x8(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), a, b, c);
    EXPECT_EQ(a + b + c, QStringLiteral("000001000000000000000001"));
    EXPECT_EQ(RemoveFromString(QStringLiteral("a-b-c"), QStringLiteral("-")), QStringLiteral("abc"));
    // An empty search text matches nothing and must leave the string as it is.
    EXPECT_EQ(RemoveFromString(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
}

TEST(Mime, DateLineCarriesTheTrueOffset)
{
    struct Case
    {
        const char* zone;
        const char* line;
    };
    // The clock time is the same in each row and only the offset changes. Kolkata and St. John's
    // have half hours, and the latter is negative, so the sign must cover hours and minutes alike:
    // -0330.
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
    // In July Berlin is two hours ahead, not one as in the December row, so the offset must come
    // from the date passed in.
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(GetUTCOffset(summer), 2);
    EXPECT_EQ(FormatMailDate(summer), QStringLiteral("Wed, 01 Jul 2026"));
}

TEST(Mime, MessageRoundTripThroughAStandardParser)
{
    // The body collects the hard cases: umlauts and €, a literal =, a line with a single dot that
    // would end the transfer, a line that already starts with two dots, and a line of 121
    // characters ending in a blank.
    const QString body = QStringLiteral("Hallo Jürgen,\r\nPreis: 5 € = fünf\r\n.\r\n..Punkt\r\n") +
                         QString(120, QLatin1Char('y')) + QStringLiteral(" \r\nEnde");
    const QString msg = BuildMessage(QStringLiteral("subject: Ihr Kauf: Kaffeemühle_Nr. 5 ½ €\r\n") + body);
    const QByteArray data = dataText(QDateTime(QDate(2026, 12, 2), QTime(10, 0), QTimeZone("Europe/Berlin")),
                                     headerName(QStringLiteral("Jörg Müller"), true), QStringLiteral("j@example.org"),
                                     headerName(QStringLiteral("Kunde"), false), QStringLiteral("k@example.org"), msg);
    // The transport's dot doubling is undone by the receiving server.
    QByteArray received = data.left(data.size() - 3);
    // The three bytes cut off above are the closing dot and its CR LF; the CR LF before it stays.
    // Then one dot is taken from each line that starts with two.
    received.replace("\r\n..", "\r\n.");
    const test::Parsed p = parseWithPython(received);
    // BuildMessage takes everything after the colon as the subject, so the leading blank belongs
    // to it.
    EXPECT_EQ(p.subject, QStringLiteral(" Ihr Kauf: Kaffeemühle_Nr. 5 ½ €"));
    QString expected = body;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Line ends are brought to LF on both sides. The extra one is the break in front of the
    // closing dot, which the receiver counts as part of the body.
    EXPECT_EQ(QString(p.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QString(expected + QLatin1Char('\n')));
    EXPECT_TRUE(p.from.contains(QStringLiteral("Jörg Müller")));
    // "..Punkt" travels with three dots, and the single dot line below with two.
    EXPECT_TRUE(data.contains("\r\n...Punkt\r\n"));
    EXPECT_TRUE(data.contains("\r\n..\r\n"));
    EXPECT_TRUE(data.endsWith("\r\n.\r\n"));

    // Without a subject line the text goes out as it is.
    EXPECT_EQ(BuildMessage(QStringLiteral("nur Text")), QStringLiteral("nur Text"));
    // One of the two blanks is the builder's own after the colon; the other comes from the given
    // subject.
    EXPECT_TRUE(BuildMessage(QStringLiteral("subject: Hallo\r\nx")).contains(QStringLiteral("Subject:  Hallo\r\n")));
}

TEST(Mime, HeaderLinesOfEncodedWordsKeepTo76Characters)
{
    struct Case
    {
        const char* name;
        QString subject;
        QString from;
        QString to;
        QString toAddress;
    };
    const Case cases[] = {
        {"one umlaut in a long subject",
         QStringLiteral(" Ihre Bestellung: Kaffeemühle aus Messing mit Kurbel, Artikel 555000111, Versand"),
         QStringLiteral("Jörg"), QStringLiteral("Kunde"), QStringLiteral("k@example.org")},
        {"only umlauts", QString(120, QChar(0xFC)), QString(90, QChar(0xE4)), QString(70, QChar(0xF6)),
         QStringLiteral("k@example.org")},
        {"euro and a long address", QStringLiteral(" Preis 20 € für die Mühle") + QString(50, QLatin1Char('x')),
         QStringLiteral("Händler ") + QString(55, QLatin1Char('h')), QStringLiteral("Zoë ") + QString(58, QLatin1Char('z')),
         QStringLiteral("ein.sehr.langer.empfaenger.name@eine-lange-domain.example.org")},
        {"three-byte characters", QString(40, QChar(0x201E)), QStringLiteral("„Händler“"), QStringLiteral("Zoë"),
         QStringLiteral("k@example.org")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString msg = BuildMessage(QStringLiteral("subject:") + c.subject + QStringLiteral("\r\nHallo"));
        // headerName is told how long the field name is, because that name shares the first line
        // with the first encoded word and leaves it less room.
        const QByteArray data =
            dataText(QDateTime(QDate(2026, 12, 2), QTime(10, 0), QTimeZone("Europe/Berlin")),
                     headerName(c.from, true, int(kFromField.size())), QStringLiteral("j@example.org"),
                     headerName(c.to, false, int(kToField.size())), c.toAddress, msg);
        const QByteArray head = data.left(data.indexOf("\r\n\r\n"));
        for (const QByteArray& line : head.split('\n')) {
            // Only lines with an encoded word are held to the limit; a long plain address may run
            // over. Splitting at LF leaves a CR on each line, which trimmed() removes.
            if (line.contains("=?")) {
                EXPECT_LE(line.trimmed().size(), 76) << line.constData();
            }
        }
        // The body is a single word without a leading dot, so no dots have to be undone here.
        const test::Parsed p = parseWithPython(data.left(data.size() - 3));
        EXPECT_EQ(p.subject, c.subject);
        EXPECT_TRUE(p.fromWords.contains(c.from)) << p.fromWords.toStdString();
        EXPECT_TRUE(p.from.contains(QStringLiteral("<j@example.org>"))) << p.from.toStdString();
        EXPECT_EQ(p.body.trimmed(), QStringLiteral("Hallo"));
    }
}

TEST(Mime, MailtoAddressesParseBack)
{
    // The characters &, =, %, # and + have a meaning in an address. Left bare, & would start a new
    // field and # would cut off the rest.
    const QString subject = QStringLiteral("Kauf 12 & 13 = 25%? #1 ü+€");
    // The text %41 must come back as these three characters and not as A, so the percent sign
    // itself has to be escaped.
    const QString body = QStringLiteral("Zeile 1\r\nZeile 2 & mehr=?\tTab #x %41");
    const QString url = mailtoAddress(QStringLiteral("kaeufer@example.org"), subject,
                                      QStringLiteral(" c@example.org "), QStringLiteral("b@example.org"), body);
    EXPECT_TRUE(url.startsWith(QStringLiteral("mailto:kaeufer@example.org?subject=")));
    const QUrl parsed(url);
    ASSERT_TRUE(parsed.isValid());
    const QUrlQuery q(parsed);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    EXPECT_EQ(q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    // The copy address was passed with blanks around it, and these are gone.
    EXPECT_EQ(q.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), QStringLiteral("c@example.org"));
    EXPECT_EQ(q.queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded), QStringLiteral("b@example.org"));
    // An empty body leaves the field out altogether instead of writing it without a value.
    EXPECT_FALSE(mailtoAddress(QStringLiteral("a@b"), QStringLiteral("s"), {}, {}, QString()).contains(QStringLiteral("body")));
}

TEST(Mime, MailtoSubjectKeepsItsBlanksWhenAskedTo)
{
    const QString subject = QStringLiteral("  Kauf 12  ");
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        const QString url = mailtoAddress(QStringLiteral("a@b"), subject, {}, {}, QString(), kept);
        EXPECT_TRUE(url.startsWith(kept ? QStringLiteral("mailto:a@b?subject=%20%20Kauf%2012%20%20")
                                        : QStringLiteral("mailto:a@b?subject=Kauf%2012")));
        // The check above looks only at the start of the address and would miss blanks left at the
        // end; reading the value back compares all of it.
        EXPECT_EQ(QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                  kept ? subject : QStringLiteral("Kauf 12"));
    }
}

TEST(Mime, AddressesSplitAndNamesEncode)
{
    QString name, address;
    ASSERT_TRUE(splitAddress(QStringLiteral("\"Hans Meier\" <h@example.org>"), name, address));
    EXPECT_EQ(name, QStringLiteral("Hans Meier"));
    EXPECT_EQ(address, QStringLiteral("h@example.org"));
    // The name still holds "Hans Meier" from the call before, so an address without a name must
    // clear it.
    ASSERT_TRUE(splitAddress(QStringLiteral("h@example.org"), name, address));
    EXPECT_TRUE(name.isEmpty());
    // An opening bracket that is never closed makes the split fail.
    EXPECT_FALSE(splitAddress(QStringLiteral("Hans <h@example.org"), name, address));
    EXPECT_EQ(headerName(QStringLiteral("Hans"), true), QStringLiteral("\"Hans\""));
    // The quotes around the name are taken off first. An encoded word then stands without quotes
    // even though they were asked for, since inside a quoted string it would not be decoded.
    EXPECT_EQ(headerName(QStringLiteral("'Jörg'"), true), QStringLiteral("=?ISO-8859-1?Q?J=F6rg?="));
    EXPECT_EQ(headerName(QString(), true), QString());
    // The blank before the bracket goes into the encoded word as an underscore, while the address
    // itself stays readable.
    EXPECT_EQ(EncodeAddress_qp(QStringLiteral("Jörg <j@x>")), QStringLiteral("=?ISO-8859-1?Q?J=F6rg_?=<j@x>"));
    EXPECT_EQ(EncodeAddress_qp(QStringLiteral("j@x")), QStringLiteral("j@x"));
}

} // namespace
