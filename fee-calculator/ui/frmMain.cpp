/*
 * Builds the calculator's window and keeps it in step with m_form, which holds the inputs and the
 * results. A user's change goes to the form first, and refresh() then writes the form's state back
 * to the widgets, so the window does no price arithmetic itself. That writing could set off the
 * widgets' own signals and feed values back as input, so refresh() blocks or ignores those of the
 * boxes and spinners.
 */
#include "fee-calculator/ui/frmMain.h"

#include "fee-calculator/core/OpenLink.h"
#include "fee-calculator/core/SavedInputs.h"
#include "fee-calculator/print/RevenuePrint.h"
#include "fee-calculator/ui/Pictures.h"

#include "common/widgets/FormLook.h"
#include "controls/button/Zuvaro.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace velmora::presido {

using widgets::px;

frmMain::frmMain(QString iniFile, QWidget* parent)
    : QWidget(parent), m_iniFile(std::move(iniFile))
{
    setWindowTitle(QStringLiteral("Zuzarazirudid"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    setFixedSize(px(7590), px(6180));

    // These three are replaceable after construction, so a caller can take over the message box,
    // the links and the printing.
    showMessage = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, this);
        box.exec();
    };
    openLink = [](QString& address) { OpenLink(address); };
    printStatement = [this] { subDrucken(m_form, this); };

    buildTopStrip();
    for (int i = 0; i < 3; ++i) {
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("fraKosten_%1").arg(i));
        frame->setGeometry(px(120), px(600), px(7335), px(5415));
        // Child widgets inherit the frame's bold font, which is why addBox() sets its boxes back
        // to normal.
        QFont bold = frame->font();
        bold.setBold(true);
        frame->setFont(bold);
        m_frames[i] = frame;
    }
    buildFeePanel(m_frames[0]);
    buildPostagePanel(m_frames[1]);
    buildRevenuePanel(m_frames[2]);
    showPanel(0);

    // The tables come before the saved inputs, and refresh() comes last because it needs both the
    // loaded form and the finished widgets.
    m_form.subInitApp();
    loadInputs(m_form, m_iniFile);
    refresh();
}

frmMain::~frmMain() = default;

void frmMain::buildTopStrip()
{
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Picture1"));
    strip->setGeometry(0, 0, px(7560), px(495));
    const char* const captions[3] = {"Auktionskosten", "Versandkosten", "Erlösrechnung"};
    const int lefts[3] = {120, 1680, 3240};
    for (int i = 0; i < 3; ++i) {
        auto* tab = new controls::Zuvaro(strip);
        tab->setObjectName(QStringLiteral("cmdTab_%1").arg(i));
        tab->setCaption(QString::fromUtf8(captions[i]));
        tab->setCheckBoxBehaviour(true);
        tab->setGeometry(px(lefts[i]), px(90), px(1575), px(330));
        connect(tab, &controls::Zuvaro::Click, this, [this, i] { showPanel(i); });
        m_tabs[i] = tab;
    }
    struct Command
    {
        const char* name;
        int left;
        const char* tip;
        QPixmap (*picture)();
        // With a member function pointer in the table, one loop can build and connect all three
        // buttons.
        void (frmMain::*action)();
    };
    const Command commands[3] = {
        {"cmdSpeichern", 6300, "Alle Felder Speichern", &pictures::save, &frmMain::save},
        {"cmdLoeschen", 6720, "Alle Felder löschen", &pictures::clear, &frmMain::clearAll},
        {"cmdDrucken", 7140, "Erlösrechnung drucken", &pictures::print, &frmMain::print},
    };
    for (const Command& c : commands) {
        auto* b = new controls::Zuvaro(strip);
        b->setObjectName(QString::fromLatin1(c.name));
        b->setPictureNormal(c.picture());
        b->setToolTip(QString::fromUtf8(c.tip));
        b->setGeometry(px(c.left), px(90), px(330), px(330));
        connect(b, &controls::Zuvaro::Click, this, c.action);
    }
}

QLineEdit* frmMain::addBox(QWidget* parent, Box box, const char* name, int left, int top, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(px(left), px(top), px(width), px(285));
    QFont normal = edit->font();
    normal.setBold(false);
    edit->setFont(normal);
    // textEdited comes only from the user's editing, not from setText, so refresh() cannot call
    // itself through here.
    connect(edit, &QLineEdit::textEdited, this, [this, box](const QString& text) {
        m_form.setText(box, text);
        refresh();
    });
    // refresh() walks this array over all kBoxCount entries, so each Box value needs its widget
    // before the first refresh().
    m_boxes[int(box)] = edit;
    return edit;
}

