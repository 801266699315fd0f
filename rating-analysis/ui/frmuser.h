#pragma once

#include "rating-analysis/core/ForeignDownload.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace velmora::widgets {
class BusyFocus;
class chbox;
} // namespace velmora::widgets

namespace velmora::rating {
class AnzeigeLogic;
class RatingStore;
}

namespace velmora::rating::ui {

// "Bewertungen auslesen": other members' stored profiles, their refresh from
// the marketplace, and the search of their ratings into the foreign-member view.
class frmuser : public QDialog
{
    Q_OBJECT
public:
    frmuser(RatingStore& store, AnzeigeLogic& main, QWidget* parent = nullptr);

    // The online test; the program's Ping by default.
    void setPing(std::function<bool()> ping) { m_ping = std::move(ping); }

    void selectuserandshow(const QString& username);
    void readcmbnew();
    void check();

    // The buttons' and boxes' actions.
    void Zuvaro1_Click();   // "Datenbank"
    void Zuvaro2_Click();   // "Suchen"
    void Zuvaro4_Click();   // "Profil"
    void Zuvaro3_Click();   // "Aktualisieren"
    void cmddelete_Click();
    void cmdsuche_Click();  // "Suche starten"
    void Option1_Click(int index);
    void chooseMember(int index);

    bool Abort() const { return m_abort; }
    QStringList UebersichtBewertung() const { return m_uebersicht; }
    const FremdSuche& suche() const { return m_suche; }

    QComboBox* cmbUser() const { return m_cmbUser; }
    QLineEdit* txtanzahl() const { return m_txtanzahl; }
    widgets::chbox* kindBox(int index) const { return m_chbox[index]; }
    QRadioButton* option(int index) const { return m_option[index]; }
    QWidget* datenbank() const { return m_zuvaro1; }
    QWidget* deleteButton() const { return m_cmddelete; }
    QWidget* refreshButton() const { return m_zuvaro3; }
    QWidget* searchButton() const { return m_cmdsuche; }
    QWidget* profilePanel() const { return m_frame5; }
    QWidget* searchPanel() const { return m_frame4; }
    QLabel* label(const QString& name) const;

private:
    // No run going on and the internet reachable (else its message). The
    // buttons are off during a run; this is the last guard.
    bool mayDownload();
    // The refresh and the search are off while a run of the main window goes
    // on: they would replace the running download or delete what it stores.
    void setDownloadButtons(bool on);
    void onTextChanged();
    void setDbButtons(bool on);
    // Runs the download in its dialog; gives how it ended.
    ForeignOutcome runDownload(const std::function<void(ForeignDownload&)>& start);

    RatingStore& m_store;
    AnzeigeLogic& m_main;
    std::function<bool()> m_ping;
    FremdSuche m_suche;
    bool m_abort = false;
    bool m_lastReported = false;
    bool m_bComboSetzen = false;
    QStringList m_uebersicht;

    QComboBox* m_cmbUser;
    QWidget* m_cmddelete;
    QWidget* m_zuvaro1;
    QWidget* m_zuvaro2;
    QWidget* m_zuvaro4;
    QWidget* m_zuvaro3;
    QWidget* m_cmdsuche;
    QWidget* m_frame5;
    QWidget* m_frame4;
    widgets::chbox* m_chbox[3];
    QRadioButton* m_option[5];
    QLineEdit* m_txtanzahl;
    QLabel* m_counts[9];
    QLabel* m_lblProfil;
    QLabel* m_lblprozent;
    QLabel* m_lblGesamt;
    QLabel* m_lblDatum;
    widgets::BusyFocus* m_busyFocus;
};

} // namespace velmora::rating::ui
