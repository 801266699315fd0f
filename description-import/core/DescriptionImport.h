#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

// Holvento's work without its windows: the item page's address, cutting the
// description out of the loaded page, the local page, the item numbers from
// the dialog and from the launcher, and which pages the viewer may show.
namespace velmora::holvento {

// The item page of the German site behind the suite's redirect; the item
// host comes from the server roles.
QString itemPageAddress(const QString& Artikelnummer);

// The text between the description markers ("<!-- Begin Description -->",
// "<!-- End Description -->", any letter case); to the page's end without an
// end marker. Nothing for a page of an item that does not exist.
std::optional<QString> cutDescription(const QString& HTMLseite);

// The local page as written: "<html><Body>", the text, "</Body></html>", CR LF,
// in Windows-1252 ("?" for what it cannot hold).
QByteArray localPageBytes(const QString& description);

// [Main] checkInet of config.ini, read whole; true when missing.
bool fnGetPfadeFaktorFromINI();

QString notNumericText();
QString offlineText();

// What the program does to the outside; the window implements it, tests fake it.
class Ports
{
public:
    virtual ~Ports() = default;
    virtual void setStatus(const QString& text) = 0;
    virtual void loadInLoader(const QString& address) = 0;
    virtual void stopLoader() = 0;
    virtual void showInViewer(const QString& path) = 0;
    virtual void bringToFront() = 0;
    virtual void critical(const QString& text) = 0;
    virtual bool online() = 0;
};

class DescriptionImport
{
public:
    DescriptionImport(Ports& ports, QString programDir);

    QString sArtikel() const { return m_artikel; }
    QString startPage() const;
    // The local page of the current item (empty name before the first).
    QString localPage() const;

    // "Einlesen" of the entry dialog; true when the dialog closes.
    bool einlesen(const QString& entry);
    // A number handed over by the launcher.
    void automatic(const QString& Artikelnummer);
    // A value the launcher wrote into the link's item.
    void itemValue(const QString& value);
    // The loader has a document; true when it is to be read and cut. A load
    // already given up brings nothing.
    bool documentArrived();
    // The loader could not load the page: the load ends with the message.
    void loadFailed();
    // From the start of a load until its document, its failure or its deadline.
    bool loading() const { return m_state == State::Loading; }
    // The loader completed a document: its body and title.
    void documentCompleted(const QString& bodyHtml, const QString& title);
    // Whether the viewer may open the address.
    bool viewerMayOpen(const QUrl& url) const;
    // The window closes: the local page goes.
    void closing();

private:
    enum class State { Idle, Loading, Failed };

    void deleteLocalPage() const;
    void startLoading(const QString& number);
    void endFailed(bool stopLoader);

    Ports& m_ports;
    QString m_dir;
    QString m_artikel;
    State m_state = State::Idle;
    // However the page trickles in, a load ends when this runs out.
    QTimer m_deadline;
};

} // namespace velmora::holvento

namespace velmora::holvento {

// The web pages go through the suite's proxy when one is set, as every other
// request of the suite does.
void useSuiteProxy();

} // namespace velmora::holvento
