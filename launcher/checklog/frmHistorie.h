#pragma once

#include <QDialog>

#include <functional>

class QPlainTextEdit;

namespace velmora::launcher {

// The check log viewer, opened modally from the options dialog after init().
class frmHistorie : public QDialog
{
    Q_OBJECT
public:
    explicit frmHistorie(QWidget* parent = nullptr);

    // Fills the text with the log, newest entry first.
    void init();

    // The yes/no question before deleting; true for Yes. Tests answer it.
    using Question = std::function<bool(const QString& text)>;
    void setQuestion(Question question) { m_question = std::move(question); }

    QPlainTextEdit* Text1() const { return m_text; }
    QWidget* cmdDelete() const { return m_delete; }
    QWidget* cmdSchliessen() const { return m_close; }

    void cmdDelete_Click();
    void cmdschliessen_Click();

private:
    void ShowCheckLog();

    QPlainTextEdit* m_text;
    QWidget* m_delete;
    QWidget* m_close;
    Question m_question;
};

} // namespace velmora::launcher
