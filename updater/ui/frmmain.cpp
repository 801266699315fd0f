/*
 * Shows the state of the update run and feeds the user's input back to it. The constructor builds
 * all widgets and ties them to the run: viewChanged leads to showView, which copies the whole view
 * into the labels, and proxyChanged leads to showProxy. In the other direction, edits of the proxy
 * fields go through takeProxy, and the two buttons call the run directly. A flag keeps fields that
 * are being loaded from the run from being written back to it half filled.
 */
#include "updater/ui/frmmain.h"

#include "common/widgets/CaptionFit.h"
#include "common/widgets/StyledButtonSeam.h"
#include "updater/core/Translator.h"
#include "updater/core/UpdateRun.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace velmora::updater {

namespace {

// All rows are built up front; showView ignores entries of the view beyond this number.
constexpr int kRows = 14;
// 300 twips.
constexpr int kMargin = 20;
// The buttons' least size; they grow to their captions.
constexpr QSize kButtonSize(90, 26);

// Widgets that declare a "Caption" property are read through it, others through "text". setCaption
// must make the same choice.
QString captionOf(QObject* o)
{
    if (o->metaObject()->indexOfProperty("Caption") >= 0)
        return o->property("Caption").toString();
    return o->property("text").toString();
}

void setCaption(QObject* o, const QString& text)
{
    // Setting a property the class does not declare would only create a dynamic one and leave the
    // shown text as it was.
    if (o->metaObject()->indexOfProperty("Caption") >= 0)
        o->setProperty("Caption", text);
    else
        o->setProperty("text", text);
}

} // namespace

frmmain::frmmain(UpdateRun& run, QWidget* parent) : QWidget(parent), m_run(run)
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("Quor Internet Update"));
    auto* layout = new QVBoxLayout(this);
    // The window takes its size from its contents, so it grows by itself when a table row is
    // revealed.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* fraProxy = new QGroupBox(this);
    auto* proxyLayout = new QGridLayout(fraProxy);
    m_chkUseProxy = new QCheckBox(QStringLiteral("Proxyserver verwenden"), fraProxy);
    // The third state stands for the box value 2 of ProxyFields; showProxy and takeProxy translate
    // between the two.
    m_chkUseProxy->setTristate(true);
    m_label4 = new QLabel(QStringLiteral("Proxy Server: "), fraProxy);
    m_txtProxyServer = new QLineEdit(fraProxy);
    m_label3 = new QLabel(QStringLiteral("Port:"), fraProxy);
    m_txtProxyPort = new QLineEdit(fraProxy);
    m_txtProxyPort->setMaximumWidth(70);
    proxyLayout->addWidget(m_chkUseProxy, 0, 0, 1, 4);
    proxyLayout->addWidget(m_label4, 1, 0);
    proxyLayout->addWidget(m_txtProxyServer, 1, 1);
    proxyLayout->addWidget(m_label3, 1, 2);
    proxyLayout->addWidget(m_txtProxyPort, 1, 3);
    layout->addWidget(fraProxy);

    m_fraVersion = new QGroupBox(QStringLiteral("Versionsinformationen"), this);
    m_versionGrid = new QGridLayout(m_fraVersion);
    const QString headings[] = {QStringLiteral("Programm"), QStringLiteral("auf Ihrem PC"),
                                QStringLiteral("Internet")};
    for (int c = 0; c < 3; ++c) {
        auto* h = new QLabel(headings[c], m_fraVersion);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        m_versionGrid->addWidget(h, 0, c);
        m_headings[c] = h;
    }
    spaceColumns();
    // Entry r sits in grid row r + 1, below the headings, and only the first starts visible.
    // m_shown records what has been revealed, since isVisible() is false for every label while the
    // window itself is hidden.
    for (int r = 0; r < kRows; ++r) {
        Row row{new QLabel(m_fraVersion), new QLabel(m_fraVersion),
                new QLabel(QStringLiteral("unbekannt"), m_fraVersion), new QLabel(m_fraVersion)};
        m_versionGrid->addWidget(row.labName, r + 1, 0);
        m_versionGrid->addWidget(row.lblversionpc, r + 1, 1);
        m_versionGrid->addWidget(row.lblinternetversion, r + 1, 2);
        m_versionGrid->addWidget(row.lblvergleich, r + 1, 3);
        for (QLabel* l : {row.labName, row.lblversionpc, row.lblinternetversion, row.lblvergleich})
            l->setVisible(r == 0);
        m_rows.append(row);
        m_shown.append(r == 0);
    }
    m_rows[0].labName->setText(QStringLiteral("Velmora"));
    layout->addWidget(m_fraVersion);

    auto* fraDownload = new QGroupBox(QStringLiteral("Download"), this);
    auto* dl = new QGridLayout(fraDownload);
    m_pb = new QProgressBar(fraDownload);
    m_pb->setTextVisible(false);
    // A range of 0 to 0 would turn the bar into a moving busy indicator, so the empty bar runs
    // from 0 to 1.
    m_pb->setRange(0, 1);
    m_pb->setValue(0);
    dl->addWidget(m_pb, 0, 0, 1, 2);
    m_lblstatus = new QLabel(fraDownload);
    m_lblanzahl = new QLabel(fraDownload);
    m_lblkb = new QLabel(fraDownload);
    m_labGeschwindigkeit = new QLabel(fraDownload);
    m_label2 = new QLabel(QStringLiteral("geschätzte verbleibende Zeit:"), fraDownload);
    m_labZeit = new QLabel(fraDownload);
    dl->addWidget(new QLabel(QStringLiteral("Status:"), fraDownload), 1, 0);
    dl->addWidget(m_lblstatus, 1, 1);
    dl->addWidget(new QLabel(QStringLiteral("Anzahl Dateien:"), fraDownload), 2, 0);
    dl->addWidget(m_lblanzahl, 2, 1);
    dl->addWidget(new QLabel(QStringLiteral("Dateigröße:"), fraDownload), 3, 0);
    dl->addWidget(m_lblkb, 3, 1);
    dl->addWidget(m_labGeschwindigkeit, 4, 0, 1, 2);
    dl->addWidget(m_label2, 5, 0);
    dl->addWidget(m_labZeit, 5, 1);
    m_label2->setVisible(false);
    m_lblstatus->setMinimumWidth(260);
    layout->addWidget(fraDownload);

    auto* bottom = new QHBoxLayout;
    auto* imgUpdate = new QLabel(this);
    imgUpdate->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    bottom->addWidget(imgUpdate);
    bottom->addStretch();
    m_cmdStart = widgets::makeStyledButton(QStringLiteral("Start"), {}, this);
    m_cmdEnde = widgets::makeStyledButton(QStringLiteral("Beenden"), {}, this);
    widgets::fitToCaptions({m_cmdStart, m_cmdEnde}, kButtonSize);
    bottom->addWidget(m_cmdStart);
    bottom->addWidget(m_cmdEnde);
    layout->addLayout(bottom);

    widgets::onStyledButtonClick(m_cmdStart, this, [this] { m_run.cmdStart_Click(); });
    widgets::onStyledButtonClick(m_cmdEnde, this, [this] { m_run.cmdEnde_Click(); });
    connect(m_chkUseProxy, &QCheckBox::stateChanged, this, [this] {
        chkUseProxy_Click();
        takeProxy();
    });
    connect(m_txtProxyServer, &QLineEdit::textChanged, this, &frmmain::takeProxy);
    connect(m_txtProxyPort, &QLineEdit::textChanged, this, &frmmain::takeProxy);
    connect(&m_run, &UpdateRun::viewChanged, this, &frmmain::showView);
    connect(&m_run, &UpdateRun::proxyChanged, this, &frmmain::showProxy);
    // The box starts unchecked without a stateChanged signal, so the fields are disabled here by
    // hand.
    chkUseProxy_Click();
    // Fills the labels from the view as it stands now, without waiting for the first viewChanged.
    showView();
}

