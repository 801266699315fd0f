/*
 * Computes the main window's layout as plain arithmetic in twips. A resize splits the width
 * afresh, a drag moves the border within given frames, and either result can go through
 * subSetFrames to place the controls inside. Nothing is stored here; the caller keeps the frames.
 */
#include "template-viewer/core/WindowLayout.h"

#include "common/errors/ErrorReporter.h"

#include <cmath>

namespace velmora::glintavo {

namespace {

// The margins beside and between the two frames, which share what is left.
constexpr int kBesideFrames = 260;
// The folder list's margins and gap in its frame, beside the home button.
constexpr int kBesideFolderList = 350;

} // namespace

Frames resizeFrames(int IW, int IH, int screenHeight)
{
    // For IW 15000 this is 14740 / 3 = 4913: the selection ends at 5013, the bar starts at 5028,
    // and the preview runs from 5088 to 14914.
    const int W = (IW - kBesideFrames) / 3;
    Frames f;
    f.fraAuswahl = {100, 100, W, IH - 200};
    f.picDivider = {f.fraAuswahl.right() + 15, -screenHeight, kDividerWidth, 3 * screenHeight};
    f.fraAnzeige = {f.fraAuswahl.right() + kDividerWidth + 15, 100, 2 * W, IH - 200};
    return f;
}

Frames dragBorder(const Frames& current, int X, int IW)
{
    VELMORA_PROC("frmMain", "Private Sub subDragAnzeige(ByVal X As Long)");
    const int D = kDividerWidth;
    if (X < 2000)
        X = 2000;
    // This limit is applied last and wins in a narrow window: for IW 4000 the bar goes to 1780,
    // below the 2000 set above.
    if (IW - (X + D) - 160 < 2000)
        X = IW - (2160 + D);
    Frames f = current;
    f.picDivider.left = X;
    f.fraAuswahl.width = X - 105;
    f.fraAnzeige.left = D + X;
    f.fraAnzeige.width = IW - f.fraAnzeige.left - 90;
    return f;
}

Inner subSetFrames(const Frames& frames, const OwnSizes& own)
{
    VELMORA_PROC("frmMain", "Private Sub subSetFrames()");
    const int FW = frames.fraAuswahl.width;
    const int FH = frames.fraAuswahl.height;
    const int GW = frames.fraAnzeige.width;
    const int GH = frames.fraAnzeige.height;
    Inner in;
    in.icbVerzeichnis = {100, 300, FW - kBesideFolderList - own.cmdHomeWidth,
                         own.icbVerzeichnisHeight};
    in.cmdHome = {in.icbVerzeichnis.right() + 100, 300, own.cmdHomeWidth, own.cmdHomeHeight};
    in.trvTree = {100, in.icbVerzeichnis.bottom() + 100, FW - 250,
                  FH - in.icbVerzeichnis.height - 500};
    in.icbDatei = {100, 300, GW - 450 - own.cmdSaveWidth - own.cmdTexteWidth, own.icbDateiHeight};
    in.cmdTexte = {in.icbDatei.right() + 100, 300, own.cmdTexteWidth, own.cmdTexteHeight};
    in.cmdSave = {in.cmdTexte.right() + 100, 300, own.cmdSaveWidth, own.cmdSaveHeight};
    in.WebBrowser = {100, in.icbDatei.height + 400, GW - 250,
                     GH - own.labWebStatusHeight - in.icbDatei.height - 600};
    in.labWebStatus = {100, in.WebBrowser.bottom() + 100, GW - 250, own.labWebStatusHeight};
    return in;
}

int innerWidthForFolderList(int width, const OwnSizes& own)
{
    // Reverses resizeFrames and subSetFrames: a list of 2000 beside a home button of 375 needs 3 *
    // 2725 + 260 = 8435.
    return 3 * (width + kBesideFolderList + own.cmdHomeWidth) + kBesideFrames;
}

} // namespace velmora::glintavo
