#pragma once

#include "rating-analysis/core/DownloadShared.h"
#include "rating-analysis/core/RatingStore.h"

#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace velmora::rating::test {

// One rating on a generated page.
struct PageRating
{
    int kind = 1; // 1 positive, 2 neutral, 3 negative
    QString comment;
    bool seller = false;
    QString date; // "dd.MM.yy HH:mm"
    QString member;
    QString item;
};

// A member's ratings as the marketplace's pages carry them, newest first.
QList<PageRating> makeRatings(int count, int firstNumber = 1);
// The ratings as the download hands them to the store, one line each.
QStringList linesOf(const QList<PageRating>& ratings);
// A rating page holding the overview and `rows`; `total` is the count it names
// for `member` (negative: none named).
QByteArray ratingPage(const QString& member, int total, const QList<PageRating>& rows);
// The request path of page `page` of `size` rows of `member`'s ratings.
QByteArray pagePath(const QString& member, int size, int page);
QByteArray countPath(const QString& member);

// The texts joined by "|", for comparisons whose failures read well.
inline std::string joined(const QStringList& texts)
{
    return texts.join(QLatin1Char('|')).toStdString();
}

// The dialog of a download as a test sees it.
class RecordingLade : public LadeView
{
public:
    void setStatus(const QString& text) override { statuses << text; }
    void setCounter(const QString& text) override { counter = text; }
    void setProgressMax(int max) override { progress = max; }
    int progressMax() const override { return progress; }
    void setProgressValue(int value) override { value_ = value; }
    bool askYesNo(const QString& text) override
    {
        questions << text;
        if (onQuestion)
            onQuestion();
        return answer;
    }
    void critical(const QString& text) override { messages << text; }
    void closeDialog() override { closed = true; }

    QStringList statuses;
    QStringList questions;
    QStringList messages;
    QString counter;
    int progress = 100;
    int value_ = 0;
    bool answer = true;
    bool closed = false;
    std::function<void()> onQuestion;
};

// A temporary program folder, a fresh encrypted shared database, the marketplace
// on loopback for every server role, and an error prompt that records.
class RatingFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Serves `total` ratings of `member` (count page and every page size).
    void serveRatings(const QString& member, int total, int delivered = -1);
    // Stored rows of `table` for `owner`, newest first, as the list reads them.
    RatingPage storedRows(RatingTable table, const QString& owner);
    qint64 count(const QString& sql, const QVariant& value);
    // Every row that `sql` gives, each as its fields joined by "|": to compare
    // what is stored before and after. `value` is its one parameter, if any.
    QStringList rowTexts(const QString& sql, const QVariant& value = {});
    // The database file may grow by `pages` pages from now on; a negative
    // number lifts the limit.
    void limitGrowth(qint64 pages);
    // Runs the event loop until `done` holds, at most `ms`.
    bool waitFor(const std::function<bool()>& done, int ms = 60000);

    velmora::test::TempSuite m_suite;
    velmora::test::FakeMarketplace m_market;
    db::Database m_db;
    std::unique_ptr<RatingStore> m_store;
    QList<errors::ErrorInfo> m_reported;
    short m_answer = errors::Leave;
    errors::Prompt m_oldPrompt;
};

} // namespace velmora::rating::test