void frmmain::spaceColumns()
{
    // At the style's spacing the headings stand a word space apart and read
    // as one phrase; an em and a half of their bold font keeps them columns.
    QFont heading = font();
    heading.setBold(true);
    // For example, a heading font of 16 pixels gives a gap of 24.
    m_versionGrid->setHorizontalSpacing(QFontInfo(heading).pixelSize() * 3 / 2);
}

void frmmain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The gap is a pixel count taken from the font, so it has to be worked out again when the font
    // changes.
    if (event->type() == QEvent::FontChange)
        spaceColumns();
}

void frmmain::showProxy()
{
    // Each setter below can fire a signal that ends in takeProxy. Without the flag, changing the
    // box would send the new state to the run together with the old server and port.
    m_loadingProxy = true;
    const ProxyFields p = m_run.proxy();
    m_chkUseProxy->setCheckState(p.box == 1 ? Qt::Checked
                                 : p.box == 2 ? Qt::PartiallyChecked
                                              : Qt::Unchecked);
    m_txtProxyServer->setText(p.server);
    m_txtProxyPort->setText(p.port);
    m_loadingProxy = false;
    chkUseProxy_Click();
}

void frmmain::chkUseProxy_Click()
{
    // The partly checked state counts as on, so the fields can be edited then too.
    const bool on = m_chkUseProxy->checkState() != Qt::Unchecked;
    for (QWidget* w : {static_cast<QWidget*>(m_label4), static_cast<QWidget*>(m_label3),
                       static_cast<QWidget*>(m_txtProxyServer), static_cast<QWidget*>(m_txtProxyPort)})
        w->setEnabled(on);
}

void frmmain::takeProxy()
{
    if (m_loadingProxy)
        return;
    // The reverse of the mapping in showProxy. A box value other than 1 or 2 is shown as unchecked
    // and so goes back as 0.
    const int box = m_chkUseProxy->checkState() == Qt::Checked            ? 1
                    : m_chkUseProxy->checkState() == Qt::PartiallyChecked ? 2
                                                                          : 0;
    m_run.setProxy(ProxyFields{box, m_txtProxyServer->text(), m_txtProxyPort->text()});
}

