#pragma once

#include "registry/Registry.h"

#include <QDialog>
#include <QIcon>

#include <functional>

class QLabel;

namespace velmora::widgets {

// The About window: program icon, title and version, product picture, the
// publisher's address and three buttons. Opened modally by each program's menu.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    // `icon` is the program's main-window icon and `title` its title; empty
    // ones are taken from the application.
    explicit frmAbout(QWidget* parent = nullptr, const QIcon& icon = QIcon(),
                      const QString& title = QString());

    // Starts the system information program, or says that there is none.
    void StartSysInfo();
    // Reads the text value `SubKeyRef` of `KeyName`; false (and an empty
    // `KeyVal`) when it cannot be read.
    bool GetKeyValue(registry::Hive KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                     QString& KeyVal);
    // Opens `sLink` in the browser; "http://" is put in front unless it starts
    // with "http://" or "mailto:".
    void subLink(QString& sLink);

    // The address block as the window shows it, lines separated by CR.
    static QString addressBlock();

    // How the window's own messages are shown (a modal box by default).
    using MessagePresenter =
        std::function<void(QWidget* parent, const QString& text, const QString& title)>;
    static void setMessagePresenter(MessagePresenter presenter);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load(const QIcon& icon, const QString& title);
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void cmdInfo_Click();
    void lblAdress_Click();
    void Picture1_Click();
    void showMessage(const QString& text);

    QString m_title;
    QLabel* m_picIcon;
    QLabel* m_lblTitle;
    QLabel* m_lblVersion;
    QLabel* m_picture1;
    QLabel* m_label1;
    QLabel* m_lblAdress;
    QWidget* m_cmdInfo;
    QWidget* m_cmdOK;
    QWidget* m_cmdSysInfo;
};

} // namespace velmora::widgets
