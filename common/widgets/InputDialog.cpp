/*
 * Builds the whole dialog in a protected constructor, so it is used through derived classes, which
 * supply the texts, the prompt's place and the icon. Field and buttons sit at fixed places given
 * in twips, while the prompt's rectangle is used as passed, in pixels.
 */
#include "common/widgets/InputDialog.h"

#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/TitleBar.h"

#include <QLabel>
#include <QLineEdit>

namespace velmora::widgets {

InputDialog::InputDialog(const char* name, const QString& caption, const QString& prompt,
                         const QRect& promptPlace, const QString& okText, const QIcon& icon,
                         QWidget* parent)
    : QDialog(parent, fixedDialogFlags())
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    if (!icon.isNull())
        setWindowIcon(icon);
    lightGreyFace(this);

    m_label = new QLabel(prompt, this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setFont(arial(9.75, true));
    m_label->setWordWrap(true);
    m_label->setGeometry(promptPlace);

    m_txtAuktion = new QLineEdit(this);
    m_txtAuktion->setObjectName(QStringLiteral("txtAuktion"));
    m_txtAuktion->setFont(arial(9.75, true));
    m_txtAuktion->setAlignment(Qt::AlignCenter);
    m_txtAuktion->setGeometry(twipsRect(120, 600, 3795, 300));

    m_cmdOK = makeStyledButton(okText, {}, this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setFont(arial(8.25));
    m_cmdOK->setGeometry(twipsRect(180, 1080, 1215, 375));
    m_cancel = makeStyledButton(QStringLiteral("Abbrechen"), {}, this);
    m_cancel->setObjectName(QStringLiteral("Zuvaro1"));
    m_cancel->setFont(arial(8.25));
    m_cancel->setGeometry(twipsRect(2700, 1080, 1215, 375));
    // Only cancelling is wired here; the constructor attaches no handler to cmdOK.
    onStyledButtonClick(m_cancel, this, [this] { reject(); });

    // The size must be set before the centring below, which reads rect(). An owner centred at
    // (500, 400) puts a 200 by 100 dialog at (401, 351).
    setFixedDialogSize(*this, QSize(px(4065), px(1590)));
    if (parent)
        move(parent->window()->geometry().center() - rect().center());
}

} // namespace velmora::widgets
