#pragma once

// The main window's layout in twips of its inner area.
namespace velmora::glintavo {

struct Box
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const Box&) const = default;
};

constexpr int kDividerWidth = 60;
constexpr int kMinOuterWidthPx = 600;
constexpr int kMinOuterHeightPx = 400;

struct Frames
{
    Box fraAuswahl;
    Box picDivider;
    Box fraAnzeige;
};

// One third for the selection, two thirds for the preview, the bar between;
// the main window's Form_Resize computes its frames here.
Frames resizeFrames(int IW, int IH, int screenHeight);
// The border dragged to x, kept so that both frames stay usable.
Frames dragBorder(const Frames& current, int X, int IW);

// The heights and widths the controls keep themselves.
struct OwnSizes
{
    int icbVerzeichnisHeight = 330;
    int cmdHomeWidth = 375;
    int cmdHomeHeight = 330;
    int icbDateiHeight = 330;
    int cmdTexteWidth = 375;
    int cmdTexteHeight = 330;
    int cmdSaveWidth = 375;
    int cmdSaveHeight = 330;
    int labWebStatusHeight = 255;
};

struct Inner
{
    Box icbVerzeichnis, cmdHome, trvTree;
    Box icbDatei, cmdTexte, cmdSave, WebBrowser, labWebStatus;
};
// Positions inside each frame (relative to the frame).
Inner subSetFrames(const Frames& frames, const OwnSizes& own);
// The least inner width whose resize leaves the folder list `width` wide.
int innerWidthForFolderList(int width, const OwnSizes& own);

} // namespace velmora::glintavo
