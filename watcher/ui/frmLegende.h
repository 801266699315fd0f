#pragma once

#include <QDialog>

namespace velmora::watcher::ui {

// "Legende": what the list's pictures mean.
class frmLegende : public QDialog
{
    Q_OBJECT
public:
    explicit frmLegende(QWidget* parent = nullptr);

    QWidget* quorOK() const { return m_quorOK; }
    // The rows from top to bottom: icon number and text.
    struct Row
    {
        long icon;
        const char* text;
    };
    static const Row kRows[7];

private:
    void quorOK_Click();

    QWidget* m_quorOK;
};

} // namespace velmora::watcher::ui
