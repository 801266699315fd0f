#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "common/errors/WriteLock.h"
#include "common/errors/tests/PromptFixture.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>

using namespace velmora;

namespace {

class WriteLock : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // A file with one table, as each program opens it. The lock is waited for
    // long enough for a slow machine; a case about the wait sets a short one.
    static void open(db::Database& d, const QString& path, int busyMs = 30000)
    {
        db::OpenOptions o;
        o.create = true;
        o.busyTimeoutMs = busyMs;
        o.initialise = [](db::Database& x) { x.exec(QStringLiteral("CREATE TABLE t (v TEXT)")); };
        QString error;
        ASSERT_TRUE(d.open(path, QStringLiteral("geheim"), o, &error)) << error.toStdString();
    }

    // Captures what the check says instead of failing the test.
    struct Told
    {
        Told()
        {
            old = errors::setBoxUnderWriteLock([this](const QString& what) { boxes << what; });
        }
        ~Told() { errors::setBoxUnderWriteLock(std::move(old)); }
        QStringList boxes;
        errors::BoxUnderWriteLock old;
    };

    QTemporaryDir m_dir;
};

TEST_F(WriteLock, HeldWhileAnyConnectionOfThisProcessHasAWriteTransactionOpen)
{
    db::Database a, b, sameFile;
    open(a, path("a.db"));
    open(b, path("b.db"));
    open(sameFile, path("a.db"), 50);
    ASSERT_FALSE(db::writeTransactionOpen());
    ASSERT_FALSE(errors::writeLockHeld());
    {
        db::Transaction outer(a);
        EXPECT_TRUE(errors::writeLockHeld());
        {
            db::Transaction nested(a);
            db::Transaction joined(a, db::Transaction::Nesting::Join);
            nested.rollback();
        }
        EXPECT_TRUE(errors::writeLockHeld());
        // A begin that waits in vain for the lock takes none.
        EXPECT_THROW(db::Transaction{sameFile}, db::Error);
        {
            db::Transaction other(b);
            outer.commit();
            EXPECT_TRUE(errors::writeLockHeld()) << "b's is still open";
        }
        EXPECT_FALSE(errors::writeLockHeld());
    }
    {
        std::optional<db::Transaction> t;
        t.emplace(a);
        t.reset(); // rolled back unless committed
        EXPECT_FALSE(errors::writeLockHeld());
    }
    // A lock taken by hand, as another program's, is not this program's transaction.
    sameFile.exec(QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_FALSE(errors::writeLockHeld());
    sameFile.exec(QStringLiteral("ROLLBACK"));
}

// The shared test main fails the test wherever a box would stand under the
// lock: a report to a test prompt, a runHandled step, a modal window.
TEST_F(WriteLock, EveryBoxUnderTheLockFailsTheTest)
{
    db::Database d;
    open(d, path("a.db"));
    ScriptedPrompt prompt(errors::Next);
    const errors::ErrorInfo info{5, QStringLiteral("Ungültiger Prozeduraufruf"),
                                 QStringLiteral("modTest"), QStringLiteral("speichern"), 50010};

    EXPECT_NONFATAL_FAILURE(
        {
            db::Transaction t(d);
            errors::report(info);
        },
        "a box opens inside a write transaction: error report 5");
    EXPECT_NONFATAL_FAILURE(
        {
            db::Transaction t(d);
            VELMORA_PROC("modTest", "Public Sub speichern()");
            errors::runHandled("modTest", "speichern",
                               [] { throw errors::Error(3021, QStringLiteral("Kein Datensatz")); });
        },
        "Kein Datensatz\" of modTest.speichern, inside [modTest] Public Sub speichern()");
    EXPECT_NONFATAL_FAILURE(
        {
            db::Transaction t(d);
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Velmora"),
                            QStringLiteral("Fehler beim Speichern"));
            box.setModal(true);
            box.show();
        },
        "QMessageBox \"Velmora\": Fehler beim Speichern");
    EXPECT_NONFATAL_FAILURE(
        {
            db::Transaction t(d);
            errors::boxOpens("a prompter's question");
        },
        "a prompter's question at ");
    EXPECT_EQ(prompt.reports.size(), 2u);

    // Once the transaction has ended, the same boxes pass.
    errors::report(info);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Velmora"), QStringLiteral("Fehler"));
    box.setModal(true);
    box.show();
    box.hide();
    // A window that is not modal blocks nothing.
    db::Transaction t(d);
    QWidget plain;
    plain.show();
}

