/*
 * Pins how a fetched item list is compared with a stored one. The first test fixes how the fetched
 * list treats repeats and clearing; the table then feeds such lists to the comparison. Both the
 * count and the vanished items are checked per row.
 */
#include "common/data/SellerItems.h"

#include <gtest/gtest.h>

using velmora::data::compareSellerItems;
using velmora::data::SellerItems;

TEST(SellerItems, KeepsOrderAndCountsRepeatsOnce)
{
    SellerItems items;
    EXPECT_TRUE(items.add(QStringLiteral("300")));
    EXPECT_TRUE(items.add(QStringLiteral("100")));
    EXPECT_FALSE(items.add(QStringLiteral("300")));
    EXPECT_EQ(items.items(), (QStringList{QStringLiteral("300"), QStringLiteral("100")}));
    items.markFailed();
    items.clear();
    EXPECT_TRUE(items.isEmpty());
    EXPECT_FALSE(items.failed());
}

TEST(SellerItems, ComparisonTable)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    struct Case
    {
        const char* name;
        SellerItems fetched;
        QStringList stored;
        qint32 n;
        // In each row n is fetched size minus stored size plus vanished size. "one replaced" gives
        // 2 - 2 + 1 = 1, while a repeated stored A with one fetched A gives 1 - 2 + 0 = -1.
        QStringList vanished;
    } cases[] = {
        {"nothing stored, five listed", {s("1"), s("2"), s("3"), s("4"), s("5")}, {}, 5, {}},
        {"one replaced", {s("B"), s("C")}, {s("A"), s("B")}, 1, {s("A")}},
        {"one ended", {s("B")}, {s("A"), s("B")}, 0, {s("A")}},
        {"stored twice, nothing new", {s("A")}, {s("A"), s("A")}, -1, {}},
        {"stored twice hides a new one", {s("A"), s("B")}, {s("A"), s("A")}, 0, {}},
        {"vanished repeats kept", {}, {s("A"), s("A")}, 0, {s("A"), s("A")}},
        {"nothing at all", {}, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = compareSellerItems(c.fetched, c.stored);
        EXPECT_EQ(result.n, c.n);
        EXPECT_EQ(result.vanished, c.vanished);
    }
}
