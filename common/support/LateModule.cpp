/*
 * Looks for a module file in two folders derived from the program's own directory and returns one
 * of its functions. The first folder holding the file decides: if loading or resolving fails
 * there, it warns and gives null without trying the second.
 */
#include "common/support/LateModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <QtDebug>

namespace velmora::support {

QFunctionPointer lateSymbol(const QString& name, const char* symbol)
{
    const QString file = QStringLiteral("lib") + name + QStringLiteral(".so");
    const QString dir = QCoreApplication::applicationDirPath();
    // Only the program's own folders: a module is code the program runs.
    const QStringList folders = {dir + QStringLiteral("/lib"), dir + QStringLiteral("/../lib")};
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + file;
        if (!QFileInfo(path).isFile())
            continue;
        // Destroying a QLibrary does not unload the module, so the returned pointer outlives this
        // local object.
        QLibrary library(QFileInfo(path).canonicalFilePath());
        if (QFunctionPointer f = library.resolve(symbol))
            return f;
        qWarning("module %s: %s", qUtf8Printable(path), qUtf8Printable(library.errorString()));
        return nullptr;
    }
    qWarning("module %s not found beside %s", qUtf8Printable(file), qUtf8Printable(dir));
    return nullptr;
}

} // namespace velmora::support
