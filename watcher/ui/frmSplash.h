#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace velmora::watcher::ui {

// The start-up window shown while the list window loads. A key or a click on
// its frame closes it early.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QFrame* Frame1() const { return m_frame1; }
    QLabel* lblProductName() const { return m_lblProductName; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_KeyPress();
    void Frame1_Click();

    QFrame* m_frame1;
    QLabel* m_picture1;
    QLabel* m_lblProductName;
};

} // namespace velmora::watcher::ui
