/*
 * Gives rating tests a fake marketplace, an opened database and sample data that can be predicted
 * from a rating's number. The same ratings can be turned into download lines or into HTML pages,
 * so what was stored can be compared with what was served. Setting up records error reports
 * instead of showing them and gives a preset answer; the remaining helpers read the tables back,
 * restrict the database's growth and wait for events.
 */
#include "rating-analysis/tests/RatingFixture.h"

#include "common/db/Schema.h"
#include "marketplace-access/clsEbay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringDecoder>
#include <QStringEncoder>

namespace velmora::rating::test {

namespace {

// Indexed by a rating's kind, 1 to 3; the empty entry at 0 only keeps the numbers aligned.
const char* kIcons[4] = {"", "iconPos_16x16.gif", "iconNeu_16x16.gif", "iconNeg_16x16.gif"};

// The bytes must match the charset that ratingPage names in its header, or the umlauts in "für",
// "Käufer" and "Verkäufer" would be read wrongly.
QByteArray cp1252(const QString& text)
{
    QStringEncoder enc("windows-1252");
    return enc.encode(text);
}

} // namespace

// Everything in a rating follows from its number, not from its place in the list, so a list
// starting at 26 continues one that ended at 25 without overlap.
QList<PageRating> makeRatings(int count, int firstNumber)
{
    QList<PageRating> list;
    // Newest first: one rating every 37 minutes back from 26.11.2005 14:30.
    const QDateTime newest(QDate(2005, 11, 26), QTime(14, 30));
    for (int i = 0; i < count; ++i) {
        const int n = firstNumber + i;
        PageRating r;
        // Tens are tested first: 10 and 70 are negative, 7 and 14 neutral, 1 positive.
        r.kind = n % 10 == 0 ? 3 : (n % 7 == 0 ? 2 : 1);
        r.comment = QStringLiteral("Bewertung Nr. ") + QString::number(n);
        r.seller = n % 2 == 0;
        // Number 1 gets the newest time itself, number 2 is 13:53 on the same day. The year has
        // two digits here.
        r.date = newest.addSecs(-qint64(n - 1) * 37 * 60).toString(QStringLiteral("dd.MM.yy HH:mm"));
        r.member = QStringLiteral("mitglied_") + QString::number(n);
        r.item = QString::number(4711000000LL + n);
        list << r;
    }
    return list;
}

// Each of the six fields is followed by the separator, the last one too. Number 1 gives
// "1#//#Bewertung Nr. 1#//#K#//#26.11.05 14:30#//#mitglied_1#//#4711000001#//#".
QStringList linesOf(const QList<PageRating>& ratings)
{
    QStringList lines;
    for (const PageRating& r : ratings)
        lines << QString::number(r.kind) + QStringLiteral("#//#") + r.comment +
                     (r.seller ? QStringLiteral("#//#V#//#") : QStringLiteral("#//#K#//#")) +
                     r.date + QStringLiteral("#//#") + r.member + QStringLiteral("#//#") + r.item +
                     QStringLiteral("#//#");
    return lines;
}

// The overview figures are fixed and do not follow from `rows` or `total`, so a test can expect
// the same profile for every member.
QByteArray ratingPage(const QString& member, int total, const QList<PageRating>& rows)
{
    QString html = QStringLiteral(
        "<html><head><title>Bewertungsprofil</title></head><body>\n"
        "<table class=\"overview\"><tr><td><img src=\"http://pics/iconPos_16x16.gif\"> Positiv</td>"
        "<td><font color=\"#008000\">12</font></td><td><font color=\"#008000\">40</font></td>"
        "<td><font color=\"#008000\">120</font></td></tr>\n"
        "<tr><td><img src=\"http://pics/iconNeu_16x16.gif\"> Neutral</td>"
        "<td><font color=\"#666666\">1</font></td><td><font color=\"#666666\">2</font></td>"
        "<td><font color=\"#666666\">3</font></td></tr>\n"
        "<tr><td><img src=\"http://pics/iconNeg_16x16.gif\"> Negativ</td>"
        "<td><font color=\"#FF0000\">0</font></td><td><font color=\"#FF0000\">1</font></td>"
        "<td><font color=\"#FF0000\">2</font></td></tr></table>\n"
        "<table><tr><td>Bewertungsprofil: <b>118</b></td></tr>\n"
        "<tr><td>Positive Bewertungen: <b>99,2%</b></td></tr></table>\n");
    // A negative total leaves the count line out, while 0 still writes one. The number is padded
    // to five places, so 60 is preceded by three spaces.
    if (total >= 0)
        html += QStringLiteral("<table><tr><td>") + QString::number(total).rightJustified(5, QLatin1Char(' ')) +
                QStringLiteral(" Bewertungen für ") + member + QStringLiteral("</td></tr></table>\n");
    html += QStringLiteral("<table class=\"ratings\">\n");
    for (const PageRating& r : rows) {
        html += QStringLiteral("<tr><td><img src=\"http://pics/") + QLatin1String(kIcons[r.kind]) +
                QStringLiteral("\"></td><td><font size=\"-1\">") + r.comment +
                QStringLiteral("</font></td><td>") +
                (r.seller ? QStringLiteral("Verkäufer") : QStringLiteral("Käufer")) +
                QStringLiteral(" <a href=\"http://feedback/ws/eBayISAPI.dll?ViewFeedback&amp;userid=") +
                r.member + QStringLiteral("\">") + r.member +
                QStringLiteral("</a></td><td><font size=\"-2\">") + r.date +
                QStringLiteral("</font></td><td><a href=\"http://cgi/ws/eBayISAPI.dll?ViewItem&amp;item=") +
                r.item + QStringLiteral("\">") + r.item + QStringLiteral("</a></td></tr>\n");
    }
    html += QStringLiteral("</table></body></html>\n");
    return velmora::test::FakeMarketplace::httpOk(cp1252(html), "text/html; charset=windows-1252");
}

// The fake marketplace is given its replies under this text, so the order and spelling of the
// parameters matter. Page 1 carries frompage=0.
QByteArray pagePath(const QString& member, int size, int page)
{
    return (QStringLiteral("/ws/eBayISAPI.dll?ViewFeedback&userid=") + member +
            QStringLiteral("&items=") + QString::number(size) + QStringLiteral("&page=") +
            QString::number(page) + QStringLiteral("&frompage=") + QString::number(page - 1) +
            QStringLiteral("&item=-1&de=off"))
        .toLatin1();
}

QByteArray countPath(const QString& member)
{
    return pagePath(member, 25, 1);
}

// The database is opened before the store is made, since the store keeps a reference to it. A
// failed open ends the setup there, before the prompt is replaced.
void RatingFixture::SetUp()
{
    downloads() = DownloadShared();
    quellin::clsEbay::setIdleTimeoutMs(60000);
    m_market.serveAllRoles();
    QString error;
    ASSERT_TRUE(db::openSharedDatabase(m_db, m_suite.binDir() + QStringLiteral("/velmora.mdb"),
                                       QStringLiteral("testpass"), &error))
        << error.toStdString();
    m_store = std::make_unique<RatingStore>(m_db);
    // Each report is kept in order and answered with m_answer as it stands at that moment, so a
    // test can change the answer between reports.
    m_oldPrompt = errors::setPrompt([this](const errors::ErrorInfo& info) {
        m_reported.append(info);
        return m_answer;
    });
}

void RatingFixture::TearDown()
{
    // The replaced prompt captures this fixture, so the old one must be back before the fixture
    // goes.
    errors::setPrompt(m_oldPrompt);
    // The store holds statements on the database and has to go before it is closed.
    m_store.reset();
    m_db.close();
    // Access objects dropped with deleteLater go before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// `total` is what the pages claim and `delivered` how many ratings they really contain; a negative
// `delivered` means all of them. With 60 and 50, the pages announce 60 but list 50, which leaves
// ten for placeholders.
void RatingFixture::serveRatings(const QString& member, int total, int delivered)
{
    const QList<PageRating> all = makeRatings(delivered < 0 ? total : delivered);
    // The count request asks the first page of 25.
    for (int size : {25, 50, 100, 200}) {
        // Rounds up: 60 ratings at 25 a page give 3 pages, the last with 10. With no ratings there
        // is still one page, so the first request finds a reply.
        const int pages = qMax(1, (int(all.size()) + size - 1) / size);
        for (int p = 1; p <= pages; ++p)
            m_market.setReply(pagePath(member, size, p),
                              ratingPage(member, total, all.mid((p - 1) * size, size)));
    }
}

RatingPage RatingFixture::storedRows(RatingTable table, const QString& owner)
{
    RatingPage rows;
    // Starts are 1-based: 1, 201, 401. A short page ends the loop, so exactly 200 rows take a
    // second, empty read.
    for (long start = 1;; start += kPageRows) {
        const auto page = table == RatingTable::Eigen ? m_store->read_Bewertungen(owner, start)
                                                      : *m_store->read_BewertungenTemp(owner, start);
        rows += page;
        if (page.size() < kPageRows)
            break;
    }
    return rows;
}

// The statement must have one parameter, as `value` is bound in every case. Gives -1 when no row
// comes back, which keeps that apart from a count of 0.
qint64 RatingFixture::count(const QString& sql, const QVariant& value)
{
    db::Statement st = m_db.prepare(sql);
    st.bind(1, value);
    const qint64 n = st.step() ? st.number(0) : -1;
    st.reset();
    return n;
}

QStringList RatingFixture::rowTexts(const QString& sql, const QVariant& value)
{
    db::Statement st = m_db.prepare(sql);
    // An invalid value stands for a statement without parameters.
    if (value.isValid())
        st.bind(1, value);
    QStringList rows;
    while (st.step()) {
        QStringList fields;
        for (int c = 0; c < st.columnCount(); ++c)
            fields << st.text(c);
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// Makes writes fail for want of room: a file of 50 pages with `pages` 2 may grow to 52, and 0
// allows no new page. A negative value lifts the limit again.
void RatingFixture::limitGrowth(qint64 pages)
{
    db::Statement st = m_db.prepare(QStringLiteral("PRAGMA page_count"));
    ASSERT_TRUE(st.step());
    const qint64 now = st.number(0);
    st.reset();
    // PRAGMA takes no parameters; the number is our own.
    m_db.exec(QStringLiteral("PRAGMA max_page_count = ") +
              QString::number(pages < 0 ? 1073741823 : now + pages));
}

// Events run in turns of at most about 20 ms until the condition holds or the time is up. The
// condition is asked once more at the end, so one met during the last turn still counts.
bool RatingFixture::waitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace velmora::rating::test
