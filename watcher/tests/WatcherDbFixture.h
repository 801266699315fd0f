#pragma once

#include "watcher/tests/WatcherFakes.h"

#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include <QVariant>
#include <gtest/gtest.h>

#include <initializer_list>

namespace velmora::watcher::fakes {

// One watch-list row; what is not given is Null or False.
struct Row
{
    QString user = QStringLiteral("hansi");
    QString item;
    QString seller = QStringLiteral("otto");
    QDateTime end = QDateTime();
    bool redlist = false;
    bool ended = false;
    bool checked = false;
    bool neu = false;
    long ratingV = 0;
};

// A program folder whose config names a fresh shared database, the member
// "hansi", the watcher's connections open, a clock standing at 20.11.2005
// 19:50:10, a recorder in place of the list window, a recording desktop and an error prompt that
// answers "leave" and records what it saw.
class WatcherDbFixture : public ::testing::Test
{
protected:
    static const QDateTime kNow;

    void SetUp() override;
    void TearDown() override;

    db::Database& shared();
    db::Database& categories();
    void run(db::Database& db, const QString& sql, std::initializer_list<QVariant> values = {});
    QVariant scalar(db::Database& db, const QString& sql,
                    std::initializer_list<QVariant> values = {});
    void addRow(const Row& row);
    void queue(const QString& user, const QString& item, const QString& eigene);
    void addCategory(qint64 number, bool main, const QString& name, const QString& austrian = {});
    // The given columns of a member's stored row of an item, "|" between them,
    // "Null" for Null; "<none>" where there is no row.
    QString stored(const QString& item, const QString& columns,
                   const QString& user = QStringLiteral("hansi"));

    velmora::test::TempSuite m_suite;
    velmora::test::FakeClock m_clock{kNow};
    SettingsReset m_reset;
    ListRecorder m_list;
    RecordingDesktop m_desktop;
    QList<errors::ErrorInfo> m_reported;

private:
    errors::Prompt m_oldPrompt;
};

} // namespace velmora::watcher::fakes
