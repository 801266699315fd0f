/*
 * Runs the INI reader and writer against real files and compares the values read back and the
 * exact bytes left behind. Where bytes matter, writeAll puts them down, profile:: calls change
 * them and readAll fetches them without passing through the code under test. Each test makes a
 * TempSuite of its own and takes its path from there. The last test starts two writing processes
 * to see that neither loses the other's changes to a shared file.
 */
#include "platform/profile/Profile.h"

#include "testsupport/TempSuite.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look the
// same to the caller.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file. The file closes as f goes out of scope, so the bytes are written out
// before a profile:: call reads them. ASSERT_TRUE needs a function returning void and leaves only
// this helper when it fails: the calling test runs on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(Profile, ReadsAndWritesWithoutRegardToCase)
{
    test::TempSuite suite;
    const QString ini = suite.configIni();
    writeAll(ini, "; settings\n[Main]\nDatabase=db.sqlite\nEmpty=\n[User]\nUsername = Hans \n");

    struct Case { const char* section; const char* key; const char* def; const char* want; };
    const Case cases[] = {
        {"main", "DATABASE", "x", "db.sqlite"},
        {"MAIN", "empty", "x", ""},         // present but empty: no default
        {"Main", "missing", "dflt", "dflt"},
        {"nosection", "Database", "d", "d"},
        {"user", "username", "", "Hans"},   // blanks around the value dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(profile::getString(ini, QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                     QString::fromUtf8(c.def)),
                  QString::fromUtf8(c.want));
    }

    // The names match in another case, yet the file keeps its own spelling: the line becomes
    // Database=other.db in place, with no second key added.
    ASSERT_TRUE(profile::setString(ini, QStringLiteral("MAIN"), QStringLiteral("database"),
                                   QStringLiteral("other.db")));
    ASSERT_TRUE(profile::setBool(ini, QStringLiteral("Timer"), QStringLiteral("On"), true));
    // The blanks around Hans are dropped on reading only; a line that no call changed keeps them.
    // The new section goes at the end, and true is written as True.
    EXPECT_EQ(readAll(ini), QByteArray("; settings\n[Main]\nDatabase=other.db\nEmpty=\n[User]\n"
                                       "Username = Hans \n[Timer]\nOn=True\n"));
    // Names come in the file's order and spelling, not in that of the request.
    EXPECT_EQ(profile::sectionNames(ini),
              QStringList({QStringLiteral("Main"), QStringLiteral("User"), QStringLiteral("Timer")}));
    EXPECT_EQ(profile::keyNames(ini, QStringLiteral("main")),
              QStringList({QStringLiteral("Database"), QStringLiteral("Empty")}));
}

TEST(Profile, ReadsLongValuesWhole)
{
    test::TempSuite suite;
    const QString ini = suite.configIni();
    const QString longValue(300, QLatin1Char('a'));
    ASSERT_TRUE(profile::setString(ini, QStringLiteral("Main"), QStringLiteral("Long"), longValue));
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Main"), QStringLiteral("Long")), longValue);
    // The limit counts one place more than the text it lets through: of 300 characters, 256 gives
    // 255. A limit of 0 means none, as the next check shows.
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Main"), QStringLiteral("Long"), {}, 256).size(),
              255);
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Main"), QStringLiteral("Long"), {}, 0), longValue);
}

TEST(Profile, DeleteKeepsTheRestByteForByte)
{
    test::TempSuite suite;
    const QString ini = suite.configIni();
    const QByteArray before =
        "[Main]\r\n; comment\r\nA=1\r\nmalformed line\r\nB=2\r\n\r\n[Other]\r\nC=3\r\n";
    writeAll(ini, before);
    // The malformed line is ignored on read ...
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Main"), QStringLiteral("malformed line"), QStringLiteral("-")),
              QStringLiteral("-"));
    ASSERT_TRUE(profile::deleteKey(ini, QStringLiteral("main"), QStringLiteral("a")));
    QByteArray expected = before;
    // A=1 with its line end occurs once in the text, so this takes out exactly one line; the
    // comment before it and the blank line after B=2 must stay.
    expected.replace("A=1\r\n", "");
    // ... and kept on write, line ends included.
    EXPECT_EQ(readAll(ini), expected);

    ASSERT_TRUE(profile::deleteSection(ini, QStringLiteral("OTHER")));
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Other"), QStringLiteral("C"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    // B stands in the section before the deleted one, so finding it shows that the deletion kept
    // to its own section.
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Main"), QStringLiteral("B")), QStringLiteral("2"));
}

