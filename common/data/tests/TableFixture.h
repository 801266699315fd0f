#pragma once

#include "common/data/CenterMessages.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "testsupport/FakeClock.h"

#include <QList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>

namespace velmora::data::test {

extern const QString kPassword;

struct Notice
{
    QString text;
    long kind;
    QString text2;
    QString text3;
};

class RecordingPoster : public CenterMessages
{
public:
    void AddCenterMessage(const QString& Text, long Kind, const QString& Text2,
                          const QString& Text3) override
    {
        notices.append({Text, Kind, Text2, Text3});
    }
    QList<Notice> notices;
};

// A fresh encrypted shared database, the standard user "hansi", the default
// reminders, a clock standing at 20.11.2005 19:50:10, a recording notice poster
// and an error prompt that answers as the test says and records what it saw.
class TableFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // One statement with bound values (QVariant() binds Null).
    void run(const QString& sql, std::initializer_list<QVariant> values = {});
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {});

    // A watcher row; texts and flags as given, the rest Null or 0.
    void addWatcherRow(const QString& user, const QString& item, const QString& end,
                       bool tikora = false, bool redlist = false);
    void addTikoraRow(const QString& user, const QString& item, const QString& end,
                      const QString& r1, const QString& r2, const QString& r3, bool f1, bool f2,
                      bool f3, bool popup, const QString& title = QStringLiteral("Titel"));

    QTemporaryDir m_dir;
    QString m_path;
    db::Database m_db;
    velmora::test::FakeClock m_clock{QDateTime(QDate(2005, 11, 20), QTime(19, 50, 10))};
    RecordingPoster m_poster;
    short m_answer = errors::Leave;
    QList<errors::ErrorInfo> m_reported;

private:
    errors::Prompt m_oldPrompt;
};

} // namespace velmora::data::test
