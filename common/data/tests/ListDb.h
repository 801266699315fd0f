#pragma once

#include "common/data/CenterMessages.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "testsupport/TempSuite.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace velmora::test {

// A temporary program folder with a real encrypted shared database (whole schema)
// and the standard user "ich".
class ListDb
{
public:
    ListDb();
    ~ListDb();

    db::Database& db() { return m_db; }
    TempSuite& suite() { return m_suite; }
    qint64 count(const QString& sql, const QStringList& values = {});
    QStringList column(const QString& sql, const QStringList& values = {});
    void run(const QString& sql, const QStringList& values = {});

private:
    TempSuite m_suite;
    db::Database m_db;
};

// A list database for each test, with the procedures the reporter was asked
// about; every report is answered with leave.
class ListDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldPrompt = errors::setPrompt([this](const errors::ErrorInfo& e) {
            reported.append(e.procedure);
            return short(errors::Leave);
        });
    }
    void TearDown() override { errors::setPrompt(m_oldPrompt); }

    ListDb data;
    QStringList reported;

private:
    errors::Prompt m_oldPrompt;
};

// Records every notice posted while it lives.
class RecordingPoster : public data::CenterMessages
{
public:
    struct Notice
    {
        QString text;
        long kind;
        QString text2;
        QString text3;
    };
    RecordingPoster() { data::setCenterMessages(this); }
    ~RecordingPoster() override { data::setCenterMessages(nullptr); }
    void AddCenterMessage(const QString& Text, long Kind, const QString& Text2,
                          const QString& Text3) override
    {
        notices.append({Text, Kind, Text2, Text3});
    }
    QList<Notice> notices;
};

} // namespace velmora::test
