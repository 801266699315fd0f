#pragma once

#include "common/db/Database.h"

#include <QString>
#include <QStringList>

// The shared database's tables and the upgrade keyed on the version stored in
// the table Version.
namespace velmora::db {

// The version number a launcher version stores: 1.2.3 gives 1002003.
constexpr qint64 versionNumber(int major, int minor, int revision)
{
    return qint64(major) * 1000000 + qint64(minor) * 1000 + revision;
}
// This build's version in that form.
qint64 launcherVersion();

// Name column of the category table for the Austrian site ("ebay.at" without its dot).
inline const QString kAustrianNameColumn = QStringLiteral("ebayat");

// The base tables as an installation supplies them (without the columns and
// tables the upgrade adds), with the indexes the programs' look-ups use.
void createBaseSchema(Database& db);

struct UpgradeResult
{
    qint64 storedBefore = 0; // the version found (0 without a row)
    QString groups;          // the statement groups that succeeded, in order, e.g. "ABCDEF"
    bool complete = true;    // false when a step failed and stays for the next start
    qint64 storedAfter = 0;
};

// Brings the schema to `target`. Each group runs in one transaction, and every
// due group runs even after another failed; the version of a step is stored
// only when it and every earlier step succeeded, so a failed step is tried
// again at the next start. Columns and tables already there are skipped.
// Throws Error when the table Version cannot be created or read.
UpgradeResult upgradeSchema(Database& db, qint64 target = launcherVersion());

// Opens the shared database file. A missing file is created with the whole
// schema (base tables plus every upgrade step) under the creation lock, so a
// new file is complete at once; an existing file is opened as it is.
bool openSharedDatabase(Database& db, const QString& path, const QString& password,
                        QString* error = nullptr);

// Single statements on a file given by its path, opened with the configured
// password for the one statement. Types are the engine words TEXT, TEXT (50),
// LONGTEXT, LONG, DATETIME, BIT and COUNTER (and INTEGER, DOUBLE, MEMO).
// True when "SELECT * FROM <table>" can be opened on the file.
bool TableExists(const QString& path, const QString& table);
// Adds the column; a column already there, an unknown type or any other
// failure leaves the file as it was, without a report.
void AddColumn(const QString& path, const QString& table, const QString& column,
               const QString& type);
// Creates the table with the pairs of names and types; nothing happens when the
// lists are empty or of different lengths, or the statement fails.
void CreateTable(const QString& path, const QString& table, const QStringList& columns,
                 const QStringList& types);

// The mail manager's per-user columns of Kunden and Auktionen, with the
// indexes its look-ups by member and row identity use; tables that are missing
// stay missing. Columns and indexes already there are skipped.
void upgradeMailManagerColumns(Database& db);

// The launcher's start-up upgrade on the configured file through a connection
// of its own. A path that names no file changes nothing; a failure to open the
// file or its table Version throws Error.
void DBUpgrade();
// The same on a given file.
UpgradeResult DBUpgrade(const QString& path, const QString& password);

} // namespace velmora::db
