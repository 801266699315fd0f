// The three panels of the calculator window and how the postage panel shows
// its state.
#include "fee-calculator/ui/frmMain.h"

#include "fee-calculator/ui/Pictures.h"

#include "common/widgets/FormLook.h"
#include "controls/button/Zuvaro.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

namespace velmora::presido {

using widgets::px;

namespace {


// Sets the flag both ways, so false gives a regular face even where the font passed in is bold.
QFont weight(QFont f, bool bold)
{
    f.setBold(bold);
    return f;
}

// Captions longer than the window's design leaves room for.
void narrow(QWidget* w)
{
    // Starts from the widget's present font and swaps the family alone. It has to run after
    // label() or choice(), whose setFont() would replace the narrow face.
    QFont f = w->font();
    f.setFamily(QStringLiteral("Liberation Sans Narrow"));
    w->setFont(f);
}

// Makes a caption one row high, 240 units. The parent owns it, so a caller that never changes the
// text can drop the pointer.
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, bool bold = false,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setFont(weight(parent->font(), bold));
    l->setGeometry(px(left), px(top), px(width), px(240));
    l->setAlignment(align);
    return l;
}

template <typename Button>
Button* choice(QWidget* parent, const QString& text, const QString& name, int left, int top,
               int width)
{
    auto* b = new Button(text, parent);
    b->setObjectName(name);
    b->setFont(weight(parent->font(), false));
    b->setGeometry(px(left), px(top), px(width), px(240));
    // Qt groups auto-exclusive buttons by parent, and the postage frame holds kinds and options
    // together: ticking "Brief" would clear "Standard". Such a group also refuses
    // setChecked(false) on its ticked button. Without it a click on a ticked button unticks it, so
    // the click handlers end in refresh() to bring back the form's choice.
    if constexpr (std::is_same_v<Button, QRadioButton>)
        b->setAutoExclusive(false); // the form decides; "none" must be showable
    return b;
}

struct Link
{
    const char* name;
    const char* tip;
    const char* address;
    // A function, not a finished picture: the table is static, and a QPixmap may be made only once
    // the application object exists.
    QPixmap (*picture)();
};

// Set out from left to right in this order. Names and addresses are read as Latin-1 and tips as
// UTF-8, so an umlaut belongs in a tip.
const Link kLinks[3] = {
    {"cmdPost", "Deutsche Post Portokalkulator", "http://www.deutschepost.de/dpag/app?xmlFile=67197",
     &pictures::letter},
    {"cmdUPS", "UPS Laufzeit und Kosten berechnen", "http://wwwapps.ups.com/calTimeCost?loc=de_DE",
     &pictures::parcel},
    {"cmdPosttip", "Posttip - unabhängiger Tarifvergleich für Pakete & Briefe",
     "http://www.posttip.de/besttarif.asp?content=paket", &pictures::compare},
};

} // namespace

