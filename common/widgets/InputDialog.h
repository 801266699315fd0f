#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;
class QLineEdit;

namespace velmora::widgets {

// The suite's small input dialog: a bold prompt, a centred bold field and two
// styled buttons (the second "Abbrechen", which rejects), fixed size, centred
// on its owner. The tools' item-number and seller dialogs are built on it.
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
                const QRect& promptPlace, const QString& okText, const QIcon& icon,
                QWidget* parent);

private:
    QLabel* m_label;
    QLineEdit* m_txtAuktion;
    QWidget* m_cmdOK;
    QWidget* m_cancel;
};

} // namespace velmora::widgets
