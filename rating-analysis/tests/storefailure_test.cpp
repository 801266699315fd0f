#include "rating-analysis/tests/WindowFixture.h"

#include "rating-analysis/core/StoreLines.h"
#include "rating-analysis/ui/RatingList.h"

#include "common/data/UserData.h"
#include "common/errors/Pannix.h"
#include "testsupport/CallStackRows.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>

// Ratings that the database refuses part-way through a store: a file that is
// full (max_page_count) and a trigger that raises. A batch is stored whole or
// not at all, the failure is reported, and rows stored before stay.
namespace velmora::rating::test {

namespace {

const QString kMember = QStringLiteral("hansi");
const QString kFull = QStringLiteral("database or disk is full");

class StoreFailureTest : public OwnRuntimeWindowFixture
{
protected:
    long own(const QString& owner = kMember) { return data::read_Anzahl(m_db, owner); }
    long temp(const QString& owner) { return m_store->read_AnzahlTemp(owner); }
    void expectReported(const char* procedure, const QString& description)
    {
        ASSERT_EQ(m_reported.size(), 1);
        EXPECT_EQ(m_reported[0].module, QStringLiteral("frmAnzeige"));
        EXPECT_EQ(m_reported[0].procedure, QLatin1String(procedure));
        EXPECT_EQ(m_reported[0].description, description);
    }

    // The marketplace's ratings of the member, newest first: the oldest five
    // are stored before the store under test.
    const QList<PageRating> m_all = makeRatings(455);
    const QStringList m_new = linesOf(m_all.mid(0, 450));
    const QStringList m_earlier = linesOf(m_all.mid(450));
};

TEST_F(StoreFailureTest, FullFileInTheMiddleOfABatchKeepsNothingOfItAndReportsIt)
{
    for (const int room : {10, 20, 30}) {
        SCOPED_TRACE(room);
        m_db.exec(QStringLiteral("DELETE FROM Bewertungeneigen"));
        ASSERT_EQ(storeOwnLines(*m_store, m_earlier, kMember).rows, 5);
        m_reported.clear();
        limitGrowth(room);
        const StoredLines stored = storeOwnLines(*m_store, m_new, kMember);
        limitGrowth(-1);
        EXPECT_FALSE(stored.complete);
        expectReported("Command7_Click", kFull);
        // Whole batches only, the newest first; the earlier rows stay.
        EXPECT_LT(stored.rows, 450);
        EXPECT_EQ(stored.rows % kPageRows, 0);
        EXPECT_EQ(own(), 5 + stored.rows);
        const RatingPage rows = storedRows(RatingTable::Eigen, kMember);
        ASSERT_EQ(rows.size(), 5 + stored.rows);
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].comment, m_all[i < stored.rows ? i : 450 + i - stored.rows].comment)
                << i;
    }
}

