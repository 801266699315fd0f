#pragma once

#include "rating-analysis/core/DownloadShared.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

namespace velmora::rating::ui {

// The modal download dialog ("Einlesevorgang"): status line, progress bar,
// counter line and "Abbrechen". The download it shows drives it.
class frmLade : public QDialog, public LadeView
{
    Q_OBJECT
public:
    explicit frmLade(const QString& caption, QWidget* parent = nullptr);

    // What "Abbrechen" and the close box do.
    void setAbort(std::function<void()> abort) { m_abort = std::move(abort); }
    // Shows the dialog modally unless its download has already ended.
    void run();
    bool isClosed() const { return m_closed; }

    void setStatus(const QString& text) override;
    void setCounter(const QString& text) override;
    void setProgressMax(int max) override;
    int progressMax() const override;
    void setProgressValue(int value) override;
    bool askYesNo(const QString& text) override;
    void critical(const QString& text) override;
    void closeDialog() override;

    QLabel* label1() const { return m_label1; }
    QLabel* label2() const { return m_label2; }
    QProgressBar* progressBar() const { return m_progress; }
    QWidget* cmdabort() const { return m_cmdabort; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void fitSize();

    QLabel* m_label1;
    QLabel* m_label2;
    QProgressBar* m_progress;
    QWidget* m_cmdabort;
    std::function<void()> m_abort;
    bool m_closed = false;
};

} // namespace velmora::rating::ui
