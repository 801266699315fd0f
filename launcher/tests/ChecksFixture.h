#pragma once

#include "common/data/CenterMessages.h"
#include "common/data/SellerWatch.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "launcher/checks/CheckWindow.h"
#include "platform/clock/ClockSetter.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FakeMarketplace.h"
#include "testsupport/TempSuite.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace velmora::launcher::test {

using namespace velmora::data;

struct Notice
{
    QString text;
    long kind;
    QString text2;
    QString text3;
    // "kind|text|text2|text3"
    QString line() const;
};

class RecordingPoster : public CenterMessages
{
public:
    void AddCenterMessage(const QString& Text, long Kind, const QString& Text2,
                          const QString& Text3) override
    {
        notices.append({Text, Kind, Text2, Text3});
    }
    QStringList lines() const;
    QList<Notice> notices;
};

// Takes the clock settings instead of the machine.
class RecordingClockSetter : public platform::ClockSetter
{
public:
    bool setSystemTime(const QDateTime& when, QString* error) override
    {
        calls.append(when);
        if (!refuse)
            return true;
        *error = QStringLiteral("verweigert");
        return false;
    }
    QList<QDateTime> calls;
    bool refuse = false;
};

// A temporary program folder whose servers all point at a fake marketplace, a
// fresh encrypted database with the standard user "hansi", a clock standing at
// 20.11.2005 19:50:10, recording notices, boxes, error reports and timer
// switches, and the check window over all of it.
class ChecksFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void run(const QString& sql, std::initializer_list<QVariant> values = {});
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {});
    void addWatcherRow(const QString& item, const QString& end, const QString& price = {},
                       long bids = 0, const QString& bidder = {}, const QString& quantity = {});

    // A fixture page of the marketplace tests, with texts replaced.
    static QByteArray page(const char* name,
                           std::initializer_list<std::pair<QByteArray, QByteArray>> changes = {});
    static QByteArray itemPath(const QString& item);
    static QByteArray listingPath(const QString& member);

    // The texts of the check log, oldest first, without their time stamps.
    QStringList logLines() const;
    // Runs the event loop until `done` holds (bounded).
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 60000);
    bool runOver() const;
    // Records the boxes the check window asks for.
    void listen();
    // Makes the check window anew; empty hooks take the fixture's online flag
    // and timer count.
    void remakeWindow(CheckWindow::Hooks hooks = {});
    // The window's marketplace objects are made for the test to drive: their
    // requests go to a server that never answers, every event comes from the test.
    void driveMarketplace();
    // The newest driven marketplace object; fails the test when none was made.
    quellin::clsEbay& current();

    velmora::test::TempSuite m_suite;
    velmora::test::FakeMarketplace m_fake;
    QTemporaryDir m_dir;
    db::Database m_db;
    velmora::test::FakeClock m_clock{QDateTime(QDate(2005, 11, 20), QTime(19, 50, 10))};
    RecordingPoster m_poster;
    RecordingClockSetter m_setter;
    QStringList m_boxes;
    // What happens while a critical box is open.
    std::function<void()> m_whileBox;
    int m_timerOn = 0;
    bool m_online = true;
    QList<errors::ErrorInfo> m_reported;
    // The answer to a report, and what happens while the report window is open.
    short m_answer = errors::Leave;
    std::function<void()> m_whileReported;
    int m_ended = 0; // times the answer "end" ended the program
    QList<QPointer<quellin::clsEbay>> m_made;
    std::unique_ptr<SellerWatch> m_sellers;
    std::unique_ptr<CheckWindow> m_window;

private:
    errors::Prompt m_oldPrompt;
    errors::EndAction m_oldEnd;
};

} // namespace velmora::launcher::test