TEST_F(StoreFailureTest, RowRefusedByATriggerUndoesItsBatchAsTheAnswerSays)
{
    const struct
    {
        const char* name;
        RatingTable table;
        short answer;
        int stored;
        bool complete;
    } cases[] = {
        {"own, leave", RatingTable::Eigen, errors::Leave, 200, false},
        {"own, next", RatingTable::Eigen, errors::Next, 250, false},
        {"own, retry after the cause is gone", RatingTable::Eigen, errors::Retry, 450, true},
        // A search's store keeps nothing of itself when it falls short.
        {"other member, leave", RatingTable::Temp, errors::Leave, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool own = c.table == RatingTable::Eigen;
        const QString owner = QString::fromLatin1(c.name);
        const QString table =
            own ? QStringLiteral("Bewertungeneigen") : QStringLiteral("BewertungenTemp");
        // Line 300 lies in the second batch of 200.
        m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ") + table +
                  QStringLiteral(" WHEN NEW.Bewertungstext = '") + m_all[299].comment +
                  QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
        m_reported.clear();
        const errors::Prompt fixturePrompt = errors::setPrompt([&](const errors::ErrorInfo& info) {
            m_reported.append(info);
            if (c.answer == errors::Retry)
                m_db.exec(QStringLiteral("DROP TRIGGER refuse"));
            return c.answer;
        });
        const StoredLines stored =
            own ? storeOwnLines(*m_store, m_new, owner) : replaceTempLines(*m_store, m_new, owner);
        errors::setPrompt(fixturePrompt);
        m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        expectReported(own ? "Command7_Click" : "saveTemp", QStringLiteral("verweigert"));
        EXPECT_EQ(stored.rows, c.stored);
        EXPECT_EQ(stored.complete, c.complete);
        EXPECT_EQ(own ? this->own(owner) : temp(owner), c.stored);
        const RatingPage rows = storedRows(c.table, owner);
        ASSERT_EQ(rows.size(), c.stored);
        // No row of the refused batch, not even those before the refused one.
        if (!c.complete) {
            for (const RatingRow& row : rows)
                EXPECT_FALSE(row.comment == m_all[200].comment ||
                             row.comment == m_all[299].comment);
        }
    }
}

TEST_F(StoreFailureTest, PlaceholdersAreAddedAllOrNone)
{
    ASSERT_EQ(storeOwnLines(*m_store, m_earlier, kMember).rows, 5);
    // The third placeholder is refused.
    m_db.exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Bewertungeneigen WHEN NEW.Bewertungszahl = 0 "
        "AND (SELECT count(*) FROM Bewertungeneigen WHERE Bewertungszahl = 0) >= 2 "
        "BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
    EXPECT_EQ(addPlaceholders(*m_store, kMember, 10), 0);
    expectReported("Command7_Click", QStringLiteral("verweigert"));
    EXPECT_EQ(own(), 5);

    m_reported.clear();
    m_db.exec(QStringLiteral("DROP TRIGGER refuse"));
    limitGrowth(0);
    EXPECT_EQ(addPlaceholders(*m_store, kMember, 1000), 0);
    limitGrowth(-1);
    expectReported("Command7_Click", kFull);
    EXPECT_EQ(own(), 5);
}

// A search's store in place of the member's earlier rows, refused after none,
// one or two of its batches had been committed, or when the earlier rows are to
// go: the earlier rows stay exactly as they were, nothing of the search stays,
// other members' rows (also one added while the store ran) are untouched, and
// the failure is reported once. A store that gets through replaces them.
TEST_F(StoreFailureTest, SearchStoreReplacesTheMembersRowsWholeOrNotAtAll)
{
    const QString rowsOf =
        QStringLiteral("SELECT rowid, * FROM BewertungenTemp WHERE Usereigen = ? ORDER BY rowid");
    const QString rowsOfOthers =
        QStringLiteral("SELECT rowid, * FROM BewertungenTemp WHERE Usereigen <> ? ORDER BY rowid");
    struct Outcome
    {
        bool reported;
        qsizetype committed; // rows of the search seen stored while it ran
    };
    // The search's store of m_new for kMember, `arrange` done after the mark
    // is known. Checked: one report and nothing changed, or no report and the
    // member's rows replaced; other members' rows untouched either way.
    const auto run = [&](const std::function<void(qint64 mark)>& arrange, short answer,
                         const QString& failure) -> Outcome {
        m_db.exec(QStringLiteral("DELETE FROM BewertungenTemp"));
        EXPECT_TRUE(replaceTempLines(*m_store, m_earlier, kMember).complete);
        EXPECT_TRUE(replaceTempLines(*m_store, m_new.mid(0, 3), QStringLiteral("zweite")).complete);
        const QStringList before = rowTexts(rowsOf, kMember);
        QStringList others = rowTexts(rowsOfOthers, kMember);
        const qint64 mark = m_store->lastTempRow();
        m_reported.clear();
        m_answer = answer;
        arrange(mark);
        Outcome outcome{false, 0};
        bool addedOther = false;
        StoreProgress progress;
        progress.yield = [&] {
            db::Statement seen = m_db.prepare(QStringLiteral(
                "SELECT count(*) FROM BewertungenTemp WHERE Usereigen = ? AND rowid > ?"));
            seen.bind(1, kMember).bind(2, static_cast<long long>(mark));
            if (seen.step())
                outcome.committed = qMax(outcome.committed, qsizetype(seen.number(0)));
            // Another member's row above the mark (unless the file is full).
            if (!addedOther)
                addedOther = m_store->save_BewertungenTemp(
                    1, QStringLiteral("dazwischen"), QStringLiteral("K"),
                    QStringLiteral("01.01.2006 10:00"), QStringLiteral("m"), QStringLiteral("1"),
                    QStringLiteral("dritte"), 1);
        };
        const StoredLines stored = replaceTempLines(*m_store, m_new, kMember, progress);
        limitGrowth(-1);
        m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        m_answer = errors::Leave;
        others << rowTexts(rowsOf, QStringLiteral("dritte"));
        std::sort(others.begin(), others.end(), [](const QString& a, const QString& b) {
            return a.section(QLatin1Char('|'), 0, 0).toLongLong() <
                   b.section(QLatin1Char('|'), 0, 0).toLongLong();
        });
        EXPECT_EQ(joined(rowTexts(rowsOfOthers, kMember)), joined(others));
        outcome.reported = !m_reported.isEmpty();
        if (outcome.reported) {
            expectReported("saveTemp", failure);
            EXPECT_FALSE(stored.complete);
            EXPECT_EQ(stored.rows, 0);
            EXPECT_EQ(joined(rowTexts(rowsOf, kMember)), joined(before));
        } else {
            EXPECT_TRUE(stored.complete);
            EXPECT_EQ(stored.rows, 450);
            const RatingPage rows = storedRows(RatingTable::Temp, kMember);
            EXPECT_EQ(rows.size(), 450);
            for (qsizetype i = 0; i < rows.size(); ++i)
                EXPECT_EQ(rows[i].comment, m_all[i].comment) << i;
        }
        return outcome;
    };
    const auto refuseLine = [&](int line) {
        return [this, line](qint64) {
            m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON BewertungenTemp "
                                     "WHEN NEW.Bewertungstext = '") +
                      m_all[line - 1].comment +
                      QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
        };
    };

    // The file full after 0, 1 and 2 batches, until it has room for all.
    QList<qsizetype> committed;
    for (int room = 0;; ++room) {
        SCOPED_TRACE(room);
        ASSERT_LT(room, 300);
        const Outcome o = run([&](qint64) { limitGrowth(room); }, errors::Next, kFull);
        if (HasFailure() || !o.reported)
            break;
        if (!committed.contains(o.committed))
            committed << o.committed;
    }
    EXPECT_EQ(committed, (QList<qsizetype>{0, 200, 400}));

    const struct
    {
        const char* name;
        std::function<void(qint64)> arrange;
        short answer;
        qsizetype committed;
    } cases[] = {
        {"first line refused, leave", refuseLine(1), errors::Leave, 0},
        // Going on after a batch would store what cannot stay.
        {"line 300 refused, next", refuseLine(300), errors::Next, 200},
        {"line 401 refused, leave", refuseLine(401), errors::Leave, 400},
        {"an earlier row refuses to go",
         [this](qint64 mark) {
             m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON BewertungenTemp "
                                      "WHEN OLD.rowid <= ") +
                       QString::number(mark) +
                       QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
         },
         errors::Next, 450},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(c.arrange, c.answer, QStringLiteral("verweigert"));
        EXPECT_TRUE(o.reported);
        EXPECT_EQ(o.committed, c.committed);
    }

    SCOPED_TRACE("nothing refused");
    EXPECT_FALSE(run([](qint64) {}, errors::Leave, {}).reported);
}