void frmmain::placeNewRow()
{
    // The window grows downwards; keep it on the screen by moving it up.
    const int rowHeight = m_rows[0].labName->sizeHint().height() + m_versionGrid->verticalSpacing();
    const QScreen* screen = this->screen();
    // A hidden window needs no move, and one already within kMargin of the top is not pushed up
    // further.
    if (!screen || !isVisible() || y() <= kMargin)
        return;
    const int below = screen->availableGeometry().bottom() - frameGeometry().bottom();
    // With room below, the growth is split between both directions: for a row height of 22, 100
    // free pixels move the window up by 11, but 10 free pixels move it by the full 22.
    move(x(), y() - (below > kMargin ? rowHeight / 2 : rowHeight));
}

void frmmain::showView()
{
    const UpdaterView& v = m_run.view();
    // Both limits are needed: the view may hold fewer entries than the table has rows, or more.
    for (int r = 0; r < v.rows.size() && r < kRows; ++r) {
        const VersionRow& data = v.rows[r];
        const Row& row = m_rows[r];
        // An empty name leaves the old text standing, such as the one the constructor gave the
        // first row. The same goes for the Internet version, which keeps "unbekannt" until a value
        // arrives.
        if (!data.name.isEmpty())
            row.labName->setText(data.name);
        row.lblversionpc->setText(data.installed);
        if (!data.newest.isEmpty())
            row.lblinternetversion->setText(data.newest);
        row.lblvergleich->setText(data.sign);
        const bool show = r == 0 || data.visible;
        // A row is revealed once and the window moved once for it; nothing here hides it again if
        // data.visible later turns false.
        if (show && !m_shown[r]) {
            m_shown[r] = true;
            for (QLabel* l : {row.labName, row.lblversionpc, row.lblinternetversion, row.lblvergleich})
                l->setVisible(true);
            placeNewRow();
        }
        QFont f = row.labName->font();
        // value() falls back to a default where there is no entry, so such a row gets a plain
        // black name.
        f.setBold(v.rowBold.value(r));
        row.labName->setFont(f);
        QPalette pal = row.labName->palette();
        pal.setColor(QPalette::WindowText, v.rowRed.value(r) ? QColor(255, 0, 0) : QColor(0, 0, 0));
        row.labName->setPalette(pal);
    }
    m_lblstatus->setText(v.status);
    m_lblanzahl->setText(v.count);
    m_lblkb->setText(v.kb);
    m_labGeschwindigkeit->setText(v.speed);
    m_labZeit->setText(v.time);
    m_label2->setVisible(v.label2Visible);
    m_labZeit->setVisible(v.label2Visible);
    // At least 1, again to keep the bar out of its busy state while no size is known.
    const qint64 maximum = qMax<qint64>(1, v.pbMaximum);
    // The bar counts in KB where sizes pass what an int holds.
    const int scale = maximum > std::numeric_limits<int>::max() ? 1024 : 1;
    // For example, 3221225472 bytes exceed the int limit of 2147483647, so the range ends at
    // 3145728.
    m_pb->setRange(0, int(maximum / scale));
    // The value is capped first because QProgressBar ignores a value outside its range, which
    // would leave the bar standing at its old place.
    m_pb->setValue(int(qMin(v.pbValue, maximum) / scale));
    m_cmdStart->setEnabled(v.startEnabled);
}

// The text a widget shows at the moment is itself the key handed to the translator. Empty texts
// are left out.
void frmmain::subTranslateForm(Translator& translator)
{
    // The search is recursive, so widgets inside the group boxes are in the list as well.
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (!box->title().isEmpty())
                box->setTitle(translator.fnGetLangString(box->title()));
            // A group box has a title instead of a caption; its contents come up as entries of
            // their own.
            continue;
        }
        // A line edit's text is the user's input and a progress bar's is computed, so neither is a
        // caption.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QProgressBar*>(w))
            continue;
        if (w->metaObject()->indexOfProperty("Caption") < 0 &&
            w->metaObject()->indexOfProperty("text") < 0)
            continue;
        const QString caption = captionOf(w);
        if (!caption.isEmpty())
            setCaption(w, translator.fnGetLangString(caption));
    }
    setWindowTitle(translator.fnGetLangString(windowTitle()));
    // A translated caption may be longer than the one the buttons were fitted to.
    widgets::fitToCaptions({m_cmdStart, m_cmdEnde}, kButtonSize);
}

void frmmain::closeEvent(QCloseEvent* event)
{
    // The run is told before the loop is asked to end. The quit() below is needed because Main
    // turns off Qt's own quitting on the last closed window.
    m_run.Form_Unload();
    event->accept();
    // Closing the window ends the program; it starts nothing.
    QCoreApplication::quit();
}

} // namespace velmora::updater
