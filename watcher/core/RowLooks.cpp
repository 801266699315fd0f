/*
 * Changes how the list's rows look and keeps mark boxes, records and database in step. A look is
 * taken from the list model as a copy, altered and written back whole, so two changes to one row
 * must follow each other and not overlap. A tick set by code goes from setCheck to Check1_Click,
 * which updates the record, the marks and the stored flag. Row 1 is the heading, so row ID n shows
 * the record at index n - 2.
 */
#include "watcher/core/RowLooks.h"

#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSave.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherState.h"

#include "common/errors/ErrorReporter.h"

namespace velmora::watcher {

namespace {

[[noreturn]] void noSuchRow()
{
    throw errors::Error(340, QStringLiteral("Steuerelementfeld-Element existiert nicht"));
}

// Changes the look of a row that exists; a row that does not is passed over.
template <class Change> void changeLook(long ID, Change change)
{
    WatcherListModel& m = listModel();
    if (!m.hasRow(ID))
        return;
    // The change works on a copy and must not store the same row's look itself: setLook would then
    // overwrite it.
    RowLook look = m.look(ID);
    change(look);
    m.setLook(ID, look);
}

} // namespace

long lZeilen()
{
    // This is also the highest row ID: three records give 4, and their rows are 2, 3 and 4.
    return long(listModel().rowCount()) + 1;
}

bool titleIsRed(long id)
{
    const WatcherListModel& m = listModel();
    return m.hasRow(id) && m.look(id).fore == kRedText;
}

AuktionPtr recordOfRow(long ID)
{
    const auto& records = colAuktionen();
    // With three records, ID 4 passes (3 > 3 is false) and gives index 2, while ID 5 gives
    // nullptr. IDs below 2 are turned away first, so no negative value reaches the unsigned cast.
    if (ID < 2 || size_t(ID - 1) > records.size())
        return nullptr;
    return records[size_t(ID - 2)];
}

std::vector<AuktionPtr> colMarkiert()
{
    std::vector<AuktionPtr> out;
    const auto& marks = listModel().marks();
    out.reserve(marks.size());
    for (const auto& entry : marks)
        out.push_back(entry.second);
    return out;
}

void makeItalic(long ID, bool setflag)
{
    VELMORA_PROC("frmmain",
                 "Public Sub makeItalic(ID As Long, Optional setflag As Boolean = True)");
    changeLook(ID, [setflag](RowLook& look) {
        WatcherListModel& m = listModel();
        look.italic = setflag;
        if (setflag) {
            // The background is saved without a row ID, so one row has to be set upright again
            // before another is shown as loading.
            m.setBackBeforeLoading(look.back);
            look.back = kLoading;
        } else if (look.back != kNewRow) {
            // A row painted light blue while it was read shows a changed
            // auction: that mark outlasts the loading look.
            look.back = m.backBeforeLoading();
        }
    });
}

void makecolor(long ID, long lfarbe)
{
    changeLook(ID, [lfarbe](RowLook& look) { look.fore = lfarbe; });
}

void makeBackground(long ID, long lfarbe)
{
    VELMORA_PROC("frmmain", "Public Sub makeBackground(ID As Integer, lfarbe As Long)");
    WatcherListModel& m = listModel();
    // The heading keeps its own look.
    if (ID == 1)
        return;
    if (!m.hasRow(ID))
        noSuchRow();
    RowLook look = m.look(ID);
    // The old colour is what tells that a "new" mark has to be cleared, so it is tested before it
    // is replaced.
    if (look.back == kNewRow) {
        VELMORA_LINE;
        save_bneu(m.records()[size_t(ID - 2)]->sArtikelnummer(), false);
    }
    look.back = lfarbe;
    m.setLook(ID, look);
}

void makestrike(long ID)
{
    VELMORA_PROC("frmmain", "Public Sub makestrike(ID As Integer)");
    WatcherListModel& m = listModel();
    if (!m.hasRow(ID))
        noSuchRow();
    RowLook look = m.look(ID);
    look.strike = true;
    // The strike is stored first because makeBeendet reads the look anew and writes it back.
    m.setLook(ID, look);
    makeBeendet(ID, true);
}

void makeBeendet(long ID, bool vonquellin)
{
    VELMORA_PROC("frmmain",
                 "Public Sub makeBeendet(ID As Integer, Optional vonquellin As Boolean = False)");
    WatcherListModel& m = listModel();
    if (!m.hasRow(ID))
        noSuchRow();
    // During a run the box keeps its tick until the run's end unticks it.
    if (!vonquellin)
        setCheck(ID, false);
    // Read only after setCheck, which stores the unticked box: a copy taken earlier would put the
    // tick back.
    RowLook look = m.look(ID);
    look.checkVisible = false;
    look.placeVisible = true;
    m.setLook(ID, look);
    const AuktionPtr record = recordOfRow(ID);
    if (!record)
        throw errors::Error(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    VELMORA_LINE;
    save_checked(record->sArtikelnummer(), false);
}

void makecolQuellin(const QStringList& Artikelnummern)
{
    VELMORA_PROC("frmmain", "Public Sub makecolQuellin()");
    const WatcherListModel& m = listModel();
    for (long id = 2; id <= lZeilen(); ++id) {
        const AuktionPtr& shown = m.records()[size_t(id - 2)];
        if (shown && Artikelnummern.contains(shown->sArtikelnummer()))
            setCheck(id, false);
    }
}

void makeAktuText(const AuktionPtr& record)
{
    VELMORA_PROC("frmmain", "Public Sub makeAktuText(ByVal tempauktion As cAuktion)");
    if (!record)
        return;
    WatcherListModel& m = listModel();
    const long id = record->ID();
    if (!m.hasRow(id))
        return;
    // A row that shows another auction by now keeps its texts.
    const AuktionPtr& shown = m.records()[size_t(id - 2)];
    if (!shown || shown->sArtikelnummer() != record->sArtikelnummer())
        return;
    // After a new read of the list the row may hold another object for the same auction, so the
    // values are copied into the object shown.
    if (shown != record)
        *shown = *record;
    m.recordChanged(id);
}

void makeTimeeinzeln(long ID)
{
    WatcherListModel& m = listModel();
    if (!m.hasRow(ID))
        return;
    // Record positions are one below row IDs: row 2 asks for record 1. The added space is part of
    // the two texts compared below.
    const QString time = funRestzeit(qint32(ID - 1)) + QLatin1Char(' ');
    m.setTimeText(ID, time);
    if (time != QLatin1String("beendet ") && time != QStringLiteral("gelöscht "))
        return;
    makecolor(ID, kRedText);
    const AuktionPtr record = recordOfRow(ID);
    // An ended auction still waiting for its final refresh is ticked, and its box is locked so
    // that the user cannot take the tick back.
    if (record && !record->bBeendet()) {
        setCheck(ID, true);
        setCheckEnabled(ID, false);
    }
}

void makeTime()
{
    QTimer& timer = watcherState().remainingTimer();
    timer.stop();
    const long last = lZeilen();
    for (long id = 2; id <= last; ++id)
        makeTimeeinzeln(id);
    // Started only after the pass, so the next tick comes a full interval after the last row was
    // done.
    timer.start();
}

void setCheck(long ID, bool ticked)
{
    WatcherListModel& m = listModel();
    if (!m.hasRow(ID))
        return;
    RowLook look = m.look(ID);
    if (look.checked == ticked)
        return;
    look.checked = ticked;
    // Stored before the call below, since Check1_Click reads the tick back from the model.
    m.setLook(ID, look);
    Check1_Click(ID);
}

void setCheckEnabled(long ID, bool enabled)
{
    changeLook(ID, [enabled](RowLook& look) { look.checkEnabled = enabled; });
}

void Check1_Click(long Index)
{
    WatcherListModel& m = listModel();
    // View and row make up the key: row 5 of view T2 gives "T25". Adding and removing must build
    // it alike, or a mark would stay behind.
    const QString key = settings().sTabindex + QString::number(Index);
    const AuktionPtr record = recordOfRow(Index);
    const bool ticked = m.hasRow(Index) && m.look(Index).checked;
    if (ticked) {
        if (record) {
            record->setbchecked(true);
            m.addMark(key, record);
        }
    } else {
        m.removeMark(key);
        if (record)
            record->setbchecked(false);
    }
    // A failed write is passed over: the box and the record keep their state.
    if (record)
        errors::ignoringErrors([&] { save_checked(record->sArtikelnummer(), record->bchecked()); });
}

} // namespace velmora::watcher
