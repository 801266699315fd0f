#pragma once

#include "common/db/Database.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

// The shared connection of a program and the conventions around it.
namespace velmora::db {

// Shown with the critical icon when the database cannot be opened. The program
// installs its message box here; tests answer it. Returns the previous handler.
using MessageHandler = std::function<void(const QString& text)>;
MessageHandler setMessageHandler(MessageHandler handler);
// The text shown when the database cannot be opened.
QString unavailableText();

// Run at the start of every InitDB so the settings in force are read anew
// (the launcher installs its settings reader here).
void setSettingsReader(std::function<void()> reader);

// Opens the shared connection on the configured file with the configured
// password, creating a missing file with the whole schema. True on success;
// on failure the message is shown, the connection is gone and
// databaseUnavailable() is true.
bool InitDB();
// The database-unavailable flag: true after a failed InitDB, false after a good one.
bool databaseUnavailable();
// Closes and drops the shared connection; nothing happens without one.
void CloseDB();
// The shared connection, or nullptr before InitDB / after CloseDB.
Database* sharedConnection();

// "" for Null, else the value as text (numbers and dates in German form, a
// date without its time at midnight, True / False).
QString funcCheckNull(const QVariant& vWert);
// A German date text ("24.12.2005 18:05:09", "24.12.2005") as "12/24/2005 18:05:09";
// toDate2 without the seconds. Throws errors::Error 13 for a text that is no date.
QString toDate(const QString& Datum);
QString toDate2(const QString& Datum);

// Compacts the file when the backup "<path>.bak" is at least IdleTime days old
// (or missing): the data are copied into "<path>.tmp", checked, and the copy
// takes the file's place in one rename while the old file stays as the backup.
// Once due, the old backup is deleted first. False, with the file untouched
// and no backup, when another program has the file open or any step fails.
// True when nothing was due or the compaction succeeded.
bool DBCompact(const QString& MDBPath, const QString& Password = QString(), float IdleTime = 1.0f);
// True when the path names an existing file (not a folder).
bool FileExists(const QString& path);
// The number in a German text ("12,5" gives 12.5); 0 when it is none.
double funCDbl(const QString& Text);

// The text as a date; else its first 8 characters as one ("24.12.05 ..."). Throws
// errors::Error 13 when neither is a date.
QDateTime TextToDate(const QString& text);
// The marketplace's end text ("24.12.05 17:45:30 MEZ") as a date: the text is
// cut before the first "MEZ", then before the first "MESZ" (in place), and
// read by TextToDate. Throws errors::Error 13 when that finds no date.
QDateTime funCDate(QString& Text);
// 0 for Null, else the value as a long integer ("007" gives 7, halves round to
// even). Throws errors::Error 13 for a value that is no number, 6 for one
// outside the 32-bit range.
qint64 NullToLong(const QVariant& value);
// "True" for True, "False" otherwise.
QString makeboolean(bool flag);

} // namespace velmora::db
