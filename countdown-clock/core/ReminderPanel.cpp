/*
 * Keeps the reminder group's lists, switches and labels in step as the marked auction or a choice
 * changes. setComboIndex and chooseCombo lead into comboClick, which pushes a later list past the
 * one before it, rewrites that reminder's label through ErinnerungDatum and ends in MakeCombos.
 * FillInfo sends stored values down the same path, and cmdsave_Click hands the resulting labels
 * and switches to the save hook. ended() reads lblendet, so FillInfo sets that text before it
 * asks.
 */
#include "countdown-clock/core/ReminderPanel.h"

#include "countdown-clock/core/ReminderTimes.h"

#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

namespace velmora::tikora {

namespace {

const QString kOn = QStringLiteral("Aktiviert");
const QString kOff = QStringLiteral("Deaktiviert");

QDateTime now()
{
    return Clock::instance().now();
}

} // namespace

void ReminderPanel::initCombos()
{
    VELMORA_PROC("frmmain", "Public Sub initCombos()");
    // On a new panel the lists are at -1, so each setComboIndex(n, 0) is a change and runs the
    // click rule. List 1 stays at 0, list 2 is pushed from 0 to 1 and list 3 from 0 to 2. The
    // entries are added first because an index past the count throws.
    for (int n = 1; n <= 3; ++n) {
        combo[n - 1].count += 5;
        setComboIndex(n, 0);
    }
}

QString ReminderPanel::ErinnerungDatum(long Index) const
{
    VELMORA_PROC("modGlobal", "Public Function ErinnerungDatum(Index As Long) As String");
    const int marked = m_hooks.iMarkiert ? m_hooks.iMarkiert() : 0;
    if (marked == 0)
        return QString();
    // A marked row whose record is gone is treated as no marked row.
    const std::optional<PanelRecord> r = m_hooks.record ? m_hooks.record(marked) : std::nullopt;
    if (!r)
        return QString();
    return reminderText(r->dEndet, Index);
}

bool setListIndex(PanelCombo& c, int index)
{
    if (index < -1 || index >= c.count)
        throw errors::Error(380, QStringLiteral("Ungültiger Eigenschaftswert"));
    if (c.index == index)
        return false;
    c.index = index;
    return true;
}

bool chooseListIndex(PanelCombo& c, int index)
{
    // Unlike setListIndex, this turns -1 away and returns true even for the entry already chosen,
    // so comboClick runs again.
    if (index < 0 || index >= c.count)
        return false;
    c.index = index;
    return true;
}

void ReminderPanel::setComboIndex(int n, int index)
{
    if (setListIndex(combo[n - 1], index))
        comboClick(n);
}

void ReminderPanel::chooseCombo(int n, int index)
{
    if (chooseListIndex(combo[n - 1], index))
        comboClick(n);
}

void ReminderPanel::comboClick(int n)
{
    static constexpr errors::Procedure procs[3] = {
        {"frmmain", "Private Sub Combo1_Click()"},
        {"frmmain", "Private Sub Combo2_Click()"},
        {"frmmain", "Private Sub Combo3_Click()"}};
    const errors::ProcedureScope scope(procs[n - 1], __LINE__);
    if (n >= 2) {
        // A later list has to stand past the one before: with list 1 at 2, setting list 2 to 1
        // moves it to 3 through a nested click. When the earlier list is at 4, the last entry, the
        // next index would throw, so nothing is pushed.
        const PanelCombo& before = combo[n - 2];
        if (combo[n - 1].index <= before.index && before.index < 4)
            setComboIndex(n, before.index + 1);
    }
    PanelLabel& l = lblerinnerung[n - 1];
    l.text = ErinnerungDatum(combo[n - 1].index);
    if (m_hooks.iMarkiert && m_hooks.iMarkiert() > 0) {
        const QDateTime shown = fromMinuteText(l.text);
        // Text that gives no valid time leaves the mark as it was; a time equal to now counts as
        // past.
        if (shown.isValid())
            l.struck = !(shown > now());
    }
    // This comes last because switchOff clears labels, and a label written after it would show a
    // time for a reminder that is off.
    MakeCombos(0);
}

void ReminderPanel::switchOff(int m)
{
    PanelCheck& box = m == 2 ? chb2 : chb3;
    box.value = false;
    box.caption = kOff;
    combo[m - 1].enabled = false;
    lblerinnerung[m - 1].text.clear();
}

void ReminderPanel::MakeCombos(long)
{
    VELMORA_PROC("frmmain", "Public Sub MakeCombos(Optional flag As Long)");
    limitLaterReminders(combo, [this](int m) { switchOff(m); });
}

void ReminderPanel::clickChb2()
{
    chb2.value = !chb2.value;
    chb2_Change();
}

void ReminderPanel::clickChb3()
{
    chb3.value = !chb3.value;
    chb3_Change();
}

void ReminderPanel::chb2_Change()
{
    VELMORA_PROC("frmmain", "Private Sub chb2_Change()");
    if (ended()) {
        chb2.value = false;
        chb2.caption = kOff;
        return;
    }
    if (combo[0].index == 4 || !combo[0].enabled) {
        chb2.value = false;
        chb2.caption = kOff;
        combo[1].enabled = false;
        lblerinnerung[1].text.clear();
        lblerinnerung[2].text.clear();
    }
    if (chb2.value) {
        setComboIndex(2, combo[0].index + 1);
        chb2.caption = kOn;
        combo[1].enabled = true;
        // The click writes this label only when the index changes, so it is written here too for a
        // list that stayed put.
        lblerinnerung[1].text = ErinnerungDatum(combo[1].index);
    } else {
        chb2.caption = kOff;
        combo[1].enabled = false;
        lblerinnerung[1].text.clear();
    }
}

void ReminderPanel::chb3_Change()
{
    VELMORA_PROC("frmmain", "Private Sub chb3_Change()");
    if (ended()) {
        chb3.value = false;
        chb3.caption = kOff;
        return;
    }
    if (combo[1].index == 4 || combo[0].index == 3) {
        chb3.value = false;
        chb3.caption = kOff;
        combo[2].enabled = false;
        lblerinnerung[2].text.clear();
        return;
    }
    if (chb3.value) {
        setComboIndex(3, combo[1].index + 1);
        chb3.caption = kOn;
        combo[2].enabled = true;
        lblerinnerung[2].text = ErinnerungDatum(combo[2].index);
    } else {
        chb3.caption = kOff;
        combo[2].enabled = false;
        lblerinnerung[2].text.clear();
    }
}

void ReminderPanel::FillInfo(int ID)
{
    if (ID == 0) {
        for (PanelLabel& l : lblerinnerung)
            l.text.clear();
        lblArtikelnr.clear();
        lblBezeichnung.clear();
        return;
    }
    const std::optional<PanelRecord> found = m_hooks.record ? m_hooks.record(ID) : std::nullopt;
    if (!found)
        throw errors::Error(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    const PanelRecord r = *found;
    const QDateTime t = now();
    for (PanelLabel& l : lblerinnerung)
        l.struck = false;
    for (PanelCheck* box : {&chb2, &chb3}) {
        box->value = false;
        box->caption = kOff;
    }
    lblendet = funRestzeit(r.dEndet, r.bEbaycancel, t);
    cmdsaveEnabled = !ended();
    lblArtikelnr = r.sArtikelnummer;
    lblBezeichnung = r.sBezeichnung;

    setComboIndex(1, int(ErinnerungCombo(r.dErinnerung1, r.dEndet)));
    // Written after setComboIndex, whose click puts a time computed from the lead index into this
    // label; the stored time has to replace it.
    lblerinnerung[0].text = minuteText(r.dErinnerung1);
    if (r.dErinnerung1 != offTime() && r.dErinnerung1 < t)
        lblerinnerung[0].struck = true;

    const auto later = [&](int n, const QDateTime& when, bool flag, PanelCheck& box) {
        PanelLabel& l = lblerinnerung[n - 1];
        if (when == offTime()) {
            l.text.clear();
            return;
        }
        l.text = minuteText(when);
        setComboIndex(n, int(ErinnerungCombo(when, r.dEndet)));
        // Set after the click, whose MakeCombos may have switched this box off; the stored flag
        // replaces that.
        box.value = flag;
        combo[n - 1].enabled = flag;
        box.caption = flag ? kOn : kOff;
        if (n == 2 ? when < t : !flag)
            l.struck = true;
    };
    // Reminder 2 goes first because list 3's click compares its index with list 2's.
    later(2, r.dErinnerung2, r.bFlagE2, chb2);
    later(3, r.dErinnerung3, r.bFlagE3, chb3);
    chbPopup.value = r.bpopup;

    const bool over = ended();
    if (over) {
        for (PanelCombo& c : combo)
            c.enabled = false;
    } else {
        // Only list 1 is enabled here, since lists 2 and 3 follow their reminders' stored flags.
        combo[0].enabled = true;
    }
    chb2.enabled = chb3.enabled = chbPopup.enabled = !over;
}

void ReminderPanel::cmdsave_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdsave_Click()");
    const QString off = offTimeText();
    const QString t2 = lblerinnerung[1].text.isEmpty() ? off : lblerinnerung[1].text;
    const QString t3 = lblerinnerung[2].text.isEmpty() ? off : lblerinnerung[2].text;
    const bool due1 = !lblerinnerung[0].struck;
    const bool due2 = !lblerinnerung[1].struck;
    const bool due3 = !lblerinnerung[2].struck;
    if (!due1 && !due2 && !due3) {
        if (m_hooks.critical)
            m_hooks.critical(QStringLiteral("Es ist keine Erinnerung möglich, da alle "
                                            "Erinnerungszeiträume in der Vergangenheit liegen!"));
        return;
    }
    VELMORA_LINE;
    // Reminder 1 has no switch, so its flag is whether its label is free of the past mark, while
    // reminders 2 and 3 pass their boxes.
    if (m_hooks.save)
        m_hooks.save(lblArtikelnr, chbPopup.value, due1, chb2.value, chb3.value,
                     lblerinnerung[0].text, t2, t3);
    if (m_hooks.refreshListe)
        m_hooks.refreshListe();
}

} // namespace velmora::tikora
