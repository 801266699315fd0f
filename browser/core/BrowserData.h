#pragma once

#include "common/records/cAuktion.h"

#include <QString>

namespace velmora::db {
class Database;
}

// The browser's reads and writes of the shared database. Every row belongs to
// the standard user of the moment (settings().sStandardUser); every value is
// bound. Without a connection the shared one is used, opened first when it is
// closed. Database failures throw.
namespace velmora::browser {

class BrowserData
{
public:
    BrowserData() = default;
    explicit BrowserData(db::Database& db) : m_db(&db) {}

    // The user's watcher rows hold the item number (Exist_Artikel and exist_Watcher).
    bool Exist_Artikel(const QString& Artikelnummer);
    bool exist_Watcher(const QString& Artikelnummer);

    // One new watcher row of 27 columns: new, checked, not ended; the
    // title, high bidder and seller decoded.
    bool save_Auktion(records::browser::cAuktion& tempauktion);
    bool save_bBeendet(const QString& Artikelnummer);
    bool save_bKalender_Auktion(const QString& Artikelnummer);
    bool save_bTikora_Auktion(const QString& Artikelnummer);
    // Queue rows of the item number taken in as own ("Eigene" '1'), of every user.
    bool deleteArtikelnummerMorbeku(const QString& Artikelnummer);
    // Queues the item number for the watcher unless the user watches it;
    // True either way.
    bool save_EigenAuktionen(const QString& Artikelnummer);

private:
    db::Database& connection();
    bool setFlag(const char* column, const QString& Artikelnummer);

    db::Database* m_db = nullptr;
};

} // namespace velmora::browser
