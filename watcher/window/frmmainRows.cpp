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

QString& sAnsicht();

// The auction list.

void frmmain::subInitListe()
{
    VELMORA_PROC("frmmain", "Private Sub subInitListe()");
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
    m_state.iAktZeile = 0;
    m_state.colMarkiert.clear();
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

void frmmain::subAddListe(const std::shared_ptr<cAuktion>& record)
{
    VELMORA_PROC("frmmain", "Public Sub subAddListe(clsAuktionen As cAuktion)");
    cAuktion& r = *record;
    const long n = m_grid->append(recordRow(r));
    if (startsTicked(r, nowWallClockMsecs()))
        setCheck(n, true);
    if (r.bNeu())
        makeBackground(n, kNewRow);
    m_slider->setMaximum(m_grid->scrListe()->maximum());
    VELMORA_LINE;
    makeTimeeinzeln(n);
}

// Row looks.

void frmmain::makeAktuText(const std::shared_ptr<cAuktion>& record)
{
    VELMORA_PROC("frmmain", "Public Sub makeAktuText(ByVal tempauktion As cAuktion)");
    if (!record || !m_grid->hasRow(record->ID()) || record->ID() < 2)
        return;
    rewriteRow(m_grid->row(record->ID()), *record);
    m_grid->changed(record->ID());
}

void frmmain::makeTimeeinzeln(long ID)
{
    if (!m_grid->hasRow(ID) || ID < 2)
        return;
    GridRow& row = m_grid->row(ID);
    row.time = funRestzeit(qint32(ID - 1)) + QLatin1Char(' ');
    m_grid->changed(ID);
    if (row.time != QLatin1String("beendet ") && row.time != QLatin1String("gelöscht "))
        return;
    makecolor(ID, kRedText);
    const AuktionPtr record = recordOfRow(ID);
    if (record && !record->bBeendet()) {
        setCheck(ID, true);
        m_grid->row(ID).checkEnabled = false;
    }
}

void frmmain::makeTime()
{
    m_timer1.stop();
    const long last = m_grid->lZeilen();
    for (long id = 2; id <= last; ++id)
        makeTimeeinzeln(id);
    m_timer1.start();
}

void frmmain::makeItalic(long ID, bool setflag)
{
    VELMORA_PROC("frmmain",
                 "Public Sub makeItalic(ID As Long, Optional setflag As Boolean = True)");
    if (!m_grid->hasRow(ID))
        return;
    GridRow& row = m_grid->row(ID);
    row.italic = setflag;
    if (setflag) {
        m_state.lFarbeAlt = row.back;
        row.back = kLoading;
    } else {
        row.back = m_state.lFarbeAlt;
    }
    m_grid->changed(ID);
}

void frmmain::makecolor(long ID, long lfarbe)
{
    if (!m_grid->hasRow(ID))
        return;
    m_grid->row(ID).fore = lfarbe;
    m_grid->changed(ID);
}

void frmmain::makeBackground(long ID, long lfarbe)
{
    VELMORA_PROC("frmmain", "Public Sub makeBackground(ID As Integer, lfarbe As Long)");
    if (!m_grid->hasRow(ID))
        throw errors::Error(340, QStringLiteral("Steuerelementfeld-Element existiert nicht"));
    GridRow& row = m_grid->row(ID);
    if (row.back == kNewRow) {
        VELMORA_LINE;
        save_bneu(row.tag, false);
    }
    row.back = lfarbe;
    m_grid->changed(ID);
}

void frmmain::makeBackground2(long ID, long lfarbe)
{
    VELMORA_PROC("frmmain", "Public Sub makeBackground2(ID As Integer, lfarbe As Long)");
    if (!m_sellers->hasRow(ID))
        throw errors::Error(340, QStringLiteral("Steuerelementfeld-Element existiert nicht"));
    SellerRow& row = m_sellers->row(ID);
    if (lfarbe == kWhite) {
        row.opaque = false;
    } else {
        row.opaque = true;
        row.back = lfarbe;
    }
    m_sellers->changed();
}

void frmmain::makestrike(long ID)
{
    VELMORA_PROC("frmmain", "Public Sub makestrike(ID As Integer)");
    if (!m_grid->hasRow(ID))
        throw errors::Error(340, QStringLiteral("Steuerelementfeld-Element existiert nicht"));
    m_grid->row(ID).strike = true;
    makeBeendet(ID, true);
}

void frmmain::makeBeendet(long ID, bool vonquellin)
{
    VELMORA_PROC("frmmain",
                 "Public Sub makeBeendet(ID As Integer, Optional vonquellin As Boolean = False)");
    if (!m_grid->hasRow(ID) || ID < 2)
        throw errors::Error(340, QStringLiteral("Steuerelementfeld-Element existiert nicht"));
    // During a run the box keeps its tick until the run's end unticks it.
    if (!vonquellin)
        setCheck(ID, false);
    GridRow& row = m_grid->row(ID);
    row.checkVisible = false;
    row.placeVisible = true;
    m_grid->changed(ID);
    const AuktionPtr record = recordOfRow(ID);
    if (!record)
        throw errors::Error(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    VELMORA_LINE;
    save_checked(record->sArtikelnummer(), false);
}

void frmmain::makecolQuellin(const QStringList& Artikelnummern)
{
    VELMORA_PROC("frmmain", "Public Sub makecolQuellin()");
    // The rows are found by item number: the list may have been read anew.
    for (long id = 2; id <= m_grid->lZeilen(); ++id) {
        if (Artikelnummern.contains(m_grid->row(id).tag))
            setCheck(id, false);
    }
}

// Mark boxes and row clicks.

AuktionPtr frmmain::recordOfRow(long ID) const
{
    const auto& records = colAuktionen();
    if (ID < 2 || size_t(ID - 1) > records.size())
        return nullptr;
    return records[size_t(ID - 2)];
}

void frmmain::addMarked(const QString& key, const AuktionPtr& record)
{
    for (const auto& entry : m_state.colMarkiert) {
        if (entry.first == key)
            return;
    }
    m_state.colMarkiert.emplace_back(key, record);
}

void frmmain::removeMarked(const QString& key)
{
    auto& marked = m_state.colMarkiert;
    marked.erase(std::remove_if(marked.begin(), marked.end(),
                                [&](const auto& entry) { return entry.first == key; }),
                 marked.end());
}

void frmmain::setCheck(long ID, bool ticked)
{
    if (!m_grid->hasRow(ID))
        return;
    GridRow& row = m_grid->row(ID);
    if (row.checked == ticked)
        return;
    row.checked = ticked;
    m_grid->changed(ID);
    Check1_Click(ID);
}

void frmmain::Check1_Click(long Index)
{
    const QString key = sAnsicht() + QString::number(Index);
    const AuktionPtr record = recordOfRow(Index);
    const bool ticked = m_grid->hasRow(Index) && m_grid->row(Index).checked;
    if (ticked) {
        if (record) {
            record->setbchecked(true);
            addMarked(key, record);
        }
    } else {
        removeMarked(key);
        if (record)
            record->setbchecked(false);
    }
    if (record)
        errors::guard([&] { save_checked(record->sArtikelnummer(), record->bchecked()); });
}

void frmmain::Check1_MouseUp(long Index, Qt::MouseButton Button, const QPoint& globalPos)
{
    VELMORA_PROC("frmmain", "Private Sub Check1_MouseUp(Index As Integer, Button As Integer, "
                            "Shift As Integer, X As Single, Y As Single)");
    labBieter_Click(Index);
    if (Button == Qt::RightButton)
        m_pop->showPopup(QStringLiteral("keypop4"), globalPos);
}

void frmmain::selectRow(long Index)
{
    if (Index != m_state.iAktZeile) {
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
    FillInfo(Index);
    selectRow(Index);
}

void frmmain::labBezeichnung_DblClick(long Index)
{
    VELMORA_PROC("frmmain", "Private Sub labBezeichnung_DblClick(Index As Integer)");
    labBezeichnung_Click(Index);
    if (Index != 1)
        cmdzurauktion_Click();
}

void frmmain::labBieter_Click(long Index)
{
    VELMORA_PROC("frmmain", "Public Sub labBieter_Click(Index As Integer)");
    if (Index == 1) {
        sortiere(2);
        return;
    }
    FillInfo(Index);
    const QString& code = sAnsicht();
    if (code == QLatin1String("S4") || code == QLatin1String("T4")) {
        m_pop->setEnabled(QStringLiteral("keybeendetalle"), false);
        m_pop->setEnabled(QStringLiteral("keybeendeteinzeln"), false);
    } else {
        m_pop->setEnabled(QStringLiteral("keybeendetalle"), true);
        const AuktionPtr record = recordOfRow(Index);
        m_pop->setEnabled(QStringLiteral("keybeendeteinzeln"), record && record->bBeendet());
    }
    const GridRow& row = m_grid->row(Index);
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
    FillInfo(Index);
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
    FillInfo(Index);
    selectRow(Index);
}

void frmmain::labClick1_DblClick(long Index)
{
    VELMORA_PROC("frmmain", "Private Sub labClick1_DblClick(Index As Integer)");
    labClick_Click(Index);
    cmdzurauktion_Click();
}

void frmmain::rowMouseUp(long Index, Qt::MouseButton Button, const QPoint& globalPos)
{
    if (Index == 1 || m_state.bGesperrt)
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
    if (m_state.bGesperrt)
        return;
    const QString path = info(QStringLiteral("lblBildpfad"))->text();
    m_pop->setEnabled(QStringLiteral("keyanzeigen"),
                      path.toUpper().contains(QLatin1String("HTTP:")));
    m_pop->setEnabled(QStringLiteral("keyQJ"), m_state.bBastrino && QFile::exists(path));
    if (Button == Qt::RightButton)
        m_pop->showPopup(QStringLiteral("keypop3"), globalPos);
}

void frmmain::Picture5_MouseUp(Qt::MouseButton Button, const QPoint& globalPos)
{
    VELMORA_PROC("frmmain", "Private Sub Picture5_MouseUp(Button As Integer, Shift As Integer, X "
                            "As Single, Y As Single)");
    if (m_state.bGesperrt || Button != Qt::RightButton)
        return;
    const QString path = info(QStringLiteral("lblBildpfad"))->text();
    m_pop->setEnabled(QStringLiteral("keyQJ"), m_state.bBastrino && QFile::exists(path));
    m_pop->showPopup(QStringLiteral("keypop3"), globalPos);
}

} // namespace velmora::watcher::window
