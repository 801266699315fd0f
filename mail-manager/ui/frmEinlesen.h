#pragma once

#include "mail-manager/core/Einlesen.h"

#include <QDialog>
#include <QHash>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace velmora::postelo::ui {

// "Auktionsemail einlesen": reads a notification mail from the clipboard,
// shows party and sale for correction and stores them.
class frmEinlesen : public QDialog
{
    Q_OBJECT
public:
    explicit frmEinlesen(QWidget* parent = nullptr);

    void cmdEinlesen_Click();
    void cmdLoeschen_Click();
    void cmdUebernehmen_Click();
    void cmdAbbrechen_Click();

    QLineEdit* box(const QString& name) const { return m_boxes.value(name); }
    QWidget* cmdUebernehmen() const { return m_uebernehmen; }
    QGroupBox* fraKunde() const { return m_fraKunde; }
    QPlainTextEdit* txtEmail() const { return m_txtEmail; }
    Einlesen& reader() { return m_reader; }

private:
    void showReader();

    Einlesen m_reader;
    QPlainTextEdit* m_txtEmail;
    QGroupBox* m_fraKunde;
    QHash<QString, QLineEdit*> m_boxes;
    QWidget* m_uebernehmen;
    bool m_showing = false;
};

} // namespace velmora::postelo::ui
