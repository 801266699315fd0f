/*
 * Hands the font sweep a named list of factories, each building a fresh window: the about window,
 * the palette with default and with host captions, a short and a long tip, and the colour field.
 * The button setup runs before the first window is built.
 */
#include "controls/button/ZuvaroButtons.h"
#include "controls/colour-picker/AboutWindow.h"
#include "controls/colour-picker/ColorPicker.h"
#include "controls/colour-picker/frmColorPalette.h"
#include "controls/colour-picker/frmTip.h"
#include "testsupport/FontSweep.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora::tintaro {

namespace {

std::unique_ptr<QWidget> palette(const PaletteOptions& options)
{
    return std::make_unique<frmColorPalette>(options);
}

std::unique_ptr<QWidget> tip(const char* text)
{
    // The tip gets no owner widget, so the returned pointer alone decides how long it lives.
    auto w = std::make_unique<frmTip>(nullptr);
    w->drawTip(QString::fromLatin1(text));
    return w;
}

} // namespace

TEST(Fonts, EveryWindowShowsItsTextsWhole)
{
    controls::installZuvaroButtons();
    PaletteOptions german;
    german.DefaultCaption = QStringLiteral("Automatisch");
    german.MoreColorsCaption = QStringLiteral("Weitere Farben...");
    test::sweepFonts({
        {"AboutWindow", [] { return std::make_unique<AboutWindow>(); }},
        {"frmColorPalette", [] { return palette(PaletteOptions{}); }},
        {"frmColorPalette (host captions)", [german] { return palette(german); }},
        {"frmTip (short)", [] { return tip("Normal Colors"); }},
        {"frmTip (long)", [] { return tip("Inactive Title Bar Text"); }},
        {"ColorPicker",
         [] {
             // The host owns its layout and the picker, so returning the host keeps both alive.
             auto host = std::make_unique<QWidget>();
             auto* layout = new QVBoxLayout(host.get());
             layout->addWidget(new ColorPicker(host.get()));
             return host;
         }},
    });
}

} // namespace velmora::tintaro
