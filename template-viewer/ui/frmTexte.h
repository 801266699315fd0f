#pragma once

#include "template-viewer/core/StandardTexts.h"

#include <QDialog>
#include <QIcon>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace velmora::widgets {
class chbox;
}

namespace velmora::glintavo::ui {

// "Standardtexte auswählen": the standard texts of every placeholder, the
// chosen one, and the two replacement switches.
class frmTexte : public QDialog
{
    Q_OBJECT

public:
    frmTexte(const QIcon& icon, QWidget* parent = nullptr);

    QComboBox* cboPlatzhalter() const { return m_cboPlatzhalter; }
    QComboBox* cboText() const { return m_cboText; }
    QPlainTextEdit* txtText() const { return m_txtText; }
    QWidget* cmdNeu() const { return m_cmdNeu; }
    QWidget* cmdLoeschen() const { return m_cmdLoeschen; }
    QWidget* cmdSave() const { return m_cmdSave; }
    QWidget* cmdOK() const { return m_cmdOK; }
    QWidget* cmdAbbrechen() const { return m_cmdAbbrechen; }
    widgets::chbox* chkVorschau() const { return m_chkVorschau; }
    widgets::chbox* chkSpeichern() const { return m_chkSpeichern; }
    QLabel* labVorschau() const { return m_labVorschau; }
    QLabel* labSpeichern() const { return m_labSpeichern; }

    void cmdNeu_Click();
    void cmdLoeschen_Click();
    void cmdSave_Click();
    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void showTexts();  // the text list of the current placeholder
    void showChoice(); // the chosen text and what may be edited
    // The text box's text with its line breaks as CR LF.
    QString typed() const;

    StandardTexts m_model;
    bool m_filling = false;
    QComboBox* m_cboPlatzhalter;
    QComboBox* m_cboText;
    QPlainTextEdit* m_txtText;
    QWidget* m_cmdNeu;
    QWidget* m_cmdLoeschen;
    QWidget* m_cmdSave;
    QWidget* m_cmdOK;
    QWidget* m_cmdAbbrechen;
    widgets::chbox* m_chkVorschau;
    widgets::chbox* m_chkSpeichern;
    QLabel* m_labVorschau;
    QLabel* m_labSpeichern;
};

} // namespace velmora::glintavo::ui
