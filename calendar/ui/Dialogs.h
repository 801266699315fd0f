#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace velmora::controls {
class Zuvaro;
}

namespace velmora::calendar::ui {

class frmmain;

// The options: new others' auctions into the calendar, own auctions shown.
class frmOptionen : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptionen(frmmain& main);

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    QCheckBox* chkFremde() const { return m_chkFremde; }
    QCheckBox* chkEigen() const { return m_chkEigen; }

private:
    frmmain& m_main;
    QCheckBox* m_chkFremde;
    QCheckBox* m_chkEigen;
};

// Entry of an item number to read in.
class frmartikelinput : public QDialog
{
    Q_OBJECT
public:
    explicit frmartikelinput(frmmain& main);

    void cmdOK_Click();
    void Zuvaro1_Click();
    QLineEdit* txtAuktion() const { return m_txt; }

private:
    frmmain& m_main;
    QLineEdit* m_txt;
};

} // namespace velmora::calendar::ui
