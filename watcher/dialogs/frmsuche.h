#pragma once

#include "watcher/core/WatcherDb.h"
#include "watcher/search/SearchAddress.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace velmora::watcher::ui {

// "Ebay Suche....": puts a marketplace search together, opens it in a browser
// and keeps up to ten saved searches in the search field's list.
class frmsuche : public QDialog
{
    Q_OBJECT
public:
    // `colKategorien`: the main categories, name and number, in list order.
    explicit frmsuche(const QList<CategoryEntry>& colKategorien, QWidget* parent = nullptr);

    // Reads the saved searches anew into the search field's list and empties it.
    void setcmbsuche();
    // The saved-search line of the present settings.
    QString makeoptionstring() const;
    // Restores the saved search at list index `index` (0 = newest); a field
    // that is missing or does not apply leaves its control as it is.
    void makeOptionBack(int index);
    // The present settings.
    SearchForm form() const;

    QComboBox* cmbsuche() const { return m_cmbsuche; }
    QComboBox* cmbsuchoption() const { return m_cmbsuchoption; }
    QComboBox* cmbKat() const { return m_cmbKat; }
    QLineEdit* txtpricelo() const { return m_txtpricelo; }
    QLineEdit* txtpricehi() const { return m_txtpricehi; }
    QCheckBox* chkbeendet() const { return m_chkbeendet; }
    QCheckBox* chkArtikelBez() const { return m_chkArtikelBez; }
    QCheckBox* chkNeu() const { return m_chkNeu; }
    QCheckBox* chkSofort() const { return m_chkSofort; }
    QCheckBox* chknurAuktion() const { return m_chknurAuktion; }
    QCheckBox* chkPayPal() const { return m_chkPayPal; }
    QPlainTextEdit* txtminus() const { return m_txtminus; }
    QWidget* cmdOK() const { return m_cmdOK; }
    QWidget* mdsuchesave() const { return m_mdsuchesave; }
    QWidget* cmdCancel() const { return m_cmdCancel; }

private:
    void Form_Load();
    void cmdOK_Click();
    void mdsuchesave_Click();
    void cmdCancel_Click();

    QList<CategoryEntry> m_kategorien;
    // The lines of the file, and for each list entry the line it restores.
    QStringList m_colSuche;
    QList<int> m_entryLine;

    QComboBox* m_cmbsuche;
    QComboBox* m_cmbsuchoption;
    QComboBox* m_cmbKat;
    QLineEdit* m_txtpricelo;
    QLineEdit* m_txtpricehi;
    QCheckBox* m_chkbeendet;
    QCheckBox* m_chkArtikelBez;
    QCheckBox* m_chkNeu;
    QCheckBox* m_chkSofort;
    QCheckBox* m_chknurAuktion;
    QCheckBox* m_chkPayPal;
    QPlainTextEdit* m_txtminus;
    QWidget* m_cmdOK;
    QWidget* m_mdsuchesave;
    QWidget* m_cmdCancel;
};

} // namespace velmora::watcher::ui
