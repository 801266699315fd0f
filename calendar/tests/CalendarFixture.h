#pragma once

#include "calendar/core/CalendarStore.h"
#include "calendar/core/DorvimoSettings.h"

#include "common/db/Database.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace velmora::calendar::test {

// A program folder with config.ini naming a fresh encrypted shared database,
// the member "hansi", and the clock at 13.12.2026 09:15.
class CalendarFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A statement with its values bound in order (QVariant() binds Null).
    db::Statement bound(const QString& sql, std::initializer_list<QVariant> values);
    void run(const QString& sql, std::initializer_list<QVariant> values = {});
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {});

    struct Row
    {
        QString item;
        QString end; // "yyyy-MM-dd HH:mm:ss"
        QString seller = QStringLiteral("someone");
        bool kalender = true;
        QString user = QStringLiteral("hansi");
        bool cancelled = false;
        QString lastUpdate = QStringLiteral("2026-12-01 10:00:00");
    };
    void addRow(const Row& r);

    std::unique_ptr<velmora::test::TempSuite> m_suite;
    std::unique_ptr<velmora::test::FakeClock> m_clock;
    db::Database m_db;
    std::unique_ptr<CalendarStore> m_store;
};

} // namespace velmora::calendar::test
