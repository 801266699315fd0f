#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace velmora::db {
class Database;
}

// The two list editors: Kivento edits the member's watched sellers, Morbeku
// the unwanted bidders. One design; what differs is in ListKind's texts and
// the table operations.
namespace velmora::listeditors {

enum class ListKind { Sellers, Bidders };

struct ListTexts
{
    QString programTitle; // message-box title
    QString caption;      // window caption
    QString explanation;  // Label3
    QString emptyName;    // refusal of an empty name
    QString questionStart;
};

ListTexts textsFor(ListKind kind);

// The refusal of a name with a blank, shared by both.
QString blankRefusal();
QString chooseEntryText();
QString questionEnd();

// The settings both programs read from config.ini, whole.
struct EditorSettings
{
    QString database; // [Main] Database
    QString user;     // [User] Username, the standard user
};
EditorSettings fnGetPfadeFaktorFromINI();

// The list operations on the program's connection; failures of the read and
// the deletes are thrown, an insert failure is only its false result.
class ListStore
{
public:
    ListStore(ListKind kind, db::Database& db, QString user);

    QStringList ReadList();
    bool AddName(const QString& name);
    void DeleteName(const QString& name);
    // Kivento: the seller's remembered items of the standard user.
    void DeleteSellerItems(const QString& name);

    ListKind kind() const { return m_kind; }

private:
    ListKind m_kind;
    db::Database& m_db;
    QString m_user;
};

// What the window shows and which button is usable, and the answers to the
// user's actions; the window only mirrors it.
class ListEditor
{
public:
    struct Prompts
    {
        std::function<void(const QString& text)> critical;
        std::function<bool(const QString& question)> ask; // true for Yes
        std::function<void(const QString& text)> failure; // a failed read or delete
    };

    ListEditor(ListStore& store, Prompts prompts);

    // readcmbnew: the list read anew; a failed read leaves it empty.
    void readcmbnew();
    // The edit field was typed in.
    void textEdited(const QString& text);
    // An entry of the list was chosen.
    void choose(int row);
    // cmdOK; true when the focus goes back to the field (always).
    void cmdOK_Click();
    void cmddelete_Click();

    const QStringList& list() const { return m_list; }
    QString text() const { return m_text; }
    int chosenRow() const { return m_chosen; }
    bool okEnabled() const { return m_okEnabled; }
    bool deleteEnabled() const { return m_deleteEnabled; }

private:
    ListStore& m_store;
    Prompts m_prompts;
    QStringList m_list;
    QString m_text;
    int m_chosen = -1;
    bool m_okEnabled = false;
    bool m_deleteEnabled = false;
};

} // namespace velmora::listeditors
