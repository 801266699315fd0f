#include "platform/registry/Registry.h"

#include <cstdio>
#include <cstring>

// Test helper, a second program on the same store: each line "<key>|<name>|<text>"
// on standard input writes that text value, answering "ok" or "failed"; an
// empty line ends it.
int main()
{
    char line[1024];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('|'));
        if (parts.size() != 3)
            return 0;
        const bool ok = velmora::registry::write(velmora::registry::Hive::LocalMachine, parts[0],
                                                 parts[1], parts[2]);
        std::puts(ok ? "ok" : "failed");
        std::fflush(stdout);
    }
    return 0;
}
