/*
 * Registers two functions with the shared widget code: one builds a Zuvaro from a caption and a
 * look, the other connects a handler to its Click signal. Callers thus handle plain QWidget
 * pointers only.
 */
#include "controls/button/ZuvaroButtons.h"

#include "common/widgets/StyledButtonSeam.h"
#include "controls/button/Zuvaro.h"

namespace velmora::controls {

void installZuvaroButtons()
{
    widgets::setStyledButtonFactory(
        [](const QString& caption, const widgets::ButtonLook& look, QWidget* parent) -> QWidget* {
            auto* b = new Zuvaro(parent);
            b->setButtonType(look.ButtonType);
            b->setBackColor(fromQColor(look.BackColor));
            // Scheme 1 takes only the back colour from the look.
            if (look.ColorScheme != 1) {
                // The hovered face is BackOver under "Custom": the same colours.
                b->setBackOver(fromQColor(look.BackColor));
                b->setForeColor(fromQColor(look.ForeColor));
                b->setForeOver(fromQColor(look.ForeColor));
                b->setColorScheme(look.ColorScheme);
            }
            if (look.FontBold)
                b->setFontBold(true);
            if (!look.Picture.isNull())
                b->setPictureNormal(look.Picture);
            b->setCaption(caption);
            return b;
        },
        [](QWidget* button, QObject* context, std::function<void()> handler) {
            // A widget of another class is left unconnected. The connection ends when either the
            // button or the context is destroyed, so the handler cannot outlive its context.
            if (auto* z = qobject_cast<Zuvaro*>(button))
                QObject::connect(z, &Zuvaro::Click, context, [h = std::move(handler)] { h(); });
        });
}

} // namespace velmora::controls
