#pragma once

#include <QString>

// Operations on the auctions of the shown view as a whole and on the list
// window's state. Changes go to the database; the list then reads its rows anew.
namespace velmora::watcher {

// Ends a load or refresh run: the list window is usable again, the view is
// read anew (unless single auctions were refreshed) and the launcher resumes
// its checks.
void setallBack();
// 1: the auction at 1-based position ID of colAuktionen; 2: every ended one.
void moveRedList(qint32 flag, qint16 ID = 0);
// Ends a refresh the list window opened: its main timer runs again and the
// refresh button shows.
void aktualisiere();
// Clears the "new" mark of every auction of the view.
void demarkneu();
// 1 ticks, 2 unticks, 3 inverts every mark box of the view.
void demarkcheck(qint32 flag);
// The status line for the state 1 to 7.
void makeInfo(qint32 flag);
// The category's name with every "&" doubled; the number when there is none.
QString getKategorieName(const QString& number);
// The seller list of the current view.
void Fillliste2();

} // namespace velmora::watcher
