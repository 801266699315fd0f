#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QPlainTextEdit;

namespace velmora::postelo::ui {

// "Eigene Vorlagen erstellen": edits the current template file with its placeholders.
class frmchange : public QDialog
{
    Q_OBJECT
public:
    // The save dialog: folder, file name and filter index in; chosen name and
    // filter index out, none when cancelled.
    struct Choice
    {
        QString path;
        int filterIndex = 1;
    };
    using SaveChooser = std::function<std::optional<Choice>(const QString& folder, const QString& name,
                                                            int filterIndex, QWidget* parent)>;
    static void setSaveChooser(SaveChooser chooser);

    explicit frmchange(QWidget* parent = nullptr, std::function<void()> afterSave = {});

    void Zuvaro1_Click();
    void cmdsave_Click();
    void cmdcancel_Click();
    // Writes the editor's text into the current template file.
    bool savefile();

    QPlainTextEdit* rtf1() const { return m_rtf1; }
    QComboBox* Combo1() const { return m_combo; }

private:
    QPlainTextEdit* m_rtf1;
    QComboBox* m_combo;
    std::function<void()> m_afterSave;
};

} // namespace velmora::postelo::ui
