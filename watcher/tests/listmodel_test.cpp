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
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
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