QScrollBar* frmMain::addSpinner(QWidget* parent, Spinner s, const char* name, int left, int top)
{
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(CalculatorForm::spinnerMin(s), CalculatorForm::spinnerMax(s));
    bar->setGeometry(px(left), px(top), px(255), px(285));
    connect(bar, &QScrollBar::valueChanged, this, [this, s](int value) {
        // valueChanged also fires when the program moves the bar; without this check, showing a
        // value could feed it back as input.
        if (m_refreshing)
            return;
        m_form.setSpinner(s, value);
        refresh();
    });
    m_spinners[int(s)] = bar;
    return bar;
}

// Releases all tabs before pressing one, so exactly one stays down. A click on the open tab has
// just toggled it off, and this presses it again.
void frmMain::showPanel(int i)
{
    for (int t = 0; t < 3; ++t)
        m_tabs[t]->setValue(false);
    m_tabs[i]->setValue(true);
    for (QGroupBox* frame : m_frames)
        frame->hide();
    m_frames[i]->show();
    m_panel = i;
}

void frmMain::save()
{
    saveInputs(m_form, m_iniFile);
}

void frmMain::clearAll()
{
    // Empties the form but not the file, so the saved inputs last until the next save.
    m_form.clear();
    refresh();
}

void frmMain::print()
{
    // Calling an empty std::function would throw.
    if (printStatement)
        printStatement();
}

namespace {

// setText moves the cursor to the end, so an unchanged text is left alone. Otherwise typing in the
// middle of a box would lose its place after each key.
void showText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

Qt::CheckState checkState(int value)
{
    return value == 1 ? Qt::Checked : value == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
}

void showCheck(QCheckBox* box, int value)
{
    // The third state is allowed only for values other than 0 and 1. Left on, it would let a
    // user's clicks cycle through it.
    box->setTristate(value != 0 && value != 1);
    box->setCheckState(checkState(value));
}

} // namespace

void frmMain::refresh()
{
    m_refreshing = true;
    for (int b = 0; b < kBoxCount; ++b) {
        const QSignalBlocker block(m_boxes[b]);
        showText(m_boxes[b], m_form.text(Box(b)));
    }
    for (int s = 0; s < 3; ++s) {
        const QSignalBlocker block(m_spinners[s]);
        m_spinners[s]->setValue(m_form.spinner(Spinner(s)));
    }
    for (int k = 0; k < 3; ++k)
        m_articleKinds[k]->setChecked(m_form.articleKind() == k);
    showCheck(m_netto, m_form.netto());
    // Option 0 has a price text but no check box, so this loop starts at 1 and the next one at 0.
    for (int i = 1; i < kOptionCount; ++i)
        showCheck(m_options[i], m_form.option(i));
    for (int i = 0; i < kOptionCount; ++i)
        m_prices[i]->setText(m_form.priceTexts()[i]);
    m_optionsCaption->setText(m_form.fees().optionsCaption);
    for (int i = 0; i < 3; ++i)
        m_frames[i]->setTitle(m_form.frameCaption(i));
    refreshPostage();
    refreshStatement();
    m_refreshing = false;
}

void frmMain::refreshStatement()
{
    showCheck(m_versKaeufer, m_form.versKaeufer());
    for (int i = 0; i < 2; ++i)
        m_versandKaeufer[i]->setChecked(m_form.versandKaeufer() == i);
    m_labVersKaeufer->setText(m_form.statement().labVersKaeufer);
    // The label number indexes both arrays, so the widgets must be stored in the order of
    // StatementLabel.
    for (int l = 0; l < StatementLabelCount; ++l)
        m_statement[l]->setText(m_form.statement().labels[l]);
}

void frmMain::productCheck()
{
    const ProductCheck result = m_form.productCheck();
    // The check can change the selected product, so the window is updated before the message box
    // blocks.
    refresh();
    QString text = result.message;
    // Carriage returns in the message become line feeds, which the box shows as line breaks.
    text.replace(QChar(13), QChar(10));
    showMessage(QStringLiteral("Versandart prüfen"), text);
}

} // namespace velmora::presido
