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
            b->setCaption(caption);
            return b;
        },
        [](QWidget* button, QObject* context, std::function<void()> handler) {
            if (auto* z = qobject_cast<Zuvaro*>(button))
                QObject::connect(z, &Zuvaro::Click, context, [h = std::move(handler)] { h(); });
        });
}

} // namespace velmora::controls
