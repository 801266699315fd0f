// A second program on the same database file, for the tests that need one.
// It opens the file as the programs do, creating it when missing.
//   db_peer hold <path> <password>          holds the file open until stdin closes
//   db_peer insert <path> <password> <n>    n rows, one short transaction each
//   db_peer count <path> <password> <n>     reads the row count until it reaches n
#include "common/db/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <iostream>
#include <string>

using namespace velmora::db;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 64;
    const std::string mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    const QString password = QString::fromLocal8Bit(argv[3]);
    const long n = argc > 4 ? std::stol(argv[4]) : 0;

    Database db;
    QString error;
    if (!openSharedDatabase(db, path, password, &error)) {
        std::fprintf(stderr, "open: %s\n", qUtf8Printable(error));
        return 2;
    }
    try {
        if (mode == "hold") {
            std::printf("ready\n");
            std::fflush(stdout);
            std::string line;
            while (std::getline(std::cin, line)) {
            }
            return 0;
        }
        if (mode == "insert") {
            Statement ins = db.prepare(
                QStringLiteral("INSERT INTO TabMorbeku (Morbeku, StandardUser) VALUES (?, 'peer')"));
            for (long i = 0; i < n; ++i) {
                Transaction tx(db);
                ins.bind(1, QStringLiteral("bidder %1").arg(i));
                ins.exec();
                tx.commit();
            }
            return 0;
        }
        if (mode == "count") {
            Statement count = db.prepare(
                QStringLiteral("SELECT count(*) FROM TabMorbeku WHERE StandardUser = 'peer'"));
            QElapsedTimer t;
            t.start();
            long reads = 0;
            while (t.elapsed() < 60000) {
                ++reads;
                if (!count.step())
                    return 4;
                const qint64 c = count.number(0);
                count.reset();
                if (c >= n) {
                    std::printf("%ld\n", reads);
                    return 0;
                }
            }
            return 3;
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "%s: %s\n", mode.c_str(), e.what());
        return 1;
    }
    return 64;
}
