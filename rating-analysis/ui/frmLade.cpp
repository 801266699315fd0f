/*
 * Shows the progress of a download and turns the button, the close box and Escape into one abort
 * request. While an abort callback is set, none of them closes the dialog: they ask the download
 * to stop, and it ends the dialog through closeDialog. The flag m_closed connects the two sides,
 * so a download that ends before run() leaves no dialog waiting.
 */
#include "rating-analysis/ui/frmLade.h"

#include "rating-analysis/ui/Messages.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/CaptionFit.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"

#include <QCloseEvent>
#include <QEvent>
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
    // m_abort is looked up at the click, so setAbort can set, change or clear it after the dialog
    // has been built.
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
    fitSize();
}

void frmLade::fitSize()
{
    // The designed 420 x 190, wider for the longest status line in the
    // desktop's font and taller for its lines.
    const QMargins m = layout()->contentsMargins();
    const int status = m_label1->fontMetrics().horizontalAdvance(
        QStringLiteral("Lade Daten aus dem Internet (9999 von 9999)"));
    // The 4 are spare pixels. A status line of 450 with margins of 11 gives 450 + 22 + 4 = 476; a
    // narrow font stays at 420.
    const int width = qMax(420, status + m.left() + m.right() + 4);
    // Drops the cached size hints, which may still belong to the former font.
    layout()->invalidate();
    // The wrapped text at the top makes the height depend on the width, so the width has to be
    // settled first.
    const int need = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                    : layout()->totalSizeHint().height();
    const int height = qMax(190, need);
    setFixedSize(width, height);
}

void frmLade::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitSize();
}

void frmLade::run()
{
    // closeDialog may have been called before the dialog was shown; exec() would then wait for an
    // end that has already happened.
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
    // At least 1, since a range of 0 to 0 would turn the bar into an endless animation.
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
    // Set before done(), because closeEvent and reject hold the dialog open as long as the flag is
    // false and an abort is set. For a dialog not yet shown, the flag alone makes run() return.
    m_closed = true;
    if (isVisible())
        done(0);
}

void frmLade::closeEvent(QCloseEvent* event)
{
    // The close box ends the download as "Abbrechen" does.
    if (!m_closed && m_abort) {
        // Ignored before the abort runs: the window stays until the download itself calls
        // closeDialog.
        event->ignore();
        m_abort();
        return;
    }
    QDialog::closeEvent(event);
}

void frmLade::reject()
{
    // Escape arrives here and not in closeEvent, so it needs the same detour.
    if (!m_closed && m_abort) {
        m_abort();
        return;
    }
    QDialog::reject();
}

} // namespace velmora::rating::ui
