// A second program copying flagged auctions into the reminder table at the same
// time as the test: it reads its list, says "ready", waits for "go" on its
// input, inserts, and prints how many rows it inserted.
#include "common/db/Database.h"
#include "common/data/Globals.h"
#include "common/data/WatcherTable.h"
#include "common/data/ReminderTable.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    velmora::db::Database db;
    QString error;
    if (!db.open(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), {}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 3;
    }
    velmora::data::globals().sStandardUser = QString::fromLocal8Bit(argv[3]);
    velmora::data::useLauncherStandardUser();
    velmora::data::ReminderTable table(db);
    const auto list = table.read_Auktionen_Tikora();
    std::printf("ready %lld\n", static_cast<long long>(list.size()));
    std::fflush(stdout);
    std::string line;
    if (!std::getline(std::cin, line) || line != "go")
        return 4;
    int inserted = 0;
    for (const auto& a : list)
        inserted += table.save_Tikora(*a) ? 1 : 0;
    std::printf("%d\n", inserted);
    return 0;
}