// A download started while a store yields, or while the store's failure is
// reported, empties the program's list of lines: the store goes on with the
// lines it began with, and says what became of them.
TEST_F(StoreFailureTest, LinesEmptiedWhileTheStoreRunsAreStoredAllTheSame)
{
    const struct
    {
        const char* name;
        RatingTable table;
        bool inReport; // emptied while the refused line 300 is reported, else at a yield
        QList<PageRating> stored;
        bool complete;
    } cases[] = {
        {"other member, emptied at a yield", RatingTable::Temp, false, m_all.mid(0, 450), true},
        {"own, emptied while a batch is reported", RatingTable::Eigen, true,
         m_all.mid(0, 200) + m_all.mid(400, 50), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString owner = QString::fromLatin1(c.name);
        downloads().colZeilen = m_new;
        StoreProgress progress;
        errors::Prompt fixturePrompt;
        if (c.inReport) {
            m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Bewertungeneigen "
                                     "WHEN NEW.Bewertungstext = '") +
                      m_all[299].comment +
                      QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
            fixturePrompt = errors::setPrompt([](const errors::ErrorInfo&) {
                downloads().colZeilen.clear();
                return short(errors::Next);
            });
        } else {
            progress.yield = [] { downloads().colZeilen.clear(); };
        }
        const StoredLines stored =
            c.table == RatingTable::Eigen
                ? storeOwnLines(*m_store, downloads().colZeilen, owner, progress)
                : replaceTempLines(*m_store, downloads().colZeilen, owner, progress);
        if (c.inReport)
            errors::setPrompt(fixturePrompt);
        m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        EXPECT_EQ(stored.rows, c.stored.size());
        EXPECT_EQ(stored.complete, c.complete);
        QStringList expected;
        for (const PageRating& r : c.stored)
            expected << r.comment;
        QStringList comments;
        for (const RatingRow& row : storedRows(c.table, owner))
            comments << row.comment;
        EXPECT_EQ(joined(comments), joined(expected));
    }
}