// Builds the price and count inputs, the article kinds beside them and the option rows below.
// Option 0 is the photo count, which has a text box in place of a check box: m_prices[0] is set
// but m_options[0] is left null here, so a walk over m_options has to begin at 1.
void frmMain::buildFeePanel(QGroupBox* frame)
{
    m_netto = choice<QCheckBox>(frame, QStringLiteral("Nettopreise anzeigen"),
                                QStringLiteral("chkNetto"), 5400, 240, 1850);
    // clicked() comes from the user and not from setChecked(), so refresh() can set the tick
    // without running this handler again. The other check and radio buttons rely on the same.
    connect(m_netto, &QCheckBox::clicked, this, [this](bool on) {
        m_form.setNetto(on ? 1 : 0);
        refresh();
    });

    label(frame, QStringLiteral("Startpreis:"), 120, 380, 1650);
    addBox(frame, Box::Startpreis, "txtStartpreis", 1800, 360)
        ->setToolTip(QStringLiteral(
            "Startpreis der Auktion (Einfach leer lassen, wenn Sie zum Festpreis verkaufen.)"));
    label(frame, QStringLiteral(" €"), 3015, 380, 300);
    label(frame, QStringLiteral("Sofort-Kaufen-Preis:"), 120, 740, 1650);
    addBox(frame, Box::SofortKaufenPreis, "txtSofortKaufenPreis", 1800, 720)
        ->setToolTip(QStringLiteral("Sofort-Kaufen-Preis oder Festpreis"));
    label(frame, QStringLiteral(" €"), 3015, 740, 300);
    label(frame, QStringLiteral("Anzahl Artikel:"), 120, 1100, 1650);
    addBox(frame, Box::AnzahlArtikel, "txtAnzahlArtikel", 1800, 1080);
    addSpinner(frame, Spinner::Artikel, "vsbAnzahlArtikel", 3015, 1080);

    // The position in this list is the number handed to clickArticleKind() and the index into
    // m_articleKinds, so the order must match the form's article kinds.
    const char* const kinds[3] = {"Normaler Artikel",
                                  "Automobile, Spezielle Fahrzeuge, Boote und Flugzeuge",
                                  "Motorräder"};
    for (int k = 0; k < 3; ++k) {
        auto* b = choice<QRadioButton>(frame, QString::fromUtf8(kinds[k]),
                                       QStringLiteral("optArtikel_%1").arg(k), 3600, 360 + 360 * k,
                                       3700);
        connect(b, &QRadioButton::clicked, this, [this, k] {
            m_form.clickArticleKind(k);
            refresh();
        });
        m_articleKinds[k] = b;
    }
    narrow(m_articleKinds[Vehicle]);

    m_optionsCaption = label(frame, QString(), 120, 1440, 3400, true);
    m_optionsCaption->setObjectName(QStringLiteral("labZusatzoptionen"));
    label(frame, QStringLiteral("Anzahl Fotos:"), 120, 1700, 1650);
    addBox(frame, Box::AnzahlFotos, "txtAnzahlFotos", 1800, 1680, 1215);
    addSpinner(frame, Spinner::Fotos, "vsbAnzahlFotos", 3015, 1680);
    m_prices[0] = label(frame, QString(), 3600, 1700, 3700);
    m_prices[0]->setObjectName(QStringLiteral("labKosten_0"));
    for (int i = 1; i < kOptionCount; ++i) {
        // Rows are as high as they are far apart, so they touch without overlap. Option 1 lands at
        // 1980 and option 13 at 1920 + 240 * 12 + 60 = 4860; the price label takes the same top to
        // stay on its row.
        const int top = 1920 + 240 * (i - 1) + 60;
        auto* box = choice<QCheckBox>(frame, optionCaption(i),
                                      QStringLiteral("chkZusatzoptionen_%1").arg(i), 240, top, 3300);
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) {
            m_form.setOption(i, on ? 1 : 0);
            refresh();
        });
        m_options[i] = box;
        m_prices[i] = label(frame, QString(), 3600, top, 3700);
        m_prices[i]->setObjectName(QStringLiteral("labKosten_%1").arg(i));
    }
    // Its design text is wider than the column in the regular face.
    narrow(m_prices[13]);
}

