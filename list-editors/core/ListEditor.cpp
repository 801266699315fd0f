/*
 * Holds the list editing of both programs without any window. ListStore turns each operation into
 * the table call of its kind, while ListEditor keeps the list, the field text, the chosen row and
 * the two button flags. Both clicks work on the field text, and a confirmed change ends in
 * readcmbnew, which reads the list again instead of patching it. Refusals, questions and failures
 * go out through Prompts, where critical and ask must be set but failure may be empty.
 */
#include "list-editors/core/ListEditor.h"

#include "common/data/ListEditing.h"
#include "common/suite/SuiteConfig.h"

#include <exception>

namespace velmora::listeditors {

ListTexts textsFor(ListKind kind)
{
    if (kind == ListKind::Sellers)
        return {QStringLiteral("Verkäuferbeobachtung"), QStringLiteral("Verkäuferbeobachtung"),
                QStringLiteral("Sie können einen Ebay-Namen einfügen oder aus der Liste entfernen. "
                               "Mit Übernehmen wird die Liste übernommen."),
                QStringLiteral("Bitte tragen Sie einen ebay-User in das Feld ein!"),
                QStringLiteral("Sind Sie sicher das der Verkäufer: ")};
    return {QStringLiteral("Bieterbeobachtung"), QStringLiteral("Bieterbeobachtung (Morbeku)"),
            QStringLiteral("Sie können einen ebay-Namen einfügen oder aus der Liste entfernen. "
                           "Mit Einfügen wird der Name in die Liste übernommen."),
            QStringLiteral("Bitte tragen Sie einen Ebay-User in das Feld ein!"),
            QStringLiteral("Sind Sie sicher das der Morbeku: ")};
}

QString blankRefusal()
{
    return QStringLiteral("ebaynamen fürfen keine Leerzeichen enthalten");
}

QString chooseEntryText()
{
    return QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste aus!");
}

QString questionEnd()
{
    return QStringLiteral(" aus der Datenbank entfernt werden soll?");
}

EditorSettings fnGetPfadeFaktorFromINI()
{
    const QString file = suite::configFile();
    return {suite::readText(file, QStringLiteral("Main"), QStringLiteral("Database"), QString()),
            suite::readText(file, QStringLiteral("User"), QStringLiteral("Username"), QString())};
}

ListStore::ListStore(ListKind kind, db::Database& db, QString user)
    : m_kind(kind), m_db(db), m_user(std::move(user))
{
}

QStringList ListStore::ReadList()
{
    // Sellers are read for one user only. Bidders are read for all users, although AddName stores
    // the user with each of them.
    return m_kind == ListKind::Sellers ? data::readWatchedSellers(m_db, m_user)
                                       : data::readUnwantedBidders(m_db);
}

bool ListStore::AddName(const QString& name)
{
    try {
        if (m_kind == ListKind::Sellers)
            data::insertWatchedSeller(m_db, name, m_user);
        else
            data::insertUnwantedBidder(m_db, name, m_user);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ListStore::DeleteName(const QString& name)
{
    if (m_kind == ListKind::Sellers)
        data::deleteWatchedSeller(m_db, name, m_user);
    else
        data::deleteUnwantedBidder(m_db, name);
}

void ListStore::DeleteSellerItems(const QString& name)
{
    data::deleteSellerItems(m_db, name, m_user);
}

ListEditor::ListEditor(ListStore& store, Prompts prompts)
    : m_store(store), m_prompts(std::move(prompts))
{
}

void ListEditor::readcmbnew()
{
    m_list.clear();
    m_text.clear();
    // The row is an index into the old list and would point at a different name after the read.
    m_chosen = -1;
    try {
        m_list = m_store.ReadList();
    } catch (const std::exception& e) {
        if (m_prompts.failure)
            m_prompts.failure(QString::fromUtf8(e.what()));
    }
}

void ListEditor::textEdited(const QString& text)
{
    m_text = text;
    m_chosen = -1;
    m_deleteEnabled = false;
    m_okEnabled = true;
}

void ListEditor::choose(int row)
{
    // A row outside the list, such as -1 for no selection, changes nothing, not even the buttons.
    if (row < 0 || row >= m_list.size())
        return;
    m_chosen = row;
    m_text = m_list.at(row);
    m_deleteEnabled = true;
    m_okEnabled = false;
}

void ListEditor::cmdOK_Click()
{
    // Tested before the blank check: "   " is refused as an empty name, while " lead" passes here
    // and is refused below for its blank.
    if (m_text.trimmed().isEmpty()) {
        m_prompts.critical(textsFor(m_store.kind()).emptyName);
        return;
    }
    if (m_text.contains(QLatin1Char(' '))) {
        m_prompts.critical(blankRefusal());
        return;
    }
    m_store.AddName(m_text);
    readcmbnew();
}

void ListEditor::cmddelete_Click()
{
    if (m_text.trimmed().isEmpty()) {
        m_prompts.critical(chooseEntryText());
        return;
    }
    // The pieces bring their own blanks: "...Verkäufer: " + "anna" + " aus der Datenbank...".
    if (!m_prompts.ask(textsFor(m_store.kind()).questionStart + m_text + questionEnd()))
        return;
    // The name goes before its items, so a failed first delete leaves the items alone. The list is
    // read again in either case and shows what the table really holds.
    try {
        m_store.DeleteName(m_text);
        if (m_store.kind() == ListKind::Sellers)
            m_store.DeleteSellerItems(m_text);
    } catch (const std::exception& e) {
        if (m_prompts.failure)
            m_prompts.failure(QString::fromUtf8(e.what()));
    }
    readcmbnew();
    if (!m_list.isEmpty())
        choose(0);
}

} // namespace velmora::listeditors
