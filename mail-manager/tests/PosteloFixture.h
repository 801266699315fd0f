#pragma once

#include "mail-manager/core/PosteloDb.h"

#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <memory>

namespace velmora::postelo::test {

// Records every message box and answers the questions from a queue (No when empty).
class RecordingPrompter : public Prompter
{
public:
    struct Shown
    {
        Icon icon;
        QString title;
        QString text;
    };
    void message(Icon icon, const QString& title, const QString& text) override
    {
        shown.push_back({icon, title, text});
    }
    bool askYesNo(Icon icon, const QString& title, const QString& text) override
    {
        shown.push_back({icon, title, text});
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Shown& s : shown)
            out << s.text;
        return out;
    }
    std::vector<Shown> shown;
    std::deque<bool> answers;
};

// A file of the mail manager's source folder, e.g. "bin/Postelo.ini"; empty when missing.
QByteArray sourceFile(const QString& path);
// A sample mail of tests/fixtures as text.
QString fixture(const char* name);

// A program folder with config.ini naming a fresh shared database, the member
// "verkaeufer1" and a fake clock at 12.12.2026 17:45:03.
class PosteloFixture : public ::testing::Test
{
protected:
    PosteloFixture();
    ~PosteloFixture() override;

    QString dbPath() const;
    void writeConfig(const QString& body);
    // Runs a statement on a connection of its own and returns the first row's columns as text.
    QStringList row(const QString& sql, const QStringList& values = {});
    qint64 count(const QString& sql, const QStringList& values = {});
    // The shipped field definitions copied into the program folder and read.
    void useShippedDefinitions();

    velmora::test::TempSuite suite;
    velmora::test::FakeClock clock;
    RecordingPrompter prompts;
};

} // namespace velmora::postelo::test
