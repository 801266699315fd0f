#pragma once

#include "mail-manager/core/Composer.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace velmora::postelo {
class ctlSMTPRelay;
}
namespace velmora::widgets {
class BusyFocus;
}

namespace velmora::postelo::ui {

// "Mailvorlagen": one mail, or one grouped mail, from a template; sent over
// SMTP or handed to the desktop's mail program.
class frmMail : public QDialog
{
    Q_OBJECT
public:
    // How the hand-over address reaches the mail program; tests record it.
    static void setMailtoOpener(std::function<bool(const QString& address)> opener);
    // The own-template open dialog; none when cancelled.
    static void setOpenChooser(std::function<std::optional<QString>(QWidget*)> chooser);

    frmMail(const MailFields& fields, QWidget* parent = nullptr, std::function<void()> refreshList = {});
    ~frmMail() override;

    void Combo1_Click(int index);
    void cmdload_Click();
    void cmdchange_Click();
    void ladenachspeichern();
    // Sends or hands over; true when the mail went out.
    bool Zuvaro1_Click();

    QComboBox* Combo1() const { return m_combo; }
    QPlainTextEdit* rtf1() const { return m_rtf1; }
    QLineEdit* txtmail() const { return m_txtmail; }
    QLineEdit* txtsubject() const { return m_txtsubject; }
    QLineEdit* txtCc() const { return m_txtCc; }
    QLineEdit* txtBcc() const { return m_txtBcc; }
    QComboBox* cmbStatus() const { return m_cmbStatus; }
    QWidget* sendButton() const { return m_send; }
    ctlSMTPRelay& relay() { return *m_relay; }
    const std::optional<GroupTexts>& group() const { return m_group; }

private:
    bool makemail(const QString& body);
    void showOwnTemplate();

    MailFields m_f;
    std::optional<GroupTexts> m_group;
    QList<GroupEntry> m_sales;
    std::function<void()> m_refresh;
    ctlSMTPRelay* m_relay;
    QComboBox* m_combo;
    QPlainTextEdit* m_rtf1;
    QLineEdit* m_txtmail;
    QLineEdit* m_txtsubject;
    QLineEdit* m_txtCc;
    QLineEdit* m_txtBcc;
    QComboBox* m_cmbStatus;
    QWidget* m_send;
    widgets::BusyFocus* m_busyFocus;
};

} // namespace velmora::postelo::ui
