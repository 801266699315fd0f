// Serves pages on 127.0.0.1 for trying the programs by hand: the first file
// answers every request, further "path=file" pairs answer their paths. Prints
// the port and runs until it is ended. A file is the whole reply, headers and
// all, as the fixtures are; it is read again for every request so it can be
// edited while the runner serves.
#include "testsupport/FakeMarketplace.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: velmora_fake_marketplace <reply file> [<path>=<file>...]\n");
        return 2;
    }
    velmora::test::FakeMarketplace market;
    const auto load = [&] {
        market.setDefaultReply(readAll(args.first()));
        for (const QString& pair : args.mid(1)) {
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            if (eq > 0)
                market.setReply(pair.left(eq).toUtf8(), readAll(pair.mid(eq + 1)));
        }
    };
    load();
    QObject::connect(&market, &velmora::test::FakeMarketplace::requestReceived, &market,
                     [&](const QByteArray& raw) {
                         std::fprintf(stderr, "%s\n", raw.left(raw.indexOf('\r')).constData());
                         load();
                     });
    std::printf("port %u\n", unsigned(market.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
