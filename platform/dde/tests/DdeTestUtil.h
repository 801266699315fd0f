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

template <class Pred> bool waitUntil(Pred pred, int ms = 5000)
{
    return QTest::qWaitFor(pred, ms);
}

} // namespace velmora::dde::test