// The check as the user runs it, the store refused part-way: the store says
// so, the ratings stored before stay, no placeholder takes the place of a
// rating that came, and the next check fetches what is missing.
TEST_F(StoreFailureTest, CheckWhoseRatingsCannotAllBeStoredSaysSoAndTheNextOneStoresThem)
{
    const auto question = [](int n) -> QString {
        return QStringLiteral("Sie haben ") + QString::number(n) +
               QStringLiteral(" neue Bewertungen. Sollen die neuen Bewertungen geladen werden?");
    };
    const struct
    {
        const char* name;
        bool full; // else a trigger refuses the rating on line 300
        long stored;
        QString failure;
    } cases[] = {
        {"full file", true, 5, kFull},
        {"refused row", false, 205, QStringLiteral("verweigert")},
    };
    serveRatings(kMember, 455);
    m_window->Form_Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.exec(QStringLiteral("DELETE FROM Bewertungeneigen"));
        ASSERT_EQ(storeOwnLines(*m_store, m_earlier, kMember).rows, 5);
        m_messages.clear();
        m_reported.clear();
        if (c.full)
            limitGrowth(10);
        else
            m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Bewertungeneigen "
                                     "WHEN NEW.Bewertungstext = '") +
                      m_all[299].comment +
                      QStringLiteral("' BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
        m_window->logic().Zuvaro1_Click();
        limitGrowth(-1);
        m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        expectReported("Command7_Click", c.failure);
        EXPECT_EQ(m_messages, QStringList{question(450)});
        EXPECT_EQ(own(), c.stored);
        EXPECT_EQ(m_store->read_BewertungenPosZahl(kMember, 0, QStringLiteral("Bewertungeneigen")),
                  0);
        EXPECT_EQ(m_window->lblinfo()->text(),
                  QStringLiteral("Anzeige: 1 - ") + QString::number(qMin(200L, c.stored)) +
                      QStringLiteral(" von ") + QString::number(c.stored));
        EXPECT_TRUE(m_window->button(Button::JetztPruefen)->isEnabled());

        m_messages.clear();
        m_reported.clear();
        m_window->logic().Zuvaro1_Click();
        EXPECT_TRUE(m_reported.isEmpty());
        EXPECT_EQ(m_messages, QStringList{question(int(455 - c.stored))});
        EXPECT_EQ(own(), 455);
        EXPECT_EQ(m_store->read_BewertungenPosZahl(kMember, 0, QStringLiteral("Bewertungeneigen")),
                  0);
    }
}

