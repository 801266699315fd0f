#include "rating-analysis/ui/frmLade.h"

#include "rating-analysis/ui/Messages.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/CaptionFit.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace velmora::rating::ui {

frmLade::frmLade(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlags(widgets::fixedDialogFlags());
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    auto* label3 = new QLabel(QStringLiteral("Der Einlesevorgang kann je nach Geschwindigkeit der "
                                             "Internetverbindung etwas länger dauern."),
                              this);
    QFont bold(QStringLiteral("Liberation Sans"), 10);
    bold.setBold(true);
    label3->setFont(bold);
    label3->setAlignment(Qt::AlignCenter);
    label3->setWordWrap(true);
    m_label1 = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_label2 = new QLabel(this);
    m_cmdabort = widgets::makeStyledButton(QStringLiteral("Abbrechen"), {}, this);
    widgets::fitToCaptions({m_cmdabort}, QSize(100, 25));
    widgets::onStyledButtonClick(m_cmdabort, this, errors::guarded([this] {
                                     if (m_abort)
                                         m_abort();
                                     else
                                         closeDialog();
                                 }));
    layout->addWidget(label3);
    layout->addWidget(m_label1);
    layout->addWidget(m_progress);
    layout->addWidget(m_label2);
    layout->addWidget(m_cmdabort, 0, Qt::AlignHCenter);
    setFixedSize(420, 190);
}

void frmLade::run()
{
    if (!m_closed)
        exec();
}

void frmLade::setStatus(const QString& text)
{
    m_label1->setText(text);
}

void frmLade::setCounter(const QString& text)
{
    m_label2->setText(text);
}

void frmLade::setProgressMax(int max)
{
    m_progress->setMaximum(qMax(1, max));
}

int frmLade::progressMax() const
{
    return m_progress->maximum();
}

void frmLade::setProgressValue(int value)
{
    m_progress->setValue(qMin(value, m_progress->maximum()));
}

bool frmLade::askYesNo(const QString& text)
{
    return showMessage(this, Box::Question, text);
}

void frmLade::critical(const QString& text)
{
    showMessage(this, Box::Critical, text);
}

void frmLade::closeDialog()
{
    m_closed = true;
    if (isVisible())
        done(0);
}

void frmLade::closeEvent(QCloseEvent* event)
{
    // The close box ends the download as "Abbrechen" does.
    if (!m_closed && m_abort) {
        event->ignore();
        m_abort();
        return;
    }
    QDialog::closeEvent(event);
}

void frmLade::reject()
{
    if (!m_closed && m_abort) {
        m_abort();
        return;
    }
    QDialog::reject();
}

} // namespace velmora::rating::ui
