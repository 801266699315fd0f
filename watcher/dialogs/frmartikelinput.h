#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace velmora::watcher {
class frmquellin;
}

namespace velmora::watcher::ui {

// The small input dialog both share: a prompt, a centred field and two buttons.
class InputDialog : public QDialog
{
    Q_OBJECT
public:
    QLabel* Label1() const { return m_label; }
    QLineEdit* txtAuktion() const { return m_txtAuktion; }
    QWidget* cmdOK() const { return m_cmdOK; }
    QWidget* Zuvaro1() const { return m_cancel; }

protected:
    InputDialog(const char* name, const QString& caption, const QString& prompt,
                const QRect& promptPlace, const QString& okText, QWidget* parent);
    // The online test; false after its message.
    static bool online();
    static void critical(const QString& text);

private:
    QLabel* m_label;
    QLineEdit* m_txtAuktion;
    QWidget* m_cmdOK;
    QWidget* m_cancel;
};

// "Auktions- / Artikelnummer": adds one auction to the watch list by its item
// number, which the loading driver then reads in.
class frmartikelinput : public InputDialog
{
    Q_OBJECT
public:
    explicit frmartikelinput(frmquellin& loader, QWidget* parent = nullptr);

    // The same checks and hand-over for a number given by the caller, as it stands.
    void einlesen(const QString& Artikelnummer);

private:
    // False when a check refused the number (its message shown).
    bool readIn(const QString& N);
    void cmdOK_Click();

    frmquellin& m_loader;
};

// Whether a text is an item number: digits only.
bool isItemNumber(const QString& text);

} // namespace velmora::watcher::ui
