#pragma once

#include "common/data/CategoryFile.h"
#include "common/data/CategoryImportUi.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace velmora::db {
class Database;
class Statement;
class Transaction;
} // namespace velmora::db

namespace velmora::data {

inline const QString kKategorienCaption = QStringLiteral("Kategorien werden aktualisiert...");

// Whether a key press closes the splash window: not while its label shows the
// import's progress.
inline bool splashClosesOnKey(const QString& caption)
{
    return !caption.contains(kKategorienCaption);
}

// Writes category lines into TabKategorien, all in one transaction that opens
// with the first line. Rows are found by category number; the first row of a
// number is the one that changes.
class CategoryWriter
{
public:
    enum Result { Written, Unchanged, Failed };

    CategoryWriter(db::Database& db, const QString& nameColumn);
    ~CategoryWriter();
    CategoryWriter(const CategoryWriter&) = delete;
    CategoryWriter& operator=(const CategoryWriter&) = delete;

    // One line's fields. A number not yet stored adds a row; a stored one whose
    // name differs (an empty name counts as different) gets the new name and main
    // flag; the same name writes nothing. Failed with `error` set for a line that
    // is not three fields with whole numbers, or a database error.
    Result save_Kat_text(const QStringList& temp, ImportError* error);
    // Commits what was written; false with `error` set when that fails.
    bool commit(ImportError* error);

private:
    struct Row
    {
        qint64 rowid;
        QString name;
        bool nameIsNull;
    };
    void start();

    db::Database& m_db;
    QString m_nameColumn;
    std::unique_ptr<db::Transaction> m_tx;
    std::unique_ptr<db::Statement> m_insert;
    std::unique_ptr<db::Statement> m_update;
    QHash<qint32, Row> m_rows;
};

enum class CategoryImportResult {
    NoFile,   // no category file for the platform: nothing happened
    Declined, // the user answered No: the file stays
    Imported, // every line imported: the file is gone
    Stopped,  // an error stopped the import: the file stays for another try
};

struct CategoryImportOutcome
{
    CategoryImportResult result = CategoryImportResult::NoFile;
    int lines = 0; // lines read, the one the import stopped at included
};

// Imports the category file of the platform in force (globals) after asking,
// shows the progress in the splash label, pauses the background checks while it
// runs and closes the splash. A file that cannot be read or deleted throws
// errors::Error to the caller.
CategoryImportOutcome Read_Kategorien(db::Database& db, CategoryImportUi& ui);

// The options dialog's "Kategorien einlesen" with the chosen platform: stores it
// as [Main] Plattform and takes it over (platform and name column); then with a
// category file the splash window runs the import, else the user is told. True
// when the splash was shown.
bool startCategoryImport(const QString& plattform, CategoryImportUi& ui);

} // namespace velmora::data