// Sets out three columns that share a first row at 1260: kinds of dispatch at 120, their options
// at 2700, extras at 4740. A click in them changes the form first and then refreshes, so the
// controls show what the form made of it.
void frmMain::buildPostagePanel(QGroupBox* frame)
{
    label(frame, QStringLiteral("Paket/Brief-Größe (LxBxH):"), 120, 260, 2160);
    addBox(frame, Box::Laenge, "txtLaenge", 2300, 240, 700);
    label(frame, QStringLiteral(" mm   x"), 3010, 260, 620);
    addBox(frame, Box::Breite, "txtBreite", 3640, 240, 700);
    label(frame, QStringLiteral(" mm   x"), 4350, 260, 620);
    addBox(frame, Box::Hoehe, "txtHoehe", 4980, 240, 700);
    label(frame, QStringLiteral(" mm"), 5690, 260, 500);
    label(frame, QStringLiteral("Gewicht (inkl. Verpackung):"), 120, 620, 2160);
    addBox(frame, Box::Gewicht, "txtGewicht", 2300, 600, 700);
    label(frame, QStringLiteral(" g (Gramm!)"), 3010, 620, 1200);
    auto* check = new controls::Zuvaro(frame);
    check->setObjectName(QStringLiteral("cmdVersand"));
    check->setCaption(QStringLiteral("Versandart prüfen"));
    check->setGeometry(px(5200), px(560), px(1935), px(330));
    connect(check, &controls::Zuvaro::Click, this, [this] { productCheck(); });

    label(frame, QStringLiteral("Versandoptionen (Deutschland, Deutsche Post / DHL):"), 120, 1000,
          5000, true);
    const char* const kinds[5] = {"Brief", "Büchersendung", "Warensendung", "Päckchen",
                                  "Paket (Versichert bis 500,- Euro)"};
    for (int k = 0; k < 5; ++k) {
        auto* b = choice<QRadioButton>(frame, QString::fromUtf8(kinds[k]),
                                       QStringLiteral("optVersandart_%1").arg(k), 120,
                                       1260 + 240 * k, 2560);
        connect(b, &QRadioButton::clicked, this, [this, k] {
            m_form.clickKind(k);
            refresh();
        });
        m_kinds[k] = b;
    }
    m_kinds[4]->setToolTip(QStringLiteral("Zu empfehlen bei Artikel ab 50,- Euro!"));
    narrow(m_kinds[4]);

    // Counts on through the three loops below, so nine options form one column: letters at 1260 to
    // 1980, small parcels at 2220 and 2460, parcels at 2700 to 3180. Swapping the loops would swap
    // the places.
    int row = 0;
    // Returns the button and hands out the price label through the reference parameter. This
    // lambda captures by reference and must not outlive the method; the click handlers are copied
    // into their connections and therefore hold the index by value.
    auto option = [&](const char* text, const QString& name, auto click, QLabel*& price) {
        const int top = 1260 + 240 * row++;
        auto* b = choice<QRadioButton>(frame, QString::fromUtf8(text), name, 2700, top, 1380);
        connect(b, &QRadioButton::clicked, this, click);
        price = label(frame, QString(), 4080, top, 600, false, Qt::AlignRight | Qt::AlignVCenter);
        return b;
    };
    const char* const letters[4] = {"Standard", "Kompakt", "Groß", "Maxi"};
    for (int i = 0; i < 4; ++i)
        m_briefOptions[i] = option(letters[i], QStringLiteral("optBriefOption_%1").arg(i),
                                   [this, i] {
                                       m_form.clickBriefOption(i);
                                       refresh();
                                   },
                                   m_briefPrices[i]);
    const char* const smallParcels[2] = {"Päckchen", "Pluspäckchen"};
    for (int i = 0; i < 2; ++i) {
        // Needed just long enough to take its price, which depends on the index alone. The letter
        // prices are kept in m_briefPrices because refreshPostage() writes them anew.
        QLabel* price = nullptr;
        m_paeckchenOptions[i] = option(smallParcels[i], QStringLiteral("optPaeckchenOption_%1").arg(i),
                                       [this, i] {
                                           m_form.clickPaeckchenOption(i);
                                           refresh();
                                       },
                                       price);
        price->setText(Postage::paeckchenPrice(i));
    }
    m_paeckchenOptions[1]->setToolTip(QStringLiteral("Nur Packset S,M,L mit Motiv-Wertmarke"));
    const char* const parcels[3] = {"bis 5 kg", "bis 10 kg", "bis 20 kg"};
    for (int i = 0; i < 3; ++i) {
        QLabel* price = nullptr;
        m_paketOptions[i] = option(parcels[i], QStringLiteral("optPaketOption_%1").arg(i),
                                   [this, i] {
                                       m_form.clickPaketOption(i);
                                       refresh();
                                   },
                                   price);
        price->setText(Postage::paketPrice(i));
    }

    for (int i = 0; i < kExtraCount; ++i) {
        const int top = 1260 + 240 * i;
        auto* box = choice<QCheckBox>(frame, Postage::extraCaption(i),
                                      QStringLiteral("chkVersandoptionen_%1").arg(i), 4740, top, 1890);
        box->setToolTip(Postage::extraToolTip(i));
        // The font stays with the widget, so box 5 keeps the narrow face when refreshPostage()
        // gives it another caption.
        if (i == 3 || i == 5)
            narrow(box);
        connect(box, &QCheckBox::clicked, this, [this, i](bool on) {
            m_form.setExtra(i, on);
            refresh();
        });
        m_extras[i] = box;
        m_extraPrices[i] =
            label(frame, QString(), 6630, top, 615, false, Qt::AlignRight | Qt::AlignVCenter);
        m_extraPrices[i]->setObjectName(QStringLiteral("labVersandkosten_%1").arg(i));
    }

    label(frame, QStringLiteral("Abmessungen:"), 120, 3540, 1200);
    // Not made with label(), whose single centred row suits one line: this text may run over
    // several and needs the height, the wrapping and a start at the top.
    m_sizeText = new QLabel(frame);
    m_sizeText->setObjectName(QStringLiteral("labAbmessungen"));
    m_sizeText->setFont(weight(frame->font(), false));
    m_sizeText->setGeometry(px(1320), px(3560), px(5900), px(900));
    m_sizeText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_sizeText->setWordWrap(true);

    m_manuell = choice<QCheckBox>(frame, QStringLiteral("Versandkosten manuell ermittelt:"),
                                  QStringLiteral("chkManuell"), 120, 4560, 2900);
    connect(m_manuell, &QCheckBox::clicked, this, [this](bool on) {
        m_form.setManuell(on ? 1 : 0);
        refresh();
    });
    addBox(frame, Box::Manuell, "txtManuell", 3040, 4540, 1000);
    label(frame, QStringLiteral(" €"), 4050, 4560, 300);

    label(frame, QStringLiteral("Online Versandkostenrechner (externe Links ohne Gewähr!)"), 120,
          5000, 4400);
    for (int i = 0; i < 3; ++i) {
        const Link& link = kLinks[i];
        auto* b = new controls::Zuvaro(frame);
        b->setObjectName(QString::fromLatin1(link.name));
        b->setPictureNormal(link.picture());
        b->setToolTip(QString::fromUtf8(link.tip));
        b->setGeometry(px(4860 + 540 * i), px(4880), px(450), px(450));
        connect(b, &controls::Zuvaro::Click, this, [this, i] {
            // openLink takes a reference it may change, so each click gives it a fresh copy of the
            // table's address. The member is read at click time, so a function set after the panel
            // was built is the one called.
            QString address = QString::fromLatin1(kLinks[i].address);
            openLink(address);
        });
    }
}

