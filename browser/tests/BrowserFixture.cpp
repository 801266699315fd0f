/*
 * Builds marketplace answers for the browser's tests and sets up the surroundings they run in. The
 * page builders put together markup from small records, and answer() turns it into a complete HTTP
 * response whose bytes match the charset it names. SetUp() creates a fixed clock, a temporary
 * program folder and a fake marketplace, then loads the settings and opens the database through
 * the program's own functions. Tests look into that database with rows() and exec(), and let
 * pending events run with waitUntil().
 */
#include "browser/tests/BrowserFixture.h"

#include "browser/core/SurfanoSettings.h"

#include "common/db/modData.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringEncoder>

namespace velmora::browser::test {

namespace {

QByteArray cp1252(const QString& text)
{
    // The bytes have to be in the charset that answer() names in its content type, or umlauts such
    // as those in "Höchstbietender" would be read wrongly.
    QStringEncoder enc("windows-1252");
    return enc.encode(text);
}

} // namespace

QByteArray answer(const QString& html)
{
    return velmora::test::FakeMarketplace::httpOk(cp1252(html), "text/html; charset=windows-1252");
}

QByteArray itemPage(const ItemPage& p)
{
    // The number, title and seller each appear several times, in different surroundings, as on a
    // real page. The category variables differ in kind on purpose of the reader: a plain number,
    // one with a dot, a word and an empty text.
    QString html = QStringLiteral("<html><head>\n<title>eBay (Artikel ") + p.nr +
                   QStringLiteral(") - ") + p.title +
                   QStringLiteral("</title>\n<script type=\"text/javascript\">\n"
                                  "var category0 = \"3937\"; var category1 = \"11700\";\n"
                                  "var category2 = \"1.234\"; var category3 = \"Uhren\";\n"
                                  "var category4 = \"\";\n</script>\n</head><body>\n"
                                  "<table><tr><td><b>") +
                   p.title + QStringLiteral("</b></td><td>Artikelnummer: ") + p.nr +
                   QStringLiteral("</td></tr></table>\n"
                                  "<script type=\"text/javascript\">var hostedimageSrc='http://"
                                  "i.ebayimg.de/03/i/000/aa/bb/4711_1.JPG\\';</script>\n<table>\n"
                                  "<tr><td>Aktuelles Gebot:</td><td><b>") +
                   p.price + QStringLiteral("</b></td></tr>\n<tr><td>Endet: ") + p.end +
                   QStringLiteral("</td></tr>\n");
    if (p.ended)
        html += QStringLiteral("<tr><td><b>Angebot ist beendet</b></td></tr>\n");
    html += QStringLiteral("<tr><td>Gebotsanzahl:</td><td><a href=\"http://offer.ebay.de/ws/"
                           "eBayISAPI.dll?ViewBids&amp;item=") +
            p.nr + QStringLiteral("\">3 Gebote</a></td></tr>\n");
    // An empty bidder leaves out the whole row, which gives the page of an item without a highest
    // bidder; the fixed "3 Gebote" above stays.
    if (!p.bidder.isEmpty())
        html += QStringLiteral("<tr><td>Höchstbietender:</td><td><a href=\"http://feedback.ebay.de/"
                               "ws/eBayISAPI.dll?ViewFeedback&amp;userid=") +
                p.bidder + QStringLiteral("\">42</a></td></tr>\n");
    html += QStringLiteral("<tr><td>Verkäufer:</td><td><a href=\"http://myworld.ebay.de/ws/"
                           "eBayISAPI.dll?ViewUserPage&amp;userid=") +
            p.seller + QStringLiteral("\">") + p.seller +
            QStringLiteral("</a>\n(<a href=\"http://feedback.ebay.de/ws/eBayISAPI.dll?ViewFeedback"
                           "&amp;userid=") +
            p.seller +
            QStringLiteral("\">1.234</A>)</td></tr>\n</table>\n<!-- Begin Description -->\n"
                           "<p>Schöne alte Taschenuhr.</p>\n</body></html>\n");
    return answer(html);
}

QString dsiCall(const ResultItem& item)
{
    QStringList f;
    // The position of an argument is its meaning, so the fillers carry their own index: 0 to 12
    // here, which puts the bids at 13, the item number at 15 and the title at 16.
    for (int i = 0; i < 13; ++i)
        f << QString::number(i);
    // The price is one quoted text that its decimal comma cuts in two: "<b>EUR</b>12 lands at 20
    // and 50 " at 21, which puts the time at 26. Each comma in the title moves everything after it
    // one place on; "Uhr, alt" puts the price at 21 and 22.
    f << item.bids << QStringLiteral("0") << item.nr
      << QLatin1Char('"') + item.title + QLatin1Char('"') << QStringLiteral("\"Untertitel\"")
      << QStringLiteral("18") << QStringLiteral("19")
      << QLatin1Char('"') + item.priceHead << item.priceTail + QLatin1Char('"')
      << QStringLiteral("22") << QStringLiteral("23") << QStringLiteral("24")
      << QStringLiteral("25") << QLatin1Char('"') + item.time + QLatin1Char('"')
      << QStringLiteral("\"\"") << QStringLiteral("28") << QStringLiteral("29");
    return QStringLiteral("dSI(") + f.join(QLatin1Char(',')) + QStringLiteral(");\n");
}

QByteArray resultPage(const QList<ResultItem>& items, const QString& title)
{
    // The empty dSI function in the head gives the calls in the body something to call when a web
    // engine runs the page. It also puts the text "dSI(" outside the body, where it is no article.
    QString html = QStringLiteral("<html><head><title>") + title +
                   QStringLiteral("</title>\n<script type=\"text/javascript\">function dSI() {}"
                                  "</script>\n</head><body>\n"
                                  "<p><B>Seite 1</B> von 3 <a href=\"#\">weiter</a></p>\n"
                                  "<script type=\"text/javascript\">\n");
    for (const ResultItem& i : items)
        html += dsiCall(i);
    html += QStringLiteral("</script>\n</body></html>\n");
    return answer(html);
}

QList<ResultItem> numberedItems(int count)
{
    QList<ResultItem> items;
    for (int i = 1; i <= count; ++i) {
        ResultItem r;
        // The numbers are larger than 32 bits can hold, so the sum is made in 64 bits: the third
        // item gets 4712000003. A count of 0 gives an empty list.
        r.nr = QString::number(4712000000LL + i);
        r.title = QStringLiteral("Artikel Nr. ") + QString::number(i);
        items << r;
    }
    return items;
}

void BrowserFixture::SetUp()
{
    clock = std::make_unique<velmora::test::FakeClock>(
        QDateTime(QDate(2005, 11, 20), QTime(12, 0)));
    suite = std::make_unique<velmora::test::TempSuite>();
    market = std::make_unique<velmora::test::FakeMarketplace>();
    market->serveAllRoles();
    writeConfig();
    // The settings object outlives a single test, so it goes back to its defaults before
    // config.ini is read; otherwise values set by an earlier test would remain. The file must be
    // written before this point.
    settings() = Settings();
    fnGetPfadeFaktorFromINI();
    // A failed assertion here keeps the test body from running, but TearDown() still runs.
    ASSERT_TRUE(db::InitDB());
}

void BrowserFixture::TearDown()
{
    // The database lies in the temporary folder, so it is closed before that folder goes. The
    // clock goes last, as it was set first.
    db::CloseDB();
    market.reset();
    suite.reset();
    clock.reset();
}

void BrowserFixture::writeConfig(const QString& extra)
{
    // The extra text follows the [User] section, so keys without a section line of their own fall
    // under [User]. A test that calls this after SetUp() must call fnGetPfadeFaktorFromINI() again
    // before settings() shows the change.
    suite->writeFile(QStringLiteral("bin/config.ini"),
                     (QStringLiteral("[Main]\r\nDatabase=bin/velmora.mdb\r\ncheckInet=False\r\n"
                                     "[User]\r\nUsername=hansi\r\n") +
                      extra)
                         .toUtf8());
}

QList<QVariantList> BrowserFixture::rows(const QString& sql, const QVariantList& values)
{
    db::Statement st = db::sharedConnection()->prepare(sql);
    // Parameters count from 1, while the list and the result columns count from 0.
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i]);
    QList<QVariantList> out;
    while (st.step()) {
        QVariantList row;
        for (int c = 0; c < st.columnCount(); ++c)
            row << st.value(c);
        out << row;
    }
    return out;
}

void BrowserFixture::exec(const QString& sql, const QVariantList& values)
{
    db::Statement st = db::sharedConnection()->prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        st.bind(i + 1, values[i]);
    st.exec();
}

bool BrowserFixture::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Each round handles events for at most about 10 ms before the condition is looked at again,
    // so a quiet event loop does not hold up the deadline.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asking once more lets a condition count that became true in the last round. A successful
    // wait therefore calls done() at least twice, so it must not change what it checks.
    return done();
}

} // namespace velmora::browser::test
