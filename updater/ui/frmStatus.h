#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;

namespace velmora::updater {

// Unpacks one update archive, showing each entry and its progress, and closes
// itself when done.
class frmStatus : public QDialog
{
    Q_OBJECT
public:
    frmStatus(QString zipfile, QString programDir, QString templateFolder,
              QWidget* parent = nullptr);

    QLabel* labName() const { return m_labName; }
    QProgressBar* prbStatus() const { return m_prbStatus; }
    // Shows the entry being unpacked, shortened with an ellipsis to the
    // label's width, and its progress.
    void showEntry(const QString& name, int percent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void subUnzipFiles();

    QString m_zipfile;
    QString m_programDir;
    QString m_templateFolder;
    QLabel* m_labName;
    QProgressBar* m_prbStatus;
    QTimer m_timStart;
    QTimer m_timStatus;
};

} // namespace velmora::updater