TEST_F(StoreFailureTest, AFailedPageReadIsReportedByTheListCommandThatAsked)
{
    ASSERT_EQ(storeOwnLines(*m_store, m_earlier, kMember).rows, 5);
    // The count still answers; the page's own columns are gone.
    m_db.exec(QStringLiteral("ALTER TABLE Bewertungeneigen RENAME TO Alt"));
    m_db.exec(QStringLiteral("CREATE VIEW Bewertungeneigen AS SELECT Usereigen, Bewertungszahl, "
                             "Datum FROM Alt"));
    AnzeigeLogic& logic = m_window->logic();
    const struct
    {
        const char* procedure;
        std::function<void()> click;
        int line;
    } cases[] = {
        {"cmdalleanzeigen_Click", [&] { logic.cmdalleanzeigen_Click(); }, 50080},
        {"cmdnext_Click", [&] { logic.cmdnext_Click(); }, 50120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        m_reported.clear();
        c.click();
        ASSERT_EQ(m_reported.size(), 1);
        EXPECT_EQ(m_reported[0].module, QStringLiteral("frmAnzeige"));
        EXPECT_EQ(m_reported[0].procedure, QLatin1String(c.procedure));
        EXPECT_EQ(m_reported[0].line, c.line);
    }
}

// One click that fails in the store lists each procedure it ran through once,
// as the report window shows the list.
TEST_F(StoreFailureTest, EachProcedureOfAFailedStoreStandsOnceInTheReportsCallStack)
{
    const char* const check = "[frmAnzeige] Private Sub Command7_Click()";
    const char* const temp = "[frmAnzeige] Public Sub saveTemp()";
    const struct
    {
        const char* name;
        const char* refuse; // the trigger's table and condition
        std::function<void()> run;
        const char* once;
        const char* never;
    } cases[] = {
        {"check, the new ratings refused", "Bewertungeneigen WHEN NEW.Bewertungszahl > 0",
         [&] {
             serveRatings(kMember, 3);
             m_window->logic().Zuvaro1_Click();
         },
         check, temp},
        {"check, the placeholders refused", "Bewertungeneigen WHEN NEW.Bewertungszahl = 0",
         [&] {
             serveRatings(kMember, 4, 1);
             m_window->logic().Zuvaro1_Click();
         },
         check, temp},
        {"another member's ratings refused", "BewertungenTemp",
         [&] {
             downloads().colZeilen = linesOf(makeRatings(2));
             m_window->logic().storeForeign(QStringLiteral("anna"));
         },
         temp, check},
    };
    m_window->Form_Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.exec(QStringLiteral("DELETE FROM Bewertungeneigen"));
        m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ") +
                  QLatin1String(c.refuse) +
                  QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
        QStringList rows;
        const errors::Prompt fixturePrompt = errors::setPrompt([&](const errors::ErrorInfo& info) {
            m_reported.append(info);
            rows = errors::callStackEntries();
            return short(errors::Leave);
        });
        m_reported.clear();
        errors::clearCallStack();
        c.run();
        errors::setPrompt(fixturePrompt);
        m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        ASSERT_EQ(m_reported.size(), 1);
        EXPECT_EQ(velmora::test::timesListed(rows, c.once), 1) << joined(rows);
        EXPECT_EQ(velmora::test::timesListed(rows, c.never), 0) << joined(rows);
    }
}

// "Jetzt Prüfen" is disabled while its check runs, and the focus moves on to
// the next button; once the check is over, stored or reported, the button
// has it again, so that Space checks again rather than closing the program.
TEST_F(StoreFailureTest, JetztPruefenHasTheFocusAgainWhenItsCheckEnds)
{
    const struct
    {
        const char* name;
        bool refused;
    } cases[] = {
        {"stored", false},
        {"the store refused and reported", true},
    };
    m_window->show();
    m_window->activateWindow();
    m_window->Form_Load();
    QWidget* check = m_window->button(Button::JetztPruefen);
    errors::Pannix report;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.exec(QStringLiteral("DELETE FROM Bewertungeneigen"));
        serveRatings(kMember, 3);
        if (c.refused)
            m_db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Bewertungeneigen "
                                     "BEGIN SELECT RAISE(ABORT, 'verweigert'); END"));
        // The report window, answered once it stands.
        const errors::Prompt fixturePrompt = errors::setPrompt([&](const errors::ErrorInfo& info) {
            m_reported.append(info);
            QTimer::singleShot(0, &report,
                               [&report] { report.cmdContinue(errors::Leave)->click(); });
            return report.ask();
        });
        m_reported.clear();
        m_messages.clear();
        check->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(m_window->focusWidget(), check);
        QTest::keyClick(check, Qt::Key_Space);
        errors::setPrompt(fixturePrompt);
        m_db.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse"));
        EXPECT_EQ(m_reported.size(), c.refused ? 1 : 0);
        EXPECT_EQ(own(), c.refused ? 0 : 3);
        EXPECT_EQ(m_window->focusWidget(), check);

        // Space again: a second check, and Rezumo stays open.
        m_db.exec(QStringLiteral("DELETE FROM Bewertungeneigen"));
        QSignalSpy runs(&m_window->logic(), &AnzeigeLogic::busyChanged);
        QTest::keyClick(m_window->focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_FALSE(runs.isEmpty());
        EXPECT_EQ(m_window->focusWidget(), check);
    }
}

} // namespace

} // namespace velmora::rating::test
