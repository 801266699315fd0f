#pragma once

#include "marketplace-access/QuellinExport.h"

#include <QAbstractSocket>
#include <QString>

namespace velmora::quellin {

// A socket failure as the callers know it: the Winsock number and the system's
// German text for it.
struct SocketFailure
{
    qint16 number = 0;
    QString text;
};

// `detail` is the socket's own error text; Qt reports unreachable networks,
// unreachable hosts and connect time-outs under one error kind and only the
// text tells them apart.
QUELLIN_EXPORT SocketFailure socketFailure(QAbstractSocket::SocketError error,
                                           const QString& detail = QString());

// A reply whose connection ended before the end its headers announce: Qt
// reports a reset connection as the server's normal close.
QUELLIN_EXPORT SocketFailure connectionLost();

// A request that went silent for too long.
QUELLIN_EXPORT SocketFailure timedOut();

// A reply longer than the caller will hold.
QUELLIN_EXPORT SocketFailure tooLarge();

} // namespace velmora::quellin
