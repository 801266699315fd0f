/*
 * Runs the unpacking of one archive inside a modal dialog, driven by two single-shot timers.
 * Showing the dialog starts the first, whose timeout unpacks on the GUI thread and reports each
 * entry to showEntry. When that returns, the second timer accepts the dialog, which ends the
 * caller's exec().
 */
#include "updater/ui/frmStatus.h"

#include "updater/core/Unpack.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::updater {

frmStatus::frmStatus(QString zipfile, QString programDir, QString templateFolder, QWidget* parent)
    : QDialog(parent), m_zipfile(std::move(zipfile)), m_programDir(std::move(programDir)),
      m_templateFolder(std::move(templateFolder))
{
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("Dateien entpacken..."));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_labName = new QLabel(this);
    m_labName->setMinimumWidth(320);
    m_prbStatus = new QProgressBar(this);
    m_prbStatus->setRange(0, 100);
    m_prbStatus->setValue(0);
    layout->addWidget(m_labName);
    layout->addWidget(m_prbStatus);
    for (QTimer* t : {&m_timStart, &m_timStatus}) {
        t->setInterval(100);
        t->setSingleShot(true);
    }
    connect(&m_timStart, &QTimer::timeout, this, &frmStatus::subUnzipFiles);
    connect(&m_timStatus, &QTimer::timeout, this, &QDialog::accept);
}

void frmStatus::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_prbStatus->setValue(0);
    // The work waits for the timer instead of starting here, so that the dialog can appear first.
    m_timStart.start();
}

void frmStatus::showEntry(const QString& name, int percent)
{
    // An entry's path may be longer than any window: the label keeps its width.
    const int room = std::max(m_labName->width(), m_labName->minimumWidth());
    // Cutting in the middle keeps both the start of the path and the file name readable.
    m_labName->setText(m_labName->fontMetrics().elidedText(name, Qt::ElideMiddle, room));
    m_prbStatus->setValue(percent);
}

void frmStatus::subUnzipFiles()
{
    QCoreApplication::processEvents();
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    updater::subUnzipFiles(m_zipfile, m_programDir, m_templateFolder,
                           [this](const QString& name, int percent) {
                               showEntry(name, percent);
                               // The unpacking holds up the event loop, so the label and the bar
                               // are painted at once instead of waiting for a queued update.
                               m_labName->repaint();
                               m_prbStatus->repaint();
                               // User input is held back, so no key or click can close the dialog
                               // in the middle of the unpacking.
                               QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                           });
    QCoreApplication::processEvents();
    m_timStatus.start();
}

} // namespace velmora::updater
