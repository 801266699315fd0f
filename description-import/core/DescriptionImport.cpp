/*
 * Takes an item number, has its page loaded through Ports and turns the description cut from it
 * into a local HTML file for the viewer. einlesen and automatic check the number and end in
 * startLoading; the loader's answers come back through documentArrived, documentCompleted and
 * loadFailed. m_state and m_deadline settle which answer still counts. m_artikel names the local
 * file, so the old file must be deleted before the number changes.
 */
#include "description-import/core/DescriptionImport.h"

#include "common/basic/Conversions.h"
#include "common/errors/ErrorReporter.h"
#include "common/suite/AddressTemplates.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modHTML2Text.h"
#include "common/support/modIConnect.h"
#include "marketplace-access/QuellinSettings.h"
#include "marketplace-access/clsEbay.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringMatcher>

#include <array>

namespace velmora::holvento {

namespace {

const QString kBegin = QStringLiteral("<!-- Begin Description -->");
const QString kEnd = QStringLiteral("<!-- End Description -->");

// Changes only A to Z ('A' 65 becomes 'a' 97) and keeps the length, so positions found stay valid
// in the unfolded text.
char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// A skip search (Horspool) for a marker of plain ASCII, letters compared
// without regard to case, so the cut of a large page stays near one scan.
qsizetype findMarker(QStringView text, QStringView marker, qsizetype from)
{
    const qsizetype m = marker.size();
    QString pattern(m, Qt::Uninitialized);
    for (qsizetype i = 0; i < m; ++i)
        pattern[i] = QChar(foldAscii(marker[i].unicode()));
    std::array<qsizetype, 256> skip;
    skip.fill(m);
    // The last character is left out, so no shift is 0 and the search advances. A repeated
    // character keeps its rightmost place, the smallest shift, so no match is jumped over.
    for (qsizetype i = 0; i + 1 < m; ++i)
        skip[pattern[i].unicode() & 0xff] = m - 1 - i;
    const char16_t last = pattern[m - 1].unicode();
    for (qsizetype pos = std::max<qsizetype>(from, 0); pos + m <= text.size();) {
        const char16_t c = foldAscii(text[pos + m - 1].unicode());
        if (c == last) {
            qsizetype i = m - 2;
            while (i >= 0 && foldAscii(text[pos + i].unicode()) == pattern[i].unicode())
                --i;
            if (i < 0)
                return pos;
        }
        // A character above 0xff shares the slot of its low byte, which can shorten the jump but
        // not carry it past a match.
        pos += skip[c & 0xff];
    }
    return -1;
}

bool saysInvalid(const QString& text)
{
    static const QStringMatcher invalid(QStringLiteral("Ungültiger Artikel"), Qt::CaseSensitive);
    return invalid.indexIn(text) >= 0;
}

} // namespace

QString itemPageAddress(const QString& Artikelnummer)
{
    // %26 is an encoded '&': the item address travels inside the redirect's address, where a bare
    // '&' would split it.
    QString address = suite::redirectPrefix() + QStringLiteral("http://") +
                      quellin::authority(quellin::readServer(quellin::ServerRole::Item)) +
                      QStringLiteral("/ws/eBayISAPI.dll?ViewItem%26item=[#Artikel#]%26rd=1");
    return address.replace(QStringLiteral("[#Artikel#]"), Artikelnummer, Qt::CaseSensitive);
}

std::optional<QString> cutDescription(const QString& HTMLseite)
{
    // Comes first, because a page without markers would otherwise be cut from its 26th character
    // on.
    if (saysInvalid(HTMLseite))
        return std::nullopt;
    // Positions count from 1 as the cut is defined: a missing start marker
    // gives 0 + 26, so the text from its 26th character.
    const qsizetype found = findMarker(HTMLseite, kBegin, 0);
    const qsizetype start = (found < 0 ? 0 : found + 1) + kBegin.size();
    // With the start marker at index 0, start is 27, the text begins at index 26 and this search
    // at index 31. An end marker after fewer than five characters is passed over and stays in the
    // text.
    const qsizetype endFound = start + 5 - 1 > HTMLseite.size() ? -1 : findMarker(HTMLseite, kEnd, start + 5 - 1);
    // Without an end marker, end lies one past the last character. A page of 25 characters without
    // markers gives 26 - 26, an empty text; one of 24 gives 25 and fails below.
    const qsizetype end = endFound < 0 ? HTMLseite.size() + 1 : endFound + 1;
    // A page shorter than the start gives a negative length: the cut fails
    // and nothing is written.
    if (end < start)
        return std::nullopt;
    return HTMLseite.mid(start - 1, end - start);
}

QByteArray localPageBytes(const QString& description)
{
    const QString page = QStringLiteral("<html><Body>") + description +
                         QStringLiteral("</Body></html>\r\n");
    return support::toAnsi(page);
}

bool fnGetPfadeFaktorFromINI()
{
    return suite::readBool(suite::configFile(), QStringLiteral("Main"), QStringLiteral("checkInet"),
                           QStringLiteral("True"));
}

QString notNumericText()
{
    return QStringLiteral("Bitte überprüfen Sie die Artikelnummer, Artikelnummern von ebay müssen "
                          "numerisch sein!");
}

QString offlineText()
{
    return QStringLiteral("Es besteht keine Verbindung zum Internet!");
}

DescriptionImport::DescriptionImport(Ports& ports, QString programDir)
    : m_ports(ports), m_dir(std::move(programDir))
{
    m_deadline.setSingleShot(true);
    QObject::connect(&m_deadline, &QTimer::timeout, &m_deadline, errors::guarded([this] {
        if (m_state == State::Loading)
            endFailed(true);
    }));
}

QString DescriptionImport::startPage() const
{
    return m_dir + QStringLiteral("/anzeige.html");
}

QString DescriptionImport::localPage() const
{
    return m_dir + QLatin1Char('/') + m_artikel + QStringLiteral(".html");
}

bool DescriptionImport::einlesen(const QString& entry)
{
    const QString number = entry.trimmed();
    if (!basic::IsNumeric(number)) {
        m_ports.critical(notNumericText());
        return false;
    }
    // Runs after the number check, so a mistyped entry keeps the current page, but before the
    // online test, so being offline loses it while m_artikel stays.
    deleteLocalPage();
    if (!m_ports.online()) {
        m_ports.critical(offlineText());
        return false;
    }
    startLoading(number);
    return true;
}

void DescriptionImport::automatic(const QString& Artikelnummer)
{
    const QString number = Artikelnummer.trimmed();
    if (!basic::IsNumeric(number)) {
        m_ports.critical(notNumericText());
        return;
    }
    deleteLocalPage();
    startLoading(number);
}

// "nix" and "nochda" are ignored like an empty value, and "Open" only raises the window. Anything
// else goes on as a number, so "abc" raises it and then brings the message.
void DescriptionImport::itemValue(const QString& value)
{
    if (value.isEmpty() || value == QStringLiteral("nix") || value == QStringLiteral("nochda"))
        return;
    m_ports.bringToFront();
    if (value == QStringLiteral("Open"))
        return;
    automatic(value);
}

bool DescriptionImport::documentArrived()
{
    // Failed lasts until the next startLoading or closing. Idle passes, so further documents of a
    // page that has already come are cut too.
    if (m_state == State::Failed)
        return false;
    m_state = State::Idle;
    m_deadline.stop();
    return true;
}

void DescriptionImport::loadFailed()
{
    // Only the load that runs ends: a report after the deadline or after the
    // page has come says nothing more.
    if (m_state == State::Loading)
        endFailed(false);
}

void DescriptionImport::endFailed(bool stopLoader)
{
    // Set before anything that may bring more reports: the stop and the
    // message's own event loop.
    m_state = State::Failed;
    m_deadline.stop();
    // The loader is stopped before the message, so no late page is cut behind it.
    if (stopLoader)
        m_ports.stopLoader();
    m_ports.setStatus(QString());
    m_ports.critical(support::noConnectionText());
}

void DescriptionImport::documentCompleted(const QString& bodyHtml, const QString& title)
{
    const std::optional<QString> description = cutDescription(bodyHtml);
    if (!description)
        return;
    // QSaveFile replaces the target only on commit, which also fails after a write error; the
    // earlier page then survives and the viewer is not called.
    QSaveFile file(localPage());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(localPageBytes(*description));
    if (!file.commit())
        return;
    m_ports.setStatus(title);
    m_ports.showInViewer(localPage());
}

bool DescriptionImport::viewerMayOpen(const QUrl& url) const
{
    if (!url.isLocalFile())
        return false;
    const QString path = QFileInfo(url.toLocalFile()).absoluteFilePath();
    const auto same = [&](const QString& allowed) {
        return path.compare(QFileInfo(allowed).absoluteFilePath(), Qt::CaseInsensitive) == 0;
    };
    // Before the first item localPage() would be "/.html" in the program directory, which must not
    // count as allowed.
    return (!m_artikel.isEmpty() && same(localPage())) || same(startPage());
}

void DescriptionImport::closing()
{
    // Leaving Loading and stopping the timer keep a pending load from bringing its message after
    // the close.
    m_state = State::Idle;
    m_deadline.stop();
    deleteLocalPage();
}

void DescriptionImport::deleteLocalPage() const
{
    if (!m_artikel.isEmpty())
        QFile::remove(localPage());
}

void DescriptionImport::startLoading(const QString& number)
{
    m_artikel = number;
    m_ports.setStatus(number + QStringLiteral(" wird geladen.........."));
    // State and deadline are set before the loader is called, since loadFailed ignores a report
    // outside Loading. Restarting the timer gives a number that replaces a running load the full
    // time.
    m_state = State::Loading;
    m_deadline.start(quellin::clsEbay::requestLimitMs());
    m_ports.loadInLoader(itemPageAddress(number));
}

} // namespace velmora::holvento

#include <QNetworkProxy>

namespace velmora::holvento {

void useSuiteProxy()
{
    try {
        const quellin::ProxySettings p = quellin::readProxySettings();
        bool ok = false;
        const uint port = p.port.trimmed().toUInt(&ok);
        // The range test protects the cast to quint16: 70000 would wrap to 4464. If one condition
        // fails, the application proxy is left untouched.
        if (p.proxy == 1 && !p.server.trimmed().isEmpty() && ok && port > 0 && port <= 65535)
            QNetworkProxy::setApplicationProxy(
                QNetworkProxy(QNetworkProxy::HttpProxy, p.server.trimmed(), quint16(port)));
    } catch (const std::exception&) {
        // A damaged proxy setting leaves the direct connection.
    }
}

} // namespace velmora::holvento
