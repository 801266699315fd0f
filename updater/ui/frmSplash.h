#pragma once

#include <QWidget>

#include <functional>

namespace velmora::updater {

// Shown while a silent check runs; its skip button appears after a while.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(std::function<void()> onSkip, QWidget* parent = nullptr);
    QWidget* cmdAbbrechen() const { return m_cmdAbbrechen; }

private:
    QWidget* m_cmdAbbrechen;
};

} // namespace velmora::updater
