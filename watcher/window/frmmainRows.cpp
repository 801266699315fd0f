/*
 * Fills the auction list and turns mouse events on its rows into selection, sorting, ticking and
 * popup menus. The onGrid handlers pick a handler by cell; that one has FillInfo load the detail
 * pane and then calls selectRow to move the highlight. Row 1 is the heading, where a click on
 * title or bidder sorts, and auctions start at row 2. m_state.iAktZeile holds the selected row,
 * with 0 for none, and the menu commands rely on it. Popup items are enabled or disabled before
 * the popup opens.
 */
#include "watcher/window/frmmain.h"

#include "watcher/core/RowState.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSave.h"
#include "watcher/window/AuctionGrid.h"
#include "watcher/window/SellerList.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/MenuAdapter.h"
#include "platform/Clock.h"

#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSlider>

namespace velmora::watcher::window {

// Yields the code of the current view; labBieter_Click compares it with S4 and T4.
QString& sAnsicht();

// The auction list.

void frmmain::subInitListe()
{
    VELMORA_PROC("frmmain", "Private Sub subInitListe()");
    // The grid is emptied first so that the heading becomes row 1, the number the click handlers
    // test for. Fillliste2 then adds the auctions below it.
    m_grid->clear(false);
    subAddListeueberschrift(QStringLiteral("Artikelbezeichnung"), QStringLiteral("EUR"),
                            QStringLiteral("Restzeit"), QStringLiteral("Geb."),
                            QStringLiteral("Höchstbieter"), true);
    VELMORA_LINE;
    Fillliste2();
}

void frmmain::subClearListe()
{
    VELMORA_PROC("frmmain", "Public Sub subClearListe()");
    // The selection is dropped before the rows go, so that no later step takes the old number for
    // a row of the new list.
    m_state.iAktZeile = 0;
    // Forgets the names cached by categoryName, so they are looked up afresh for the next list.
    m_categoryNames.clear();
    listModel().clearRecords();
    m_grid->clear(true);
    FillInfoleer();
    subAddListeueberschrift(QStringLiteral("Artikelbezeichnung"), QStringLiteral("EUR"),
                            QStringLiteral("Restzeit"), QStringLiteral("Geb."),
                            QStringLiteral("Höchstbieter"), true);
}

void frmmain::subAddListeueberschrift(const QString& sBezeichnung, const QString& sPreis,
                                      const QString& sZeit, const QString& sGebote,
                                      const QString& sbieter, bool bUeberschrift)
{
    VELMORA_PROC("frmmain", "Public Sub subAddListeueberschrift(ByVal sBezeichnung As String, "
                            "ByVal sPreis As String, ByVal sZeit As String, ByVal sGebote As "
                            "String, ByVal sbieter As String, Optional bUeberschrift As Boolean "
                            "= False, Optional bleer As Boolean = False)");
    GridRow row = headerRow(sBezeichnung, sPreis, sZeit, sGebote, sbieter);
    row.header = bUeberschrift;
    m_grid->append(row);
}

// Appends one auction and gives its row look, tick, colour and remaining time. The record should
// already be in the list model under the same row number, because showLook does nothing for a row
// the model lacks.
void frmmain::subAddListe(const std::shared_ptr<cAuktion>& record)
{
    VELMORA_PROC("frmmain", "Public Sub subAddListe(clsAuktionen As cAuktion)");
    cAuktion& r = *record;
    const long n = m_grid->append(recordRow(r));
    showLook(n);
    if (startsTicked(r, nowWallClockMsecs()))
        setCheck(n, true);
    if (r.bNeu())
        makeBackground(n, kNewRow);
    // The list has just grown, so the slider takes over the new range of the grid's scroll bar;
    // otherwise it could not reach the last rows.
    m_slider->setMaximum(m_grid->scrListe()->maximum());
    VELMORA_LINE;
    makeTimeeinzeln(n);
}

// Row looks.

void frmmain::showLook(long ID)
{
    if (!m_grid->hasRow(ID) || !listModel().hasRow(ID))
        return;
    // Assigns through the RowLook base, which replaces the look alone; the fields GridRow adds to
    // it keep their values.
    static_cast<RowLook&>(m_grid->row(ID)) = listModel().look(ID);
    m_grid->changed(ID);
}

void frmmain::makeBackground2(long ID, long lfarbe)
{
    VELMORA_PROC("frmmain", "Public Sub makeBackground2(ID As Integer, lfarbe As Long)");
    if (!m_sellers->hasRow(ID))
        throw errors::Error(340, QStringLiteral("Steuerelementfeld-Element existiert nicht"));
    SellerRow& row = m_sellers->row(ID);
    // White stands for no background: the row turns transparent and its stored colour stays behind
    // unused. Any other colour is stored and painted.
    if (lfarbe == kWhite) {
        row.opaque = false;
    } else {
        row.opaque = true;
        row.back = lfarbe;
    }
    m_sellers->changed();
}

// Mark boxes and row clicks.

void frmmain::Check1_MouseUp(long Index, Qt::MouseButton Button, const QPoint& globalPos)
{
    VELMORA_PROC("frmmain", "Private Sub Check1_MouseUp(Index As Integer, Button As Integer, "
                            "Shift As Integer, X As Single, Y As Single)");
    // Selects the row and sets the popup items before the menu opens. The tick itself is changed
    // in onGridClicked, not here.
    labBieter_Click(Index);
    if (Button == Qt::RightButton)
        m_pop->showPopup(QStringLiteral("keypop4"), globalPos);
}

// Moves the highlight. With row 5 selected, a click on row 8 paints 5 white and 8 in kSelected; a
// click on the selected row just returns the focus to the slider.
void frmmain::selectRow(long Index)
{
    if (Index != m_state.iAktZeile) {
        // After subClearListe the old row is 0 and nothing is repainted. The test for 2 and above
        // keeps the heading's colour untouched.
        if (m_grid->hasRow(m_state.iAktZeile) && m_state.iAktZeile >= 2)
            makeBackground(m_state.iAktZeile, kWhite);
        m_state.iAktZeile = Index;
        makeBackground(Index, kSelected);
    }
    focusSlider();
}

void frmmain::labBezeichnung_Click(long Index)
{
    VELMORA_PROC("frmmain", "Public Sub labBezeichnung_Click(Index As Integer)");
    if (Index == 1) {
        sortiere(1);
        return;
    }
    VELMORA_LINE;
    // FillInfo throws if the row has no record. When the error handling answers Leave, the method
    // ends before selectRow and the old row stays selected.
    if (errors::runHandled("frmmain", "labBezeichnung_Click", [&] { FillInfo(Index); }) ==
        errors::Handled::Leave)
        return;
    selectRow(Index);
}

void frmmain::labBezeichnung_DblClick(long Index)
{
    VELMORA_PROC("frmmain", "Private Sub labBezeichnung_DblClick(Index As Integer)");
    labBezeichnung_Click(Index);
    // A double click on the heading merely sorts; there is no auction to open.
    if (Index != 1)
        cmdzurauktion_Click();
}

// Beyond selecting the row, this prepares the popup for it. rowMouseUp and Check1_MouseUp
// therefore call it first, whichever cell was hit.
void frmmain::labBieter_Click(long Index)
{
    VELMORA_PROC("frmmain", "Public Sub labBieter_Click(Index As Integer)");
    if (Index == 1) {
        sortiere(2);
        return;
    }
    VELMORA_LINE;
    if (errors::runHandled("frmmain", "labBieter_Click", [&] { FillInfo(Index); }) ==
        errors::Handled::Leave)
        return;
    const QString& code = sAnsicht();
    // In these two views both commands for moving ended auctions are switched off. Elsewhere the
    // command for all is on, and the one for a single auction requires that this row's auction has
    // ended.
    if (code == QLatin1String("S4") || code == QLatin1String("T4")) {
        m_pop->setEnabled(QStringLiteral("keybeendetalle"), false);
        m_pop->setEnabled(QStringLiteral("keybeendeteinzeln"), false);
    } else {
        m_pop->setEnabled(QStringLiteral("keybeendetalle"), true);
        const AuktionPtr record = recordOfRow(Index);
        m_pop->setEnabled(QStringLiteral("keybeendeteinzeln"), record && record->bBeendet());
    }
    const GridRow& row = m_grid->row(Index);
    // A tip of "---" means that there is no highest bidder whose ratings could be shown.
    m_pop->setEnabled(QStringLiteral("keybewertungK"), row.bidderTip != QLatin1String("---"));
    m_pop->setEnabled(QStringLiteral("keyaktu"), !row.placeVisible);
    selectRow(Index);
}

void frmmain::labBieter_DblClick(long Index)
{
    VELMORA_PROC("frmmain", "Private Sub labBieter_DblClick(Index As Integer)");
    labBieter_Click(Index);
    if (Index != 1)
        cmdzurauktion_Click();
}

void frmmain::labClick_Click(long Index)
{
    VELMORA_PROC("frmmain", "Private Sub labClick_Click(Index As Integer)");
    VELMORA_LINE;
    if (errors::runHandled("frmmain", "labClick_Click", [&] { FillInfo(Index); }) ==
        errors::Handled::Leave)
        return;
    selectRow(Index);
}

void frmmain::labClick_DblClick(long Index)
{
    VELMORA_PROC("frmmain", "Private Sub labClick_DblClick(Index As Integer)");
    labClick_Click(Index);
    cmdzurauktion_Click();
}

void frmmain::labClick1_Click(long Index)
{
    VELMORA_PROC("frmmain", "Private Sub labClick1_Click(Index As Integer)");
    VELMORA_LINE;
    if (errors::runHandled("frmmain", "labClick1_Click", [&] { FillInfo(Index); }) ==
        errors::Handled::Leave)
        return;
    selectRow(Index);
}

void frmmain::labClick1_DblClick(long Index)
{
    VELMORA_PROC("frmmain", "Private Sub labClick1_DblClick(Index As Integer)");
    // labClick_Click fills the pane and selects the row just as labClick1_Click does; they differ
    // in the name given to the error handling.
    labClick_Click(Index);
    cmdzurauktion_Click();
}

void frmmain::rowMouseUp(long Index, Qt::MouseButton Button, const QPoint& globalPos)
{
    // The heading has no popup, and while the watcher is locked a release changes neither
    // selection nor menu.
    if (Index == 1 || watcherState().locked())
        return;
    labBieter_Click(Index);
    if (Button == Qt::RightButton)
        m_pop->showPopup(QStringLiteral("keypop2"), globalPos);
}

void frmmain::onGridReleased(long row, Cell cell, Qt::MouseButton button, const QPoint& globalPos)
{
    if (cell == Cell::Check)
        Check1_MouseUp(row, button, globalPos);
    else
        rowMouseUp(row, button, globalPos);
}

void frmmain::onGridClicked(long row, Cell cell)
{
    switch (cell) {
    case Cell::Title:
        labBezeichnung_Click(row);
        break;
    case Cell::Bidder:
        labBieter_Click(row);
        break;
    case Cell::TitleStrip:
        labClick_Click(row);
        break;
    case Cell::PriceStrip:
        labClick1_Click(row);
        break;
    case Cell::Check:
        // Reverses the present tick. Double clicks on this cell have no case in
        // onGridDoubleClicked.
        setCheck(row, !m_grid->row(row).checked);
        break;
    default:
        break;
    }
}

void frmmain::onGridDoubleClicked(long row, Cell cell)
{
    switch (cell) {
    case Cell::Title:
        labBezeichnung_DblClick(row);
        break;
    case Cell::Bidder:
        labBieter_DblClick(row);
        break;
    case Cell::TitleStrip:
        labClick_DblClick(row);
        break;
    case Cell::PriceStrip:
        labClick1_DblClick(row);
        break;
    default:
        break;
    }
}

void frmmain::Image1_MouseUp(Qt::MouseButton Button, const QPoint& globalPos)
{
    VELMORA_PROC("frmmain", "Private Sub Image1_MouseUp(Button As Integer, Shift As Integer, X "
                            "As Single, Y As Single)");
    if (watcherState().locked())
        return;
    // The picture may have been loaded since the row was selected, so the items are set again from
    // the current path before the popup opens.
    switchPictureItems();
    if (Button == Qt::RightButton)
        m_pop->showPopup(QStringLiteral("keypop3"), globalPos);
}

// Handles the frame around the image. Unlike Image1_MouseUp it refreshes just the Bastrino item;
// the item for loading keeps the state it was last given.
void frmmain::Picture5_MouseUp(Qt::MouseButton Button, const QPoint& globalPos)
{
    VELMORA_PROC("frmmain", "Private Sub Picture5_MouseUp(Button As Integer, Shift As Integer, X "
                            "As Single, Y As Single)");
    if (watcherState().locked() || Button != Qt::RightButton)
        return;
    const QString path = info(QStringLiteral("lblBildpfad"))->text();
    m_pop->setEnabled(QStringLiteral("keyQJ"), m_state.bBastrino && QFile::exists(path));
    m_pop->showPopup(QStringLiteral("keypop3"), globalPos);
}

} // namespace velmora::watcher::window
