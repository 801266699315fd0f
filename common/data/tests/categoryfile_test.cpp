/*
 * Checks the steps that turn a category file into records, without a database. A site first leads
 * to a file path and a name column, the file's bytes are then split into lines, and a line cut at
 * "-#-" is parsed into number, name and main flag. The cases fix what happens to odd input at each
 * of these steps.
 */
#include "common/data/CategoryFile.h"

#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

using namespace velmora::data;

TEST(CategoryFile, NameAndColumnBySite)
{
    velmora::test::TempSuite suite;
    EXPECT_EQ(categoryFilePath(kPlattformDe), suite.binDir() + QStringLiteral("/fgtebayde.dat"));
    EXPECT_EQ(categoryFilePath(kPlattformAt), suite.binDir() + QStringLiteral("/fgtebayat.dat"));
    // A site without a category file of its own gives an empty path, not a guessed name.
    EXPECT_TRUE(categoryFilePath(QStringLiteral("ebay.ch")).isEmpty());
    // A file spelled otherwise on disk is still found.
    suite.writeFile(QStringLiteral("bin/FGTebayDE.dat"), "1-#-A-#-1\n");
    // The path comes back as the file is spelled on disk, so that opening it also works where case
    // matters.
    EXPECT_EQ(categoryFilePath(kPlattformDe), suite.binDir() + QStringLiteral("/FGTebayDE.dat"));

    EXPECT_EQ(categoryNameColumn(kPlattformDe), QStringLiteral("bezeichnung"));
    EXPECT_EQ(categoryNameColumn(kPlattformAt), QStringLiteral("ebayat"));
}

TEST(CategoryFile, SplitsLinesOfEitherEncoding)
{
    EXPECT_EQ(splitCategoryLines("1-#-Bücher-#-1\r\n2-#-B-#-0\r\n"),
              (QStringList{QStringLiteral("1-#-Bücher-#-1"), QStringLiteral("2-#-B-#-0")}));
    // Windows-1252 bytes (0xFC is u-umlaut, 0x80 the euro sign).
    EXPECT_EQ(
        splitCategoryLines("1-#-B\xfc\x63her \x80-#-1\n\n3-#-C-#-0"),
        (QStringList{QStringLiteral("1-#-Bücher €-#-1"), QString(), QStringLiteral("3-#-C-#-0")}));
    // A lone carriage return ends a line as well. The last two give one empty line, and the end of
    // the text after them adds no further one.
    EXPECT_EQ(splitCategoryLines("1-#-A-#-1\r2-#-B-#-0\r\r"),
              (QStringList{QStringLiteral("1-#-A-#-1"), QStringLiteral("2-#-B-#-0"), QString()}));
    EXPECT_TRUE(splitCategoryLines("").isEmpty());
    // A Windows-1252 text whose last byte could begin a UTF-8 sequence keeps it.
    EXPECT_EQ(splitCategoryLines("1-#-Caf\xe9"), QStringList{QStringLiteral("1-#-Café")});
}

TEST(CategoryFile, FieldsTable)
{
    // Fewer than three fields give error 9; a number or main flag that does not convert gives 13,
    // as does 99999999999, which exceeds a qint32. An empty name is accepted, and a fourth field
    // is ignored.
    struct Case
    {
        QString line;
        bool ok;
        int errorNumber;
        qint32 kategorie;
        QString name;
        qint32 haupt;
    } cases[] = {
        {QStringLiteral("353-#-Antiquitäten & Kunst-#-1"), true, 0, 353,
         QStringLiteral("Antiquitäten & Kunst"), 1},
        {QStringLiteral("12-#-Name-#-0-#-extra"), true, 0, 12, QStringLiteral("Name"), 0},
        {QStringLiteral("12-#--#-0"), true, 0, 12, QString(), 0},
        {QString(), false, 9, 0, {}, 0},
        {QStringLiteral("12-#-Name"), false, 9, 0, {}, 0},
        {QStringLiteral("abc-#-Name-#-1"), false, 13, 0, {}, 0},
        {QStringLiteral("-#-Name-#-1"), false, 13, 0, {}, 0},
        {QStringLiteral("12-#-Name-#-x"), false, 13, 0, {}, 0},
        {QStringLiteral("99999999999-#-Name-#-1"), false, 13, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        ImportError error;
        // Splitting an empty line still yields one empty field, so it fails for its field count
        // and not for its number.
        const auto parsed = parseCategoryFields(c.line.split(QStringLiteral("-#-")), &error);
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(parsed->kategorie, c.kategorie);
            EXPECT_EQ(parsed->name, c.name);
            EXPECT_EQ(parsed->haupt, c.haupt);
        } else {
            EXPECT_EQ(error.number, c.errorNumber);
            EXPECT_FALSE(error.description.isEmpty());
        }
    }
}