TEST(Profile, ChangeKeepsMixedLineEndsByteForByte)
{
    test::TempSuite suite;
    const QString ini = suite.configIni();
    // Lines already there keep their ends, even a last line without one. An added line ends in
    // \r\n if the file has that anywhere, otherwise in \n. After a last line with no end, as B=2
    // in the third case, one is put in first, or the new key would run into the value.
    const struct
    {
        const char* name;
        QByteArray before, after;
        const char *section, *key;
    } cases[] = {
        {"changed key", "[Main]\r\nA=1\nB=2\r\n\n[User]\nC=3", "[Main]\r\nA=9\nB=2\r\n\n[User]\nC=3",
         "Main", "A"},
        {"new key at the end", "[Main]\nA=1\r\nB=2\n", "[Main]\nA=1\r\nB=2\nN=9\r\n", "Main", "N"},
        {"new key, no final line end", "[Main]\nA=1\r\nB=2", "[Main]\nA=1\r\nB=2\r\nN=9\r\n",
         "Main", "N"},
        {"new section", "[Main]\r\nA=1\n", "[Main]\r\nA=1\n[New]\r\nN=9\r\n", "New", "N"},
        {"line feeds only", "[Main]\nA=1\n", "[Main]\nA=1\nN=9\n", "Main", "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(ini, c.before);
        ASSERT_TRUE(profile::setString(ini, QLatin1String(c.section), QLatin1String(c.key),
                                       QStringLiteral("9")));
        EXPECT_EQ(readAll(ini), c.after);
    }
}

TEST(Profile, EntriesThatCouldNotBeReadBackAreRefused)
{
    test::TempSuite suite;
    const QString ini = suite.configIni();
    const QByteArray before = "[Main]\r\nDatabase=velmora.db\r\n";
    const struct
    {
        // Each entry would come back as something else. The first value would be read as three
        // lines, the last two setting Database in [Main]; a bracket would end the section name at
        // "Us", and an equals sign the key at "User".
        const char *section, *key, *value;
    } cases[] = {
        {"User", "Username", "anna\n[Main]\nDatabase=evil.db"},
        {"User", "Username", "anna\r"},
        {"Us]er", "Username", "anna"},
        {"User", "User=name", "anna"},
        {"Us\ner", "Username", "anna"},
        {"User", "User\nname", "anna"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Put back for each case, so that the bytes compared below do not depend on what an
        // earlier case did.
        writeAll(ini, before);
        EXPECT_FALSE(profile::setString(ini, QString::fromUtf8(c.section),
                                        QString::fromUtf8(c.key), QString::fromUtf8(c.value)));
        EXPECT_EQ(readAll(ini), before);
    }
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Main"), QStringLiteral("Database")),
              QStringLiteral("velmora.db"));
}

TEST(Profile, ByteOrderMarkIsNoPartOfTheFirstSection)
{
    test::TempSuite suite;
    const QString ini = suite.configIni();
    // The three bytes stand before the bracket; taken as text, they would hide that the line opens
    // a section. The write below must keep them, once and at the front.
    writeAll(ini, "\xEF\xBB\xBF[Main]\r\nA=1\r\n");
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Main"), QStringLiteral("A")), QStringLiteral("1"));
    ASSERT_TRUE(profile::setString(ini, QStringLiteral("Main"), QStringLiteral("B"), QStringLiteral("2")));
    EXPECT_EQ(readAll(ini), QByteArray("\xEF\xBB\xBF[Main]\r\nA=1\r\nB=2\r\n"));
}

TEST(Profile, BadFilesGiveDefaults)
{
    test::TempSuite suite;
    // This test never makes the folder "none" itself, so the successful write at the end covers
    // the folder as well as the file.
    const QString missing = suite.binDir() + QStringLiteral("/none/x.ini");
    EXPECT_EQ(profile::getString(missing, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(profile::sectionNames(missing).isEmpty());
    // A folder where the file should be: unreadable, unwritable, no crash.
    const QString dir = suite.binDir();
    EXPECT_EQ(profile::getString(dir, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_FALSE(profile::setString(dir, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("v")));
    // First write creates the file.
    ASSERT_TRUE(profile::setString(missing, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("v")));
    // With no file to take line ends from, the new one gets plain \n.
    EXPECT_EQ(readAll(missing), QByteArray("[A]\nB=v\n"));
}

TEST(Profile, ReadsWindows1252)
{
    test::TempSuite suite;
    const QString ini = suite.configIni();
    // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
    // and the "e" would count as one. Byte 80 is the euro sign in Windows-1252 but a control
    // character in Latin-1, so it tells the two apart.
    writeAll(ini, "[Main]\nName=Gr\xF6\xDF" "e \x80\n");
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Main"), QStringLiteral("Name")),
              QString::fromUtf8("Größe €"));
    // A change keeps the file's encoding while the text fits it ...
    ASSERT_TRUE(profile::setString(ini, QStringLiteral("Main"), QStringLiteral("Other"), QStringLiteral("x")));
    EXPECT_EQ(readAll(ini), QByteArray("[Main]\nName=Gr\xF6\xDF" "e \x80\nOther=x\n"));
    // ... and moves to UTF-8 when it no longer does.
    ASSERT_TRUE(profile::setString(ini, QStringLiteral("Main"), QStringLiteral("Other"),
                                   QString::fromUtf8("Łódź")));
    // The move to UTF-8 must convert the whole file: if only the new line changed, the old bytes
    // of Name would no longer read as the same text.
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Main"), QStringLiteral("Name")),
              QString::fromUtf8("Größe €"));
    EXPECT_EQ(profile::getString(ini, QStringLiteral("Main"), QStringLiteral("Other")),
              QString::fromUtf8("Łódź"));
}

TEST(Profile, TwoWritingProcessesLoseNothing)
{
    test::TempSuite suite;
    const QString ini = suite.configIni();
    const QString writer = QCoreApplication::applicationDirPath() + QStringLiteral("/profile_writer");
    constexpr int kWrites = 40;
    QProcess a, b;
    // Both are started before either is waited for, so that their writes can overlap. They share
    // the file but use different keys, so neither has a reason to replace an entry of the other.
    a.start(writer, {ini, QStringLiteral("KeyA"), QString::number(kWrites)});
    b.start(writer, {ini, QStringLiteral("KeyB"), QString::number(kWrites)});
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
    for (const char* key : {"KeyA", "KeyB"}) {
        for (int i = 0; i < kWrites; ++i) {
            // Expects KeyA0=0 to KeyA39=39 and the same for KeyB. An entry lost when one process
            // wrote over the other's change would not give its number here, and the message names
            // it.
            EXPECT_EQ(profile::getString(ini, QStringLiteral("S"),
                                         QString::fromLatin1(key) + QString::number(i)),
                      QString::number(i))
                << key << i;
        }
    }
}
