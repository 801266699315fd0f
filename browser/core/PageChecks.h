#pragma once

#include "browser/core/ResultPage.h"

#include <QString>

namespace velmora::browser {

class BrowserData;

// A loaded page as the checks see it.
struct PageSnapshot
{
    QString address;
    QString title;
    QString body; // the body markup
    // False when no document is loaded: the load brought no page (a page
    // served with an error status is one) or the page has no body to read.
    bool loaded = true;
};

// What the checks change in the browser window.
class PageView
{
public:
    virtual ~PageView() = default;
    virtual void setStoredMarkVisible(bool visible) = 0;
    virtual void setHandOverEnabled(bool enabled) = 0;
    virtual void fillResultList(const ResultPage& page) = 0;
    virtual void setListButtonsEnabled() = 0;
    virtual void stopAndReload() = 0;
    // The divider's top in twips; the list frame's height in twips.
    virtual void setDividerTop(int twips) = 0;
    virtual int frameHeight() const = 0;
};

// Tells item pages and result pages apart when a page is complete, keeps the
// item number of the shown page and the last result page.
class PageChecks
{
public:
    PageChecks(PageView& view, BrowserData& data) : m_view(view), m_data(data) {}

    // A completed document: the check with the title marker "Finden". The
    // status text "Fertig" that follows is skipped once.
    void beginDocumentComplete() { m_bSeiteGeprueft = true; }
    void documentComplete(const PageSnapshot& page);
    // The status text changed; true when the page is to be checked now (with
    // statusCheck), which happens on "Fertig" unless a completed document
    // was just checked.
    bool statusTextChanged(const QString& text);
    void statusCheck(const PageSnapshot& page);
    // The reload reports no completed document: the next "Fertig" checks.
    void reloaded() { m_bSeiteGeprueft = false; }

    void pageCheck(const PageSnapshot& page, const QString& titleMarker);
    void makesuchfenster(const PageSnapshot& page);
    // Where the divider goes when the list is shown.
    int dividerTopForList() const;

    QString sArtikelNr() const { return m_sArtikelNr; }
    QString sSuchseite() const { return m_sSuchseite; }
    bool bErsteSuche() const { return m_bErsteSuche; }
    qint32 lTeilerPos() const { return m_lTeilerPos; }
    void setTeilerPos(qint32 twips) { m_lTeilerPos = twips; }

private:
    PageView& m_view;
    BrowserData& m_data;
    QString m_sArtikelNr;
    QString m_sSuchseite;
    qint32 m_lTeilerPos = 0;
    bool m_bErsteSuche = true;
    bool m_bSeiteGeprueft = false;
};

} // namespace velmora::browser
