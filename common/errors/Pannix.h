#pragma once

// The error report window: shows the reported error, lets the user save, mail,
// copy or print the report and answers with one of the four buttons.

#include "common/errors/Report.h"

#include <QDialog>
#include <QList>
#include <QMargins>

#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTimer;

namespace velmora::errors {

class Pannix : public QDialog
{
    Q_OBJECT

public:
    explicit Pannix(QWidget* parent = nullptr);

    // The reporter's operations under the window's names; they need no window.
    static short OnError(const QString& AktModul, const QString& AktProc)
    {
        return errors::OnError(AktModul, AktProc);
    }
    static void CallStack(QString& a) { errors::CallStack(a); }
    static void SetProgInfo(const QString& Text) { errors::SetProgInfo(Text); }
    static QString LPSTRToVBString(const QString& s) { return errors::LPSTRToVBString(s); }
    static void BuildReport(QString& text) { errors::BuildReport(text); }
    static bool AppendReport() { return errors::AppendReport(); }

    // Shows the window modally for the error just reported; returns the answer.
    short ask();
    // Lays the window out by the program's options.
    void ArrangeFrames();

    // The window's message boxes; tests answer them. `yesNo` asks with Yes and No;
    // the result is true for Yes (and for OK).
    using MessageHook = std::function<bool(const QString& text, bool yesNo)>;
    void setMessageHook(MessageHook hook) { m_message = std::move(hook); }

    // The report button actions: 0 print, 1 save, 2 mail, 3 web.
    void cmdProtocol_Click(int Index);
    void cmdContinue_Click(int Index);

    QPushButton* cmdProtocol(int index) const { return m_protocol[index]; }
    QPushButton* cmdContinue(int index) const { return m_continue[index]; }
    QGroupBox* framComment() const { return m_framComment; }
    QGroupBox* framFehler() const { return m_framFehler; }
    QGroupBox* framCallStack() const { return m_framCallStack; }
    QLabel* lblComment() const { return m_lblComment; }
    QLabel* lblErrTitel(int index) const { return m_lblErrTitel[index]; }
    QLabel* lblError(int index) const { return m_lblError[index]; }
    // The red " ! " box beside the titles.
    QLabel* bang() const { return m_bang; }
    // Holds the description; it scrolls what the screen leaves no room for.
    QScrollArea* descriptionArea() const { return m_descriptionArea; }
    short answer() const { return m_answer; }

    // Prints the report line by line as the print button does.
    static void printReport(QPrinter& printer, const QString& report);

    // Escape and the window's close do nothing: only an answer button leaves.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fill();
    int fitDescription(int spare);
    QMargins ownFrame() const;
    bool message(const QString& text, bool yesNo);

    QGroupBox* m_framComment;
    QGroupBox* m_framFehler;
    QGroupBox* m_framProgInfo;
    QGroupBox* m_framProtocol;
    QGroupBox* m_framCallStack;
    QGroupBox* m_framContinue;
    QLabel* m_lblComment;
    QLabel* m_bang;
    QLabel* m_lblErrTitel[4];
    QLabel* m_lblError[4];
    QScrollArea* m_descriptionArea;
    QString m_description;
    QLabel* m_lblProgInfo;
    QListWidget* m_lstCallStack;
    QPushButton* m_protocol[4];
    QPushButton* m_continue[4];
    QTimer* m_refresh;
    unsigned m_shownVersion = 0;
    short m_answer = Leave;
    QMargins m_lastFrame;
    MessageHook m_message;
};

// Makes the report window the reporter's prompt, with the program's options.
void installReportWindow(const Options& options);
// The window once it exists (it is made at the first report), else nullptr.
Pannix* reportWindow();
// Destroys the window with the program's other windows.
void unloadReportWindow();

} // namespace velmora::errors