// In a program the box is shown all the same and the log says where.
TEST_F(WriteLock, WithoutAHandlerTheBoxIsShownAndLogged)
{
    db::Database d;
    open(d, path("a.db"));
    const errors::BoxUnderWriteLock old = errors::setBoxUnderWriteLock({});
    static QStringList logged;
    logged.clear();
    const QtMessageHandler oldLog = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    ScriptedPrompt prompt(errors::Retry);
    short answer = -1;
    {
        db::Transaction t(d);
        answer = errors::report({9, QStringLiteral("Index außerhalb"), QStringLiteral("modTest"),
                                 QStringLiteral("lesen"), 50010});
    }
    qInstallMessageHandler(oldLog);
    errors::setBoxUnderWriteLock(old);
    EXPECT_EQ(answer, errors::Retry);
    EXPECT_EQ(prompt.reports.size(), 1u);
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_TRUE(logged.front().startsWith(
        QStringLiteral("a box opens while this program holds the database's write lock:")))
        << logged.front().toStdString();
}

// Steps that report their own failures, run inside a store's transaction under
// FailuresPassUp: the failure leaves the store, which is undone, and the guard
// around it reports once, naming the step.
TEST_F(WriteLock, UnderFailuresPassUpAStepsFailureIsReportedOnceAfterTheRollback)
{
    db::Database d, other;
    open(d, path("a.db"));
    open(other, path("a.db"));
    Told told;
    struct Case
    {
        short answer;
        int runs;
        qint64 stored;
    };
    for (const Case c :
         {Case{errors::Retry, 2, 2}, Case{errors::Next, 1, 0}, Case{errors::Leave, 1, 0}}) {
        SCOPED_TRACE(c.answer);
        d.exec(QStringLiteral("DELETE FROM t"));
        int runs = 0;
        bool failed = false; // the check fails once
        bool otherWrote = false;
        std::vector<errors::ErrorInfo> reports;
        const errors::Prompt oldPrompt = errors::setPrompt([&](const errors::ErrorInfo& e) {
            reports.push_back(e);
            // Another program writes while the report stands.
            try {
                other.exec(QStringLiteral("INSERT INTO t VALUES ('andere')"));
                other.exec(QStringLiteral("DELETE FROM t WHERE v = 'andere'"));
                otherWrote = true;
            } catch (const db::Error&) {
            }
            return c.answer;
        });
        errors::guard([&] {
            ++runs;
            db::Transaction t(d);
            const errors::FailuresPassUp passUp;
            for (const char* v : {"eins", "zwei"}) {
                d.prepare(QStringLiteral("INSERT INTO t VALUES (?1)")).bind(1, v).exec();
                errors::runHandled("modTest", "pruefen", [&] {
                    VELMORA_PROC("modTest", "Public Function pruefen() As Boolean");
                    if (!failed && qstrcmp(v, "zwei") == 0) {
                        failed = true;
                        throw errors::Error(3021, QStringLiteral("Kein aktueller Datensatz."));
                    }
                });
            }
            t.commit();
        });
        errors::setPrompt(oldPrompt);
        EXPECT_EQ(runs, c.runs);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].number, 3021);
        EXPECT_EQ(reports[0].procedure, QStringLiteral("pruefen"));
        EXPECT_TRUE(otherWrote);
        db::Statement count = d.prepare(QStringLiteral("SELECT count(*) FROM t"));
        ASSERT_TRUE(count.step());
        EXPECT_EQ(count.number(0), c.stored);
    }
    EXPECT_TRUE(told.boxes.isEmpty()) << told.boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(errors::FailuresPassUp::active());
}

