#include "common/widgets/StyledButtonSeam.h"

#include <QPushButton>

namespace velmora::widgets {

namespace {

ButtonFactory& factory()
{
    static ButtonFactory f;
    return f;
}

} // namespace

QAbstractButton* makeStyledButton(const QString& caption, const ButtonLook& look, QWidget* parent)
{
    if (factory())
        return factory()(caption, look, parent);
    auto* button = new QPushButton(caption, parent);
    QPalette pal = button->palette();
    pal.setColor(QPalette::Button, look.BackColor);
    button->setPalette(pal);
    return button;
}

void setStyledButtonFactory(ButtonFactory f)
{
    factory() = std::move(f);
}

} // namespace velmora::widgets