// Puts the inputs above and the two-column statement below. The amount labels are made empty and
// filed in m_statement, where their text can be set later without knowing the layout.
void frmMain::buildRevenuePanel(QGroupBox* frame)
{
    label(frame, QStringLiteral("Verkaufspreis:"), 120, 380, 1650);
    addBox(frame, Box::Verkaufspreis, "txtVerkaufspreis", 1800, 360);
    label(frame, QStringLiteral(" €"), 3015, 380, 300);
    label(frame, QStringLiteral("Verkaufte Artikel:"), 120, 860, 1650);
    addBox(frame, Box::AnzahlVerkaufte, "txtAnzahlVerkaufterArtikel", 1800, 840);
    addSpinner(frame, Spinner::Verkaufte, "vsbAnzahlVerkaufte", 3015, 840);

    m_versKaeufer = choice<QCheckBox>(frame, QStringLiteral("Käufer trägt Versandkosten"),
                                      QStringLiteral("chkVersKaeufer"), 3840, 360, 3300);
    connect(m_versKaeufer, &QCheckBox::clicked, this, [this](bool on) {
        m_form.setVersKaeufer(on ? 1 : 0);
        refresh();
    });
    const char* const ways[2] = {"effektiv", "pauschal"};
    for (int i = 0; i < 2; ++i) {
        auto* b = choice<QRadioButton>(frame, QString::fromUtf8(ways[i]),
                                       QStringLiteral("optVersandKaeufer_%1").arg(i), 4080,
                                       660 + 300 * i, 1200);
        connect(b, &QRadioButton::clicked, this, [this, i] {
            m_form.clickVersandKaeufer(i);
            refresh();
        });
        m_versandKaeufer[i] = b;
    }
    m_versandKaeufer[1]->setToolTip(QStringLiteral("Nur Packset S,M,L mit Motiv-Wertmarke"));
    m_labVersKaeufer = label(frame, QString(), 5400, 660, 1000, false, Qt::AlignRight | Qt::AlignVCenter);
    m_labVersKaeufer->setObjectName(QStringLiteral("labVersKaeufer"));
    addBox(frame, Box::VersKaeufer, "txtVersKaeufer", 5400, 940, 1000);
    label(frame, QStringLiteral(" €"), 6420, 960, 300);

    // The statement: sign, caption and right-aligned amount per row; rules under sums.
    struct Row
    {
        // Picks both the caption and the slot in m_statement. A label may stand in one row only: a
        // second row would overwrite the slot, and the first amount could no longer be reached.
        StatementLabel label;
        // For show alone: nothing is added or subtracted here, so changing a sign does not change
        // an amount.
        const char* sign;
        bool bold;
        bool ruleBefore;
        int gapAfter; // in rows
    };
    const Row left[] = {
        {labUmsatz0, "", false, false, 0},        {labVersUmsatz0, "+", false, false, 0},
        {labGesUmsatz0, "", true, true, 1},       {labGebuehr, "", false, false, 0},
        {labZusatz, "+", false, false, 0},        {labProvision, "+", false, false, 0},
        {labAuktionskosten0, "", true, true, 1},  {labAuktionskosten1, "", false, false, 0},
        {labVersand0, "+", false, false, 0},      {labGesKosten0, "", true, true, 0},
    };
    const Row right[] = {
        {labUmsatz1, "", false, false, 0},        {labAuktionskosten2, "-", false, false, 0},
        {labVerkaufErloes, "", true, true, 1},    {labVersUmsatz1, "", false, false, 0},
        {labVersand1, "-", false, false, 0},      {labVersErloes, "", true, true, 1},
        {labGesUmsatz1, "", true, false, 0},      {labGesKosten1, "-", true, false, 0},
        {labErloes, "", true, true, 0},
    };
    // Lays the rows downwards from 1440. In the left column two plain rows stand at 1440 and 1680,
    // a rule at 1920 and the sum at 1980; its gap of one row then puts the next at 1980 + 480 =
    // 2460.
    auto column = [&](const Row* rows, int count, int x) {
        int top = 1440;
        for (int r = 0; r < count; ++r) {
            const Row& row = rows[r];
            if (row.ruleBefore) {
                auto* rule = new QFrame(frame);
                rule->setFrameShape(QFrame::HLine);
                rule->setGeometry(px(x), px(top), px(3480), 2);
                top += 60;
            }
            label(frame, QString::fromLatin1(row.sign), x, top, 240, row.bold);
            QLabel* caption =
                label(frame, statementCaption(row.label), x + 240, top, 1800, row.bold);
            // Ends at x + 3480, as the rule does, so right-aligned amounts line up with it
            // whatever their length.
            QLabel* amount = label(frame, QString(), x + 1800, top, 1680, row.bold,
                                   Qt::AlignRight | Qt::AlignVCenter);
            amount->setObjectName(QStringLiteral("statement_%1").arg(int(row.label)));
            if (row.label == labErloes) {
                for (QLabel* l : {caption, amount}) {
                    QFont f = weight(frame->font(), true);
                    f.setPointSizeF(9.75);
                    l->setFont(f);
                    l->setStyleSheet(QStringLiteral("color: #008000"));
                    // x(), y() and width() are in pixels already, so just the new height goes
                    // through px().
                    l->setGeometry(l->x(), l->y(), l->width(), px(300));
                }
            }
            m_statement[row.label] = amount;
            top += 240 * (1 + row.gapAfter);
        }
    };
    column(left, int(std::size(left)), 120);
    column(right, int(std::size(right)), 3720);
}

