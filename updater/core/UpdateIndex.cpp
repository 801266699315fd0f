/*
 * Compares the update index with the installed versions and works out what to fetch. funHttpBody
 * strips the header of the answer; evaluateIndex walks the body, where line n belongs to
 * versions[n] and fills rows[n], downloads[n] and sizesKb[n]. An UpdaterError raised on a line is
 * caught inside, and the result comes back with failed set.
 */
#include "updater/core/UpdateIndex.h"

#include "common/basic/Conversions.h"
#include "updater/core/UpdaterError.h"
#include "updater/core/Versions.h"

namespace velmora::updater {

QString funHttpBody(QString& answer)
{
    const qsizetype end = answer.indexOf(QStringLiteral("\r\n\r\n"));
    answer = end < 0 ? answer.mid(3) : answer.mid(end + 4);
    return answer;
}

namespace {

double sizeKb(const QString& field)
{
    const std::optional<double> v = basic::toNumber(field.trimmed());
    if (!v)
        failTypeMismatch();
    return *v;
}

} // namespace

Evaluation evaluateIndex(const QString& body, const QStringList& versions)
{
    Evaluation e;
    // Row 0 exists before any line is read, so a caller may use rows[0] even for an empty body.
    e.rows.append(VersionRow{true, !versions.isEmpty() && versions[0] != QLatin1String("0.0.0"),
                             QString(), versions.value(0), QString(), QString()});
    const QStringList lines = body.split(QStringLiteral("\r\n"));
    // One entry per line even when a bad line ends the reading early.
    e.downloads = QStringList(lines.size());
    e.sizesKb = QList<double>(lines.size(), 0);
    try {
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QString& line = lines[n];
            // A blank line is skipped but keeps its number, so the lines after it still meet their
            // own version. This also covers the empty piece after a final line break.
            if (line.isEmpty())
                continue;
            const QStringList f = line.split(QStringLiteral("--!--"));
            if (f.size() < 8 || n >= versions.size())
                failSubscript();
            const QString installedText = versions[n];
            const bool installed = installedText != QLatin1String("0.0.0");
            const qint64 newestNumber = indexNumber(f[1]);
            const qint64 threshold = indexNumber(f[5]);
            const QString newestText = indexVersionText(f[1]);

            while (e.rows.size() <= n)
                e.rows.append(VersionRow{});
            VersionRow& row = e.rows[n];
            row.created = true;
            row.visible = installed;
            row.name = f[0] == QLatin1String("NEU") ? QStringLiteral("Programm") : f[0];
            row.newest = newestText;
            row.installed = installedText;

            bool offer = false;
            if (installed) {
                const Version have = versionOfText(installedText);
                offer = have < versionOfIndexNumber(newestNumber);
                if (offer) {
                    // An installed version at or above the threshold takes the address and size in
                    // fields 2 and 3, an older one those in 6 and 7. With threshold 2.0.0 and
                    // newest 2.3.0, an installed 2.1.0 uses the first pair and 1.9.0 the second.
                    const bool atThreshold = !(have < versionOfIndexNumber(threshold));
                    const QString url = (atThreshold ? f[2] : f[6]).trimmed();
                    // Parsed before anything is stored: a bad size throws here and leaves the line
                    // without a download.
                    const double kb = sizeKb(atThreshold ? f[3] : f[7]);
                    e.downloads[n] = url;
                    e.sizesKb[n] = kb;
                    e.totalKb += kb;
                    ++e.offered;
                }
            }
            row.sign = offer ? QStringLiteral("<") : QStringLiteral("=");
        }
    } catch (const UpdaterError& error) {
        e.failed = true;
        e.failure = QStringLiteral("frmmain::isUpdate ") + error.source + QStringLiteral(": ") +
                    error.description;
    }
    return e;
}

} // namespace velmora::updater
