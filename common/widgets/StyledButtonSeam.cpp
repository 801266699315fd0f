/*
 * Creates buttons and connects their clicks through a replaceable pair of functions, falling back
 * to plain Qt buttons where a function is empty.
 */
#include "common/widgets/StyledButtonSeam.h"

#include <QPushButton>

namespace velmora::widgets {

namespace {

struct Installed
{
    ButtonFactory factory;
    ClickConnector connector;
};

// Built on first use, so it is ready however early a caller installs its functions.
Installed& installed()
{
    static Installed i;
    return i;
}

} // namespace

QWidget* makeStyledButton(const QString& caption, const ButtonLook& look, QWidget* parent)
{
    if (installed().factory)
        return installed().factory(caption, look, parent);
    auto* button = new QPushButton(caption, parent);
    QPalette pal = button->palette();
    pal.setColor(QPalette::Button, look.BackColor);
    if (look.ColorScheme == 2)
        pal.setColor(QPalette::ButtonText, look.ForeColor);
    button->setPalette(pal);
    if (look.FontBold) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    }
    if (!look.Picture.isNull())
        button->setIcon(QIcon(look.Picture));
    return button;
}

void onStyledButtonClick(QWidget* button, QObject* context, std::function<void()> handler)
{
    // Tested apart from the factory, so a factory whose buttons need special connecting must come
    // with its connector.
    if (installed().connector) {
        installed().connector(button, context, std::move(handler));
        return;
    }
    // Qt drops this connection when context is destroyed, so the handler may use it.
    if (auto* plain = qobject_cast<QAbstractButton*>(button))
        QObject::connect(plain, &QAbstractButton::clicked, context,
                         [h = std::move(handler)] { h(); });
}

void setStyledButtonFactory(ButtonFactory factory, ClickConnector connector)
{
    // Replaces both functions together; buttons already made stay as they are.
    installed() = Installed{std::move(factory), std::move(connector)};
}

} // namespace velmora::widgets
