#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTest>

namespace velmora::dde::test {

// A service name no other test process uses at the same time.
inline QString uniqueService(const char* tag)
{
    static int counter = 0;
    return QStringLiteral("t-%1-%2-%3")
        .arg(QString::fromLatin1(tag))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter);
}

// The bound is for a busy machine; a wait that holds ends at once.
template <class Pred> bool waitUntil(Pred pred, int ms = 30000)
{
    return QTest::qWaitFor(pred, ms);
}

} // namespace velmora::dde::test
