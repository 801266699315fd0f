#include "watcher/core/WatcherListModel.h"
#include "watcher/core/cAuktion.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velmora::watcher;

// A view sees each read row arrive, finds it by ID and gets the record itself;
// the seller list and the progress tell it when they change.
TEST(WatcherListModel, ViewSeesRowsSellersAndProgress)
{
    WatcherListModel model;
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy sellers(&model, &WatcherListModel::sellersChanged);
    QSignalSpy progress(&model, &WatcherListModel::progressChanged);

    for (long id : {2, 3}) {
        auto a = std::make_shared<cAuktion>();
        a->setID(id);
        model.appendRecord(a);
    }
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(model.rowCount(), 2);
    const QModelIndex second = model.index(1, 0);
    EXPECT_EQ(model.data(second, WatcherListModel::IdRole).toLongLong(), 3);
    EXPECT_EQ(model.data(second, WatcherListModel::RecordRole).value<std::shared_ptr<cAuktion>>(),
              model.records()[1]);

    model.appendSeller({QStringLiteral("2"), QStringLiteral("Verkäufer"), QStringLiteral("Alle")});
    model.setProgressMax(5);
    model.setProgressValue(1);
    EXPECT_EQ(sellers.size(), 1);
    EXPECT_EQ(progress.size(), 2);

    model.clearRecords();
    EXPECT_EQ(model.rowCount(), 0);
}

// A row's look, remaining time and mark travel with it: a view hears of each
// change by its roles, and a cleared list forgets them all.
TEST(WatcherListModel, LooksTimesAndMarksOfTheRows)
{
    WatcherListModel model;
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    auto open = std::make_shared<cAuktion>();
    open->setID(2);
    auto gone = std::make_shared<cAuktion>();
    gone->setID(3);
    gone->setbBeendet(true);
    gone->setbEbaycancel(true);
    model.appendRecord(open);
    model.appendRecord(gone);
    EXPECT_FALSE(model.hasRow(1)); // the heading is the view's own
    EXPECT_TRUE(model.look(2) == RowLook());
    const RowLook ended = model.look(3);
    EXPECT_TRUE(ended.strike);
    EXPECT_FALSE(ended.checkVisible);
    EXPECT_TRUE(ended.placeVisible);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    RowLook look = model.look(2);
    look.back = kNewRow;
    look.checked = true;
    model.setLook(2, look);
    model.setLook(2, look); // unchanged: nothing to tell
    model.setTimeText(2, QStringLiteral("00:01:30 "));
    model.setLook(9, look); // no such row
    ASSERT_EQ(changed.size(), 2);
    EXPECT_TRUE(changed[0][2].value<QList<int>>().contains(WatcherListModel::BackRole));
    EXPECT_EQ(changed[1][2].value<QList<int>>(), QList<int>{WatcherListModel::TimeRole});
    const QModelIndex first = model.index(0, 0);
    EXPECT_EQ(model.data(first, WatcherListModel::BackRole).toLongLong(), kNewRow);
    EXPECT_TRUE(model.data(first, WatcherListModel::CheckedRole).toBool());
    EXPECT_EQ(model.data(first, WatcherListModel::TimeRole).toString(),
              QStringLiteral("00:01:30 "));

    model.addMark(QStringLiteral("S32"), open);
    model.addMark(QStringLiteral("S32"), open);
    model.addMark(QStringLiteral("S33"), gone);
    ASSERT_EQ(model.marks().size(), 2u);
    model.removeMark(QStringLiteral("S32"));
    ASSERT_EQ(model.marks().size(), 1u);
    EXPECT_EQ(model.marks().front().second, gone);

    model.clearRecords();
    EXPECT_TRUE(model.marks().empty());
    EXPECT_TRUE(model.timeText(2).isEmpty());
}

// The seller list's tooltip is its row's count and text as the list shows them.
TEST(WatcherListModel, SellerToolTips)
{
    WatcherListModel model;
    model.appendSeller({QStringLiteral("2"), QStringLiteral("Verkäufer"), QStringLiteral("Alle")});
    model.appendSeller(
        {QStringLiteral("1234"), QStringLiteral("otto (5)"), QStringLiteral("otto")});
    EXPECT_EQ(model.sellerToolTip(0), QStringLiteral(" 2 :  Verkäufer"));
    EXPECT_EQ(model.sellerToolTip(1), QStringLiteral(" 2 :  Verkäufer"));
    EXPECT_EQ(model.sellerToolTip(2), QStringLiteral("1234 :  otto (5)"));
    EXPECT_TRUE(model.sellerToolTip(3).isEmpty());
}