// Carries the form's postage state to the controls, one way, and needs the panel built, as the
// pointers are not tested. The shown numbers are compared with each index: kindShown 3 ticks
// "Päckchen" and clears the other four, while a number outside the range, such as -1, leaves the
// group with nothing ticked.
void frmMain::refreshPostage()
{
    const Postage& p = m_form.postage();
    for (int k = 0; k < 5; ++k)
        m_kinds[k]->setChecked(p.kindShown == k);
    for (int i = 0; i < 4; ++i) {
        m_briefOptions[i]->setChecked(p.briefShown == i);
        m_briefPrices[i]->setText(p.briefPrices[i]);
    }
    // "Groß" is the one letter option greyed out here. The tick is set separately, so it can be
    // ticked and grey at once.
    m_briefOptions[2]->setEnabled(p.briefLargeEnabled);
    for (int i = 0; i < 2; ++i)
        m_paeckchenOptions[i]->setChecked(p.paeckchenShown == i);
    for (int i = 0; i < 3; ++i)
        m_paketOptions[i]->setChecked(p.paketShown == i);
    for (int i = 0; i < kExtraCount; ++i) {
        m_extras[i]->setChecked(p.extras[i].ticked);
        m_extras[i]->setEnabled(p.extras[i].enabled);
        m_extraPrices[i]->setText(p.extras[i].price);
    }
    m_extras[5]->setText(p.extra5Caption);
    // y() and height() are in pixels already and pass unchanged. The right edge is 6630 + 615 =
    // 7245 at the parcel place and 6720 + 495 = 7215 otherwise, so the right-aligned price moves
    // by 30 units.
    const int top = m_extraPrices[6]->y();
    if (p.extra6AtParcelPlace)
        m_extraPrices[6]->setGeometry(px(6630), top, px(615), m_extraPrices[6]->height());
    else
        m_extraPrices[6]->setGeometry(px(6720), top, px(495), m_extraPrices[6]->height());
    // The form's text parts its lines with character 13, while a QLabel breaks plain text at 10.
    // The change is made on a copy because the state is const here.
    QString size = p.sizeText;
    size.replace(QChar(13), QChar(10));
    m_sizeText->setText(size);
    // The state is a number: 1 shows the tick, any other value an empty box.
    m_manuell->setChecked(p.chkManuell == 1);
}

} // namespace velmora::presido
