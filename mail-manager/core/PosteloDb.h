#pragma once

#include "common/db/Database.h"

#include <QString>

#include <functional>

// Postelo's connection to the shared database and the way its record
// operations report a failure. One connection serves the program's life
// (opening costs the key derivation each time); when it cannot be opened the
// operation fails with the message it would have shown for any other failure,
// and the next operation tries again.
namespace velmora::postelo {

// Message boxes of the record operations and the questions they ask; the
// window layer installs real ones, tests answer them.
class Prompter
{
public:
    enum class Icon { None, Information, Exclamation, Question, Critical };
    virtual ~Prompter() = default;
    virtual void message(Icon icon, const QString& title, const QString& text) = 0;
    // True for Yes.
    virtual bool askYesNo(Icon icon, const QString& title, const QString& text) = 0;
};
// nullptr restores the silent default (messages dropped, questions answered No).
void setPrompter(Prompter* prompter);
Prompter& prompter();

// The connection to settings().sDataSource, opened on first use; throws
// errors::Error (3044 no path, 3024 file missing, 3031 wrong password,
// 3045 file in use, 3049 any other failure) when it cannot be opened.
db::Database& connection();
// Closes the connection and drops its prepared statements.
void closeConnection();
// How long a locked file is waited for (tests shorten it).
void setBusyTimeoutMs(int ms);

// A prepared statement of the connection, kept for the next call with the same
// text. Reset when the lease ends, so no read lock outlives the operation.
class Query
{
public:
    // The connection keeps the prepared statement; it goes back reset.
    explicit Query(const QString& sql);
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    db::Statement* operator->() { return &m_stmt; }
    db::Statement& operator*() { return m_stmt; }

private:
    db::Statement m_stmt;
};

// Runs a record operation. Any failure shows `failureText`, a carriage
// return, the error number, ": " and its description under the program's
// title with the exclamation icon, and gives `failure`.
template <class T, class F> T recordOperation(const QString& failureText, T failure, F&& body);

// The failure message of a caught exception (used by recordOperation).
void reportFailure(const QString& failureText);

// For a store that spans several record operations in one transaction: while
// it lives, their failure messages are held back instead of shown, so that no
// box stands while the write lock is held. show() then shows the first one,
// once, after the transaction has been undone, and holds nothing more.
class HeldFailures
{
public:
    HeldFailures();
    ~HeldFailures();
    HeldFailures(const HeldFailures&) = delete;
    HeldFailures& operator=(const HeldFailures&) = delete;

    void show();

private:
    friend void reportFailure(const QString& failureText);
    HeldFailures* m_outer;
    QString m_message;
};

template <class T, class F> T recordOperation(const QString& failureText, T failure, F&& body)
{
    try {
        return body();
    } catch (...) {
        reportFailure(failureText);
        return failure;
    }
}

} // namespace velmora::postelo
