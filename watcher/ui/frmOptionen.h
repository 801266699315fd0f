#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace velmora::watcher::ui {

// "Einstellungen": the watcher's own options of section QLApp. OK writes them
// and reads every setting anew; Cancel leaves everything as it was.
class frmOptionen : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptionen(QWidget* parent = nullptr);

    QCheckBox* chkTimer() const { return m_chkTimer; }
    QLineEdit* txtredlist() const { return m_txtredlist; }
    QCheckBox* chkeigeneauto() const { return m_chkeigeneauto; }
    QCheckBox* chkprooftimer() const { return m_chkprooftimer; }
    QCheckBox* chkNeu() const { return m_chkNeu; }
    QWidget* cmdOK() const { return m_cmdOK; }
    QWidget* cmdCancel() const { return m_cmdCancel; }

private:
    void Form_Load();
    void txtredlist_Change();
    void chkTimer_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QGroupBox* m_frame1;
    QCheckBox* m_chkTimer;
    QLineEdit* m_txtredlist;
    QCheckBox* m_chkeigeneauto;
    QCheckBox* m_chkprooftimer;
    QCheckBox* m_chkNeu;
    QWidget* m_cmdOK;
    QWidget* m_cmdCancel;
};

} // namespace velmora::watcher::ui
