#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::updater {

// The body of an HTTP answer: what follows the first empty line; without one,
// the answer without its first three characters. `answer` is left holding it.
QString funHttpBody(QString& answer);

// One row of the version table as the evaluation leaves it.
struct VersionRow
{
    bool created = false; // row 0 always exists; others once their line is read
    bool visible = false; // installed programs only
    QString name;
    QString installed;
    QString newest;
    QString sign; // "<" offered, "=" not
};

// The outcome of reading the index against the installed versions.
struct Evaluation
{
    QList<VersionRow> rows;      // one per line read, row 0 always
    QStringList downloads;       // one per index line: the address to fetch, or empty
    QList<double> sizesKb;       // per index line: the size the index gives
    int offered = 0;             // number of files
    double totalKb = 0;
    bool failed = false;         // the evaluation stopped at a bad line
    QString failure;
};

// Reads the index `body` line by line against `versions` (installed version
// per row) and decides by the offer rule which files to fetch. A bad line
// stops the evaluation there, keeping what was found before it.
Evaluation evaluateIndex(const QString& body, const QStringList& versions);

} // namespace velmora::updater
