/*
 * Builds a fixed-size dialog that explains the list's icons, one picture and one sentence per
 * entry of kRows. The pictures come from auctionIcon, so the legend follows the drawing code by
 * itself, while the sentences must be kept in step by hand.
 */
#include "watcher/ui/frmLegende.h"

#include "watcher/ui/AuctionIcons.h"
#include "common/widgets/FormLook.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/StyledButtonSeam.h"

#include <QLabel>

namespace velmora::watcher::ui {

// The order here is the order on screen, not that of the numbers. A number auctionIcon does not
// draw would leave an empty picture beside its text.
const frmLegende::Row frmLegende::kRows[7] = {
    {4, "Diese Auktion wird beobachtet."},
    {3, "Bei dieser Auktion ist der Höchstbieter ein Ebay-User aus Ihrer Morbeku-Liste."},
    {6, "Bei dieser Auktion sind Sie der Höchstbietende."},
    {7, "Sie waren mal der Höchstbietende, sind es jetzt aber nicht mehr."},
    {2, "Standard Icon für eigene Auktionen ohne Gebote."},
    {1, "Für diese Auktion wurde ein Gebot abgegeben."},
    {8, "Dies ist eine Powerauktion."},
};

frmLegende::frmLegende(QWidget* parent) : QDialog(parent, widgets::fixedDialogFlags())
{
    setObjectName(QStringLiteral("frmLegende"));
    setWindowTitle(QStringLiteral("Legende"));
    setWindowIcon(programIcon());
    setFixedSize(widgets::px(9900), widgets::px(3960));
    widgets::lightGreyFace(this);

    // Positions are in twips, 420 per row. The seventh row starts at 240 + 6 * 420 = 2760; an
    // eighth would start at 3180 and its text would reach 3450, past the button's top at 3360.
    int top = 240;
    int index = 0;
    for (const Row& row : kRows) {
        auto* pic = new QLabel(this);
        pic->setObjectName(QStringLiteral("Image%1").arg(index));
        pic->setGeometry(widgets::twipsRect(240, top, 240, 240));
        pic->setPixmap(auctionIcon(row.icon));
        // The texts are plain char strings with umlauts, hence the explicit UTF-8 decoding.
        auto* text = new QLabel(QString::fromUtf8(row.text), this);
        text->setObjectName(QStringLiteral("Label%1").arg(index));
        text->setFont(widgets::arial(9.75, true));
        text->setGeometry(widgets::twipsRect(660, top - 30, 9120, 300));
        top += 420;
        ++index;
    }

    m_quorOK = widgets::makeStyledButton(QStringLiteral("Schließen"), widgets::ButtonLook{}, this);
    m_quorOK->setObjectName(QStringLiteral("quorOK"));
    m_quorOK->setGeometry(widgets::twipsRect(8040, 3360, 1695, 420));
    // The styled buttons' design font, not the desktop's: the caption fits.
    m_quorOK->setFont(widgets::arial(8.25));
    widgets::onStyledButtonClick(m_quorOK, this, errors::guarded([this] { quorOK_Click(); }));

    // Centres on the parent's top-level window, and relies on the fixed size set above for rect().
    // Without a parent the window system chooses the place.
    if (parent)
        move(parent->window()->geometry().center() - rect().center());
}

void frmLegende::quorOK_Click()
{
    VELMORA_PROC("frmLegende", "Private Sub quorOK_Click()");
    accept();
}

} // namespace velmora::watcher::ui
