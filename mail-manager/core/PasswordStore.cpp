/*
 * Keeps one password in the desktop's keychain, with a value in config.ini as the fallback.
 * Storing tries the keychain first; loading looks at the file first and asks the keychain only
 * when the value there is empty. Both block in runJob, which turns the asynchronous job into a
 * plain yes or no.
 */
#include "mail-manager/core/PasswordStore.h"

#include "common/settingsfile/Crypt.h"
#include "common/settingsfile/modIni.h"
#include "platform/appdir/AppDir.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace velmora::postelo {

namespace {

bool g_secretService = true;
const QString kService = QStringLiteral("Velmora Postelo");
const QString kKey = QStringLiteral("SMTP-Kennwort");

// Runs a keychain job to its end within a few seconds; false on any failure.
bool runJob(QKeychain::Job& job)
{
    if (!g_secretService || !QCoreApplication::instance())
        return false;
    // The callers keep their jobs on the stack, so the job must not delete itself.
    job.setAutoDelete(false);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    // On a timeout done stays false, which counts as failure.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job.start();
    // A job that finished inside start() has already called quit(), and exec() would then sit
    // until the timeout.
    if (!done)
        loop.exec();
    return done && job.error() == QKeychain::NoError;
}

const settingsfile::modIni& ini()
{
    static const settingsfile::modIni m;
    return m;
}

void writeFileValue(const QString& value)
{
    ini().funIni_SetString(appdir::configIni(), QStringLiteral("Konto"), QStringLiteral("Kennwort"), value,
                           false);
}

} // namespace

void setSecretServiceEnabled(bool on)
{
    g_secretService = on;
}

bool storePassword(const QString& clear)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(kKey);
    job.setTextData(clear);
    if (runJob(job)) {
        // loadPassword prefers the file's value, so an old one left here would hide the new
        // password.
        writeFileValue(QString());
        return true;
    }
    writeFileValue(clear.isEmpty() ? QString()
                                   : settingsfile::Crypt(clear, settingsfile::cryptKey(), true));
    return false;
}

QString loadPassword()
{
    const QString stored = ini().funIni_GetString(appdir::configIni(), QStringLiteral("Konto"),
                                                  QStringLiteral("Kennwort"), QString(), false);
    // A value in the file is the newer one: written when no secret service answered.
    if (!stored.isEmpty())
        return settingsfile::Crypt(stored, settingsfile::cryptKey(), false);
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(kKey);
    if (runJob(job))
        return job.textData();
    return QString();
}

} // namespace velmora::postelo