// runStore(): each failure is reported once, after the store is undone. "Next"
// to a failure that a step handling its own failures passed up runs the store
// again, and that step goes on after it, each time it meets it (nested in
// another such step too); "next" to a failure of any other step leaves the
// store out; leave gives false.
TEST_F(WriteLock, RunStoreGoesOnAfterTheStepThatFailedWhenAnsweredNext)
{
    db::Database d, other;
    open(d, path("a.db"));
    open(other, path("a.db"));
    Told told;
    const auto insert = [&](const char* v) {
        d.prepare(QStringLiteral("INSERT INTO t VALUES (?1)")).bind(1, v).exec();
    };
    // Fails every time: the cause stays.
    const auto check = [&](const char* procedure) {
        errors::runHandled("modTest", procedure, [&] {
            VELMORA_PROC("modTest", "Public Function pruefen() As Boolean");
            throw errors::Error(3021, QStringLiteral("Kein aktueller Datensatz."));
        });
    };
    const struct
    {
        const char* name;
        std::function<void()> body; // between "eins" and "zwei"
        QList<short> answers;
        int runs;
        bool result;
        const char* stored;
    } cases[] = {
        {"own handler, next", [&] { check("pruefen"); }, {errors::Next}, 2, true, "eins,zwei"},
        {"own handler met twice, next to each", [&] { check("pruefen"); check("pruefen"); },
         {errors::Next, errors::Next}, 3, true, "eins,zwei"},
        {"nested in another step, next",
         [&] {
             errors::runHandled("modTest", "aussen", [&] {
                 check("pruefen");
                 insert("innen");
             });
         },
         {errors::Next}, 2, true, "eins,innen,zwei"},
        {"own handler, retry then next", [&] { check("pruefen"); }, {errors::Retry, errors::Next},
         3, true, "eins,zwei"},
        {"own handler, leave", [&] { check("pruefen"); }, {errors::Leave}, 1, false, ""},
        {"no handler of its own, next",
         [&] {
             VELMORA_PROC("modTest", "Public Function pruefen() As Boolean");
             throw errors::Error(3021, QStringLiteral("Kein aktueller Datensatz."));
         },
         {errors::Next}, 1, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.exec(QStringLiteral("DELETE FROM t"));
        int runs = 0, otherWrote = 0;
        QList<short> answers = c.answers;
        QStringList reported;
        const errors::Prompt oldPrompt = errors::setPrompt([&](const errors::ErrorInfo& e) {
            reported << e.procedure;
            try {
                other.exec(QStringLiteral("INSERT INTO t VALUES ('andere')"));
                other.exec(QStringLiteral("DELETE FROM t WHERE v = 'andere'"));
                ++otherWrote;
            } catch (const db::Error&) {
            }
            return answers.isEmpty() ? short(errors::Leave) : answers.takeFirst();
        });
        const bool result = errors::runStore([&](errors::GoOnAnswers& a) {
            ++runs;
            db::Transaction t(d);
            const errors::FailuresPassUp passUp(a);
            insert("eins");
            c.body();
            insert("zwei");
            t.commit();
        });
        errors::setPrompt(oldPrompt);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(reported.size(), c.answers.size());
        EXPECT_EQ(reported.filter(QStringLiteral("pruefen")).size(), reported.size());
        EXPECT_EQ(otherWrote, c.answers.size());
        db::Statement rows = d.prepare(QStringLiteral("SELECT group_concat(v) FROM t"));
        ASSERT_TRUE(rows.step());
        EXPECT_EQ(rows.text(0).toStdString(), c.stored);
    }
    EXPECT_TRUE(told.boxes.isEmpty()) << told.boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(errors::FailuresPassUp::active());
}

} // namespace
