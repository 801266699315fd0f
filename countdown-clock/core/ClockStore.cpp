/*
 * Runs the caller's writes and the reminder row's check as one store, inside a transaction when
 * there is a shared connection.
 */
#include "countdown-clock/core/ClockStore.h"

#include "common/data/ReminderTable.h"
#include "common/db/Database.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"

#include <optional>

namespace velmora::tikora {

bool storeForClock(const QString& Artikelnummer, const std::function<void()>& ownSteps)
{
    return errors::runStore([&](errors::GoOnAnswers& answers) {
        // Both live inside the lambda, so each run of it starts with fresh ones; an exception
        // skips the commit.
        std::optional<db::Transaction> tx;
        std::optional<errors::FailuresPassUp> passUp;
        if (db::Database* shared = db::sharedConnection()) {
            tx.emplace(*shared);
            passUp.emplace(answers);
        }
        ownSteps();
        data::ReminderTable().checkTikoraItem(Artikelnummer, data::DateSeconds::Drop);
        passUp.reset();
        if (tx)
            tx->commit();
    });
}

} // namespace velmora::tikora
