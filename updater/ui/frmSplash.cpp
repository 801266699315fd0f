/*
 * Builds a splash window with a bold notice and a skip button, whose click runs the callback given
 * to the constructor.
 */
#include "updater/ui/frmSplash.h"

#include "common/widgets/CaptionFit.h"
#include "common/widgets/StyledButtonSeam.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora::updater {

frmSplash::frmSplash(std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Quor Internet Update"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    auto* text = new QLabel(QStringLiteral("Updateüberprüfung läuft.   Bitte warten..."), this);
    QFont f = text->font();
    f.setPointSize(f.pointSize() + 2);
    f.setBold(true);
    text->setFont(f);
    layout->addWidget(text);
    m_cmdAbbrechen = widgets::makeStyledButton(QStringLiteral("Updateüberprüfung überspringen"), {}, this);
    // Its caption on one line in the desktop's font, however large.
    widgets::fitToCaptions({m_cmdAbbrechen}, QSize(220, 26));
    // Hidden until UpdaterUi::showSkipButton reveals it through cmdAbbrechen().
    m_cmdAbbrechen->setVisible(false);
    layout->addWidget(m_cmdAbbrechen, 0, Qt::AlignHCenter);
    widgets::onStyledButtonClick(m_cmdAbbrechen, this, std::move(onSkip));
    setStyleSheet(QStringLiteral("#frmSplash { border: 2px solid #404040; }"));
    // A QWidget subclass does not paint a style sheet's border by itself; without this attribute
    // the frame set above would not appear.
    setAttribute(Qt::WA_StyledBackground);
}

} // namespace velmora::updater
