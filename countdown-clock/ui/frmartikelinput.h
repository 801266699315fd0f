#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace velmora::tikora::ui {

class frmmain;

// "Auktions- / Artikelnummer": adds an auction to the clock by its item number.
class frmartikelinput : public QDialog
{
    Q_OBJECT
public:
    explicit frmartikelinput(frmmain& main);

    QLineEdit* txtAuktion() const { return m_txtAuktion; }
    QWidget* cmdok() const { return m_cmdok; }
    QWidget* Zuvaro1() const { return m_cancel; }

    void cmdOK_Click();

private:
    frmmain& m_main;
    QLabel* m_label;
    QLineEdit* m_txtAuktion;
    QWidget* m_cmdok;
    QWidget* m_cancel;
};

} // namespace velmora::tikora::ui
