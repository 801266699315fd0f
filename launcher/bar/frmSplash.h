#pragma once

#include <QWidget>

namespace velmora::launcher {

// Shown while the bar loads; a key or a click closes it early.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace velmora::launcher
