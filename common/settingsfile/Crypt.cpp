/*
 * Finds the password key and runs funKrypt with it or another key, turning every exception into a
 * fixed filler text.
 */
#include "common/settingsfile/Crypt.h"

#include "common/settingsfile/modIni.h"
#include "platform/registry/Registry.h"

namespace velmora::settingsfile {

QString defaultCryptKey()
{
    return QStringLiteral("N;xn?>yVm:i<hA!-2");
}

QString cryptKey()
{
    const auto v = registry::read(registry::Hive::LocalMachine,
                                  QStringLiteral("SOFTWARE\\QUOR GMBH\\Scrambling"),
                                  QStringLiteral("CryptKey"));
    const QString text = v ? v->toString() : QString();
    return text.isEmpty() ? defaultCryptKey() : text;
}

QString Crypt(const QString& Inp, const QString& Key, bool mode)
{
    try {
        // The total is dropped, so restoring with a different key can give different text instead
        // of the filler.
        qint64 sum = 0;
        return funKrypt(Inp, Key, mode, sum);
    } catch (...) {
        return QString(21, QLatin1Char('x'));
    }
}

} // namespace velmora::settingsfile
