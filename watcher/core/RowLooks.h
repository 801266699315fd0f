#pragma once

#include "watcher/core/ListHelpers.h"

#include <QStringList>

#include <vector>

// The looks and marks of the list's rows, kept in the list model. Rows are
// addressed by ID: 1 the heading, n >= 2 the record n - 1 of the page.
namespace velmora::watcher {

// Rows placed, heading included; 1 means no auction is shown.
long lZeilen();
// Whether the title of the row with this ID is shown red (ended or deleted).
bool titleIsRed(long id);
// The record the row shows, from the view's records; nullptr for none.
AuktionPtr recordOfRow(long ID);
// The auctions whose mark boxes are ticked, in the order they were ticked.
std::vector<AuktionPtr> colMarkiert();

// The row of ID in italics with the loading background (true), or upright
// with the background it had before, unless it was marked changed meanwhile.
void makeItalic(long ID, bool setflag);
// The row's text colour.
void makecolor(long ID, long lfarbe);
// Paints the row's background (0xBBGGRR); a row leaving the light blue of a
// new auction has its "new" mark cleared in the database.
void makeBackground(long ID, long lfarbe);
// Strikes the row's title through and shows it as ended during a run.
void makestrike(long ID);
// Shows the row as ended and clears its mark in the database; during a run
// (vonquellin) its mark box stays ticked until makecolQuellin.
void makeBeendet(long ID, bool vonquellin);
// Unticks the mark boxes of the rows that now show these auctions. The rows
// are found by item number: the list may have been read anew since.
void makecolQuellin(const QStringList& Artikelnummern);
// Shows the record's texts and icon anew in its row.
void makeAktuText(const AuktionPtr& record);
// Works out the remaining time of the row at ID; an ended or deleted row
// turns red and, unless its auction is flagged ended, stays ticked for its
// final refresh.
void makeTimeeinzeln(long ID);
// The same for every row, with the remaining-time timer started anew.
void makeTime();
// Sets a mark box as code does: its handling runs when the state changes.
void setCheck(long ID, bool ticked);
// Whether the user may tick or untick the row's box.
void setCheckEnabled(long ID, bool enabled);
// The handling of a changed mark box: the record, the marks and the database follow it.
void Check1_Click(long Index);

} // namespace velmora::watcher
