#include "countdown-clock/core/ClockStore.h"

#include "common/data/ReminderTable.h"
#include "common/db/Database.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"

#include <optional>

namespace velmora::tikora {

void storeForClock(const QString& Artikelnummer, const std::function<void()>& ownSteps)
{
    std::optional<db::Transaction> tx;
    std::optional<errors::FailuresPassUp> passUp;
    if (db::Database* shared = db::sharedConnection()) {
        tx.emplace(*shared);
        passUp.emplace();
    }
    ownSteps();
    data::ReminderTable().checkTikoraItem(Artikelnummer, data::DateSeconds::Drop);
    passUp.reset();
    if (tx)
        tx->commit();
}

} // namespace velmora::tikora
