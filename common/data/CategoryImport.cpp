/*
 * Brings a site's category file into TabKategorien within one transaction. startCategoryImport
 * puts the chosen site into the settings and globals() and opens the splash window;
 * Read_Kategorien takes path and column from those globals, asks the user and feeds the lines to a
 * CategoryWriter. The writer loads the stored rows once, chooses insert, update or nothing for a
 * line, and keeps its map in step with the table. commit has to follow the last line, also after a
 * failed one, for the earlier lines to be kept.
 */
#include "common/data/CategoryImport.h"

#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "common/data/Globals.h"
#include "platform/appdir/AppDir.h"
#include "platform/profile/Profile.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::data {

namespace {

// A column name cannot be bound as a parameter, so it is quoted as an SQL identifier with inner
// quotes doubled: a"b becomes "a""b".
QString quotedColumn(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

CategoryWriter::CategoryWriter(db::Database& db, const QString& nameColumn)
    : m_db(db), m_nameColumn(nameColumn)
{
}

// Defined here because the header only forward-declares Statement and Transaction, and unique_ptr
// needs the full types to delete them. Members go in reverse order, so both statements are
// destroyed before the transaction.
CategoryWriter::~CategoryWriter() = default;

// Runs from the first save_Kat_text. The checks come before the transaction is opened, so when one
// fails m_tx stays null and commit has nothing to do.
void CategoryWriter::start()
{
    if (!m_db.tableExists(QStringLiteral("TabKategorien")))
        throw errors::Error(3078,
                            QStringLiteral("Die Tabelle TabKategorien wurde nicht gefunden."));
    // The column name comes from the settings: only a column the table has may go into a statement.
    if (m_nameColumn.isEmpty() || !m_db.columnExists(QStringLiteral("TabKategorien"), m_nameColumn))
        throw errors::Error(
            3265, QStringLiteral("Die Spalte \"%1\" fehlt in TabKategorien.").arg(m_nameColumn));
    m_tx = std::make_unique<db::Transaction>(m_db);
    const QString column = quotedColumn(m_nameColumn);
    // The order by rowid is what makes "first row of a number" mean the one with the lowest rowid.
    auto rows = m_db.prepare(QStringLiteral("SELECT rowid, Kategorie, ") + column +
                             QStringLiteral(" FROM TabKategorien ORDER BY rowid"));
    m_rows.reserve(8192);
    while (rows.step()) {
        if (rows.isNull(1))
            continue;
        const qint64 kategorie = rows.number(1);
        // File numbers are 32-bit, so a row outside that range can match no line; casting it would
        // land on a wrong number, 4294967297 on 1 for example.
        if (kategorie < INT32_MIN || kategorie > INT32_MAX)
            continue;
        // The first row of a number is the one that changes.
        const auto key = static_cast<qint32>(kategorie);
        if (!m_rows.contains(key))
            m_rows.insert(key, Row{rows.number(0), rows.text(2), rows.isNull(2)});
    }
    m_insert = std::make_unique<db::Statement>(
        m_db.prepare(QStringLiteral("INSERT INTO TabKategorien (Kategorie, ") + column +
                     QStringLiteral(", Haupt) VALUES (?, ?, ?)")));
    m_update = std::make_unique<db::Statement>(
        m_db.prepare(QStringLiteral("UPDATE TabKategorien SET ") + column +
                     QStringLiteral(" = ?, Haupt = ? WHERE rowid = ?")));
}

CategoryWriter::Result CategoryWriter::save_Kat_text(const QStringList& temp, ImportError* error)
{
    VELMORA_PROC("modData", "Public Function save_Kat_text(temp As Variant) As Boolean");
    auto fail = [error](int number, const QString& description) {
        if (error)
            *error = {number, description};
        return Failed;
    };
    // Errors leave as Failed with number and text, because the import loop stops on the result.
    // Standard exceptions without a number of their own get 0.
    try {
        // This comes before the parsing, so a missing table or column is reported ahead of a fault
        // in the line.
        if (!m_tx)
            start();
        ImportError parseError;
        const auto line = parseCategoryFields(temp, &parseError);
        if (!line)
            return fail(parseError.number, parseError.description);
        const auto found = m_rows.find(line->kategorie);
        if (found == m_rows.end()) {
            m_insert->bind(1, line->kategorie).bind(2, line->name).bind(3, line->haupt);
            m_insert->exec();
            // The new row joins the map so that a later line with the same number is compared with
            // it and does not insert a second row.
            m_rows.insert(line->kategorie, Row{m_db.lastInsertId(), line->name, false});
            return Written;
        }
        // A stored NULL is not equal to any name, so even a line with an empty name writes over
        // it.
        if (!found->nameIsNull && found->name == line->name)
            return Unchanged;
        m_update->bind(1, line->name).bind(2, line->haupt).bind(3, found->rowid);
        m_update->exec();
        // The map changes only after exec has succeeded; if exec throws, the map still shows what
        // the table holds.
        found->name = line->name;
        found->nameIsNull = false;
        return Written;
    } catch (const errors::Error& e) {
        return fail(e.number(), e.description());
    } catch (const db::Error& e) {
        return fail(e.code(), e.message());
    } catch (const std::exception& e) {
        return fail(0, QString::fromLocal8Bit(e.what()));
    }
}

bool CategoryWriter::commit(ImportError* error)
{
    // An empty file never opened a transaction. That counts as success, and Read_Kategorien goes
    // on to delete the file.
    if (!m_tx)
        return true;
    try {
        // Both statements are destroyed before the commit, so neither is still open on the
        // connection when the transaction ends.
        m_insert.reset();
        m_update.reset();
        m_tx->commit();
        m_tx.reset();
        return true;
    } catch (const db::Error& e) {
        if (error)
            *error = {e.code(), e.message()};
    } catch (const std::exception& e) {
        if (error)
            *error = {0, QString::fromLocal8Bit(e.what())};
    }
    m_tx.reset();
    return false;
}

namespace {

QString errorMessage(const ImportError& error)
{
    return QStringLiteral("Beim Aktualisieren der Kategorien ist ein Fehler aufgetreten:\r") +
           QString::number(error.number) + QStringLiteral(": ") + error.description;
}

// A column set in the globals wins; the site decides only when that is empty.
QString activeNameColumn()
{
    const Globals& g = globals();
    return g.sKategorieSpalte.isEmpty() ? categoryNameColumn(g.sPlattform) : g.sKategorieSpalte;
}

} // namespace

CategoryImportOutcome Read_Kategorien(db::Database& db, CategoryImportUi& ui)
{
    // A failure of the file itself goes back to the options button that asked.
    VELMORA_PROC_NO_HANDLER("modGlobal", "Public Sub Read_Kategorien()");
    CategoryImportOutcome outcome;
    const QString path = categoryFilePath(globals().sPlattform);
    // startCategoryImport made this check too, but the import runs later, from the splash, so the
    // file is looked up again. The outcome keeps its default, NoFile.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ui.closeSplash();
        return outcome;
    }
    if (!ui.askYesNo(QStringLiteral(
            "Die neuen Kategorien werden nun eingelesen. Dies kann je nach Menge der neuen "
            "Kategorien einige Zeit in Anspruch nehmen. Möchten Sie nun die neuen Kategorien "
            "einlesen?"))) {
        outcome.result = CategoryImportResult::Declined;
        ui.closeSplash();
        return outcome;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw errors::Error(53, QStringLiteral("Datei nicht gefunden: ") + path);
    const QStringList lines = splitCategoryLines(file.readAll());
    // The lines are in memory by now; closing here leaves no handle of this object open when the
    // path is removed below.
    file.close();

    ui.setCaption(kKategorienCaption);
    CategoryWriter writer(db, activeNameColumn());
    ImportError error;
    bool stopped = false;
    for (const QString& line : lines) {
        // save_Kat_text hands its errors back as a result, so a bad line still reaches the reset
        // after the loop.
        globals().bPause = true;
        ++outcome.lines;
        ui.setCaption(kKategorienCaption + QString::number(outcome.lines));
        // "12-#-Autos-#-0" gives the fields "12", "Autos" and "0".
        if (writer.save_Kat_text(line.split(QStringLiteral("-#-")), &error) ==
            CategoryWriter::Failed) {
            stopped = true;
            break;
        }
    }
    globals().bPause = false;
    // What was imported before a stop stays; the file stays with it, so the
    // rest can be imported once the line is mended.
    if (stopped) {
        // Null keeps `error` as the failed line set it, since that is what the message below
        // shows.
        writer.commit(nullptr);
        ui.showWarning(errorMessage(error));
        outcome.result = CategoryImportResult::Stopped;
        ui.closeSplash();
        return outcome;
    }
    if (!writer.commit(&error)) {
        ui.showWarning(errorMessage(error));
        outcome.result = CategoryImportResult::Stopped;
        ui.closeSplash();
        return outcome;
    }
    // Deleting comes after the commit: a file left behind costs only another import, while
    // deleting first could lose lines not yet stored.
    if (!QFile::remove(path))
        throw errors::Error(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: ") + path);
    outcome.result = CategoryImportResult::Imported;
    ui.closeSplash();
    return outcome;
}

bool startCategoryImport(const QString& plattform, CategoryImportUi& ui)
{
    VELMORA_PROC("frmOptions", "Private Sub cmdKategorien_Click()");
    // The chosen site is stored and taken over at once, as the settings reader
    // would after it, so that the import reads that site's file and column.
    profile::setString(appdir::configIni(), QStringLiteral("Main"), QStringLiteral("Plattform"),
                       plattform);
    // The site change stays in force even when no file is found and the result is false.
    globals().sPlattform = plattform;
    globals().sKategorieSpalte = categoryNameColumn(plattform);
    const QString path = categoryFilePath(plattform);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ui.showInformation(QStringLiteral("Es stehen für die Plattform: ") + plattform +
                           QStringLiteral(" keine Kategorien zu Aktualisierung zur Verfügung!"));
        return false;
    }
    VELMORA_LINE;
    // The import runs inside this modal call, so the true returned afterwards says nothing about
    // how the import ended.
    ui.runSplashModal();
    return true;
}

} // namespace velmora::data
