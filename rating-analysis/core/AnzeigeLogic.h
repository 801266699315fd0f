#pragma once

#include "rating-analysis/core/RatingStore.h"

#include <QObject>
#include <QString>

#include <functional>

namespace velmora::rating {

class LadeView;
struct StoreProgress;
class OwnDownload;

// What the list shows (one instance for the program).
struct ViewState
{
    QString sFremdUser;
    bool bFremdUser = false;
    long lStartPos = 1;
    long lAnzahl = 0;
    int iFilter = 0;
    bool bLaedt = false;
};

enum class Button { Positive, Neutrale, Negativ, Alle, Next, Prev, JetztPruefen, StandardUser };
enum class MessageIcon { Critical, Information };

// The main window as its logic sees it.
class AnzeigeView
{
public:
    virtual ~AnzeigeView() = default;
    virtual void setButtonEnabled(Button button, bool on) = 0;
    virtual void setButtonVisible(Button button, bool on) = 0;
    virtual void setMenuEnabled(const QString& key, bool on) = 0;
    virtual void setBusy(bool hourglass) = 0;
    virtual void setInfo(const QString& text) = 0;    // lblinfo
    virtual void setUserText(const QString& text) = 0; // lbluser
    virtual void setPercentText(const QString& text) = 0;
    virtual void setSums(const QString& pos, const QString& neu, const QString& neg) = 0;
    virtual void showProgress(bool shown) = 0;
    virtual void setProgressMax(int max) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void clearList() = 0;
    virtual void addRow(long kind, const RatingRow& row) = 0;
    // Lets pending events run.
    virtual void yield() = 0;
    virtual void message(MessageIcon icon, const QString& text) = 0;
    // The download dialog: made, shown modally until it closes, dropped.
    virtual LadeView* makeLadeDialog() = 0;
    virtual void execLadeDialog(LadeView* dialog, OwnDownload& download) = 0;
    virtual void dropLadeDialog(LadeView* dialog) = 0;
};

// The logic of the main window: the view state, the list's filters and pages,
// the counts and percentage, the check for new ratings and its store step.
class AnzeigeLogic : public QObject
{
    Q_OBJECT
public:
    AnzeigeLogic(RatingStore& store, AnzeigeView& view);

    ViewState& state() { return m_state; }
    const ViewState& state() const { return m_state; }
    void setStandardUser(const QString& user) { m_standardUser = user; }
    QString standardUser() const { return m_standardUser; }
    // The online test; the program's Ping by default.
    void setPing(std::function<bool()> ping) { m_ping = std::move(ping); }

    void enableAll(bool on);

    void cmdalleanzeigen_Click();
    void Command1_Click() { kindFilter(1); }
    void Command2_Click() { kindFilter(2); }
    void Command3_Click() { kindFilter(3); }
    void cmdnext_Click() { turnPage(kPageRows); }
    void cmdprev_Click() { turnPage(-kPageRows); }
    void cmdback_Click();
    void Prozente();
    // "Positive Bewertungen : …" for the counts given.
    static QString percentText(long pos, long neg);

    // A check or a search with its download and store, a profile refresh, or a
    // list being filled: while one runs the launcher's requests and a menu
    // command wait for its end, so that nothing deletes or replaces the rows it
    // stores or reads, nor empties the lines it walks.
    bool busy() const { return m_runs > 0; }
    class Run
    {
    public:
        explicit Run(AnzeigeLogic& logic) : m_logic(logic) { m_logic.runBegins(); }
        ~Run() { m_logic.runEnds(); }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        AnzeigeLogic& m_logic;
    };

    // A launcher request ("Open" or a member name) that came during a run is
    // kept until the run ends; a later one replaces it.
    void keepRequest(const QString& request);
    QString keptRequest() const { return m_kept; }
    // The kept request, handed out once; none while a run goes on, and none
    // when the program was asked to end since it was kept.
    QString takeKeptRequest();

    // "Jetzt Prüfen" and the launcher's "Open"; nothing while a run goes on.
    void Zuvaro1_Click();
    bool checkRunning() const { return m_checkRunning; }
    // The store step of a check that left lines.
    void Command7_Click(bool placeholders);

    // Shows another member's stored rows (the foreign-member view).
    void showForeign(const QString& member);
    // Stores the downloaded lines as `member`'s rows of BewertungenTemp in place
    // of the member's earlier rows, all or none, and lists them.
    void saveTemp(const QString& member);
    // A search's lines replace `member`'s stored rows and the list shows them.
    void storeForeign(const QString& member);
    // `member`'s downloaded ratings were deleted (profile refresh, delete
    // button): a list of them shows what is stored now.
    void foreignRowsDeleted(const QString& member);

signals:
    // The first run began (true) or the last one ended (false), however it
    // ended: what must wait for a run's end shows so, and a kept request may
    // go. A receiver must not act at once (the run's callers are still on the
    // stack), only schedule.
    void busyChanged(bool busy);

private:
    void runBegins();
    void runEnds();
    void kindFilter(int kind);
    void turnPage(long step);
    void listPage(const RatingPage& page);
    // Runs body as a list is loaded: busy, buttons off, one load at a time.
    void loadOnce(const std::function<void()>& body);
    // The list is shown; the button of what it shows stays off.
    void listShown(Button pressed);
    // Before and after lines are stored: busy with info, then the whole list.
    StoreProgress storing(const QString& info);
    void storedThenListed();
    void foreignTexts(const QString& name);
    QString member() const;
    RatingTable table() const;
    std::optional<RatingPage> readPage(int kind);
    void pageLabel();
    Button filterButton(int kind) const;

    RatingStore& m_store;
    AnzeigeView& m_view;
    ViewState m_state;
    QString m_standardUser;
    std::function<bool()> m_ping;
    bool m_checkRunning = false;
    int m_runs = 0;
    QString m_kept;
    unsigned m_endsWhenKept = 0;
    long m_pos = 0;
    long m_neg = 0;
};

} // namespace velmora::rating
