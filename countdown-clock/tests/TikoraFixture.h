#pragma once

#include "countdown-clock/ui/frmmain.h"

#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace velmora::tikora::test {

// A program folder with config.ini (member "hansi"), the shared database, a
// clock at 20.11.2005 19:50:10, an error prompt that leaves and records, and a
// desktop whose messages and links are recorded.
class TikoraFixture : public ::testing::Test
{
protected:
    static const QDateTime kNow;

    void SetUp() override;
    void TearDown() override;

    // config.ini's content before the window loads.
    virtual QByteArray config() const;

    // Opens the window through its start sequence.
    void load();
    db::Database& shared();
    void run(const QString& sql, std::initializer_list<QVariant> values = {});
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {});
    void addTikora(const QString& item, const QDateTime& end, const QString& user = QStringLiteral("hansi"),
                   int lead1 = 0, const QString& title = QStringLiteral("Titel"));
    void addWatcher(const QString& item, const QDateTime& end, bool tikora, bool redlist = false,
                    const QString& user = QStringLiteral("hansi"));

    velmora::test::TempSuite m_suite;
    velmora::test::FakeClock m_clock{kNow};
    std::unique_ptr<ui::frmmain> m_win;
    QStringList m_critical, m_asked, m_opened, m_exclaimed;
    bool m_answer = true;
    QList<errors::ErrorInfo> m_reported;
    // The program's own desktop, before the fixture records in its place.
    ui::Desktop m_oldDesktop;

private:
    errors::Prompt m_oldPrompt;
};

} // namespace velmora::tikora::test
