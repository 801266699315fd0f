// Run by the install: registers the suite's installed programs in the registry
// section Tools, as the launcher's inventory reads them, and gives a fresh
// installation its database path.
#include "common/support/modSettingManager.h"
#include "launcher/settings/ToolInventory.h"
#include "platform/appdir/AppDir.h"
#include "platform/profile/Profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace velmora;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: velmora_register_tools <installed program folder>\n");
        return 2;
    }
    const QString folder = QDir(args[1]).absolutePath();
    const QString section = QStringLiteral("Tools");
    bool ok = true;
    for (const launcher::ToolEntry& t : launcher::toolInventory()) {
        const QString name = QString::fromLatin1(t.value);
        QString value = QStringLiteral("no");
        if (t.program) {
            const QFileInfo program(QDir(folder).filePath(QString::fromLatin1(t.program)));
            if (program.isFile() && program.isExecutable())
                value = program.absoluteFilePath();
        } else {
            // A program outside the suite keeps the path the user gave it.
            const QString given = support::GetSet(QString(), section, name, QString()).toString();
            if (!given.isEmpty())
                value = given;
        }
        ok = support::SaveSet(QString(), section, name, value) && ok;
    }

    // The shared database beside the other data, unless a path is set.
    const QString ini = appdir::findFile(appdir::findFile(folder, QStringLiteral("bin")),
                                         QStringLiteral("config.ini"));
    if (profile::getString(ini, QStringLiteral("Main"), QStringLiteral("Database")).isEmpty())
        ok = profile::setString(ini, QStringLiteral("Main"), QStringLiteral("Database"),
                                QStringLiteral("bin/velmora.mdb")) &&
             ok;
    if (!ok)
        std::fprintf(stderr, "velmora_register_tools: the registry or %s could not be written\n",
                     qUtf8Printable(ini));
    return ok ? 0 : 1;
}
