#pragma once

#include "common/settingsfile/modIni.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the standard texts window holds and does, on the own settings file
// (always plain). The window's handlers register for the steps they call; the
// choices of a list entry are procedures of their own.
namespace velmora::glintavo {

class StandardTexts
{
public:
    StandardTexts(const settingsfile::modIni& ini, QString iniFile);

    static QString notReplaced(); // "<nicht ersetzen>"

    // Reads the placeholder sections and their choices; chooses the first.
    void load();

    const QStringList& placeholders() const { return m_placeholders; }
    const QList<qint32>& selections() const { return m_selections; }
    int currentPlaceholder() const { return m_placeholder; }
    const QStringList& textList() const { return m_texts; }
    int currentText() const { return m_text; }
    // The chosen text as stored, and whether it may be edited.
    const QString& text() const { return m_value; }
    bool textEnabled() const { return m_text > 0; }

    void choosePlaceholder(int index);
    void chooseText(int position);

    enum class NewResult { Added, Duplicate, Nothing };
    NewResult newText(const QString& name);
    // Removes the chosen text (the caller has asked) and chooses "<nicht ersetzen>".
    void deleteText();
    // Line breaks become "<br>"; gives the text as written.
    QString saveText(const QString& typed);
    // Saves the chosen text, writes every choice and both switches.
    void ok(const QString& typed, bool vorschau, bool speichern);

private:
    QString section() const { return m_placeholders.value(m_placeholder); }

    const settingsfile::modIni& m_ini;
    QString m_file;
    QStringList m_placeholders;
    QList<qint32> m_selections;
    int m_placeholder = -1;
    QStringList m_texts;
    int m_text = -1;
    QString m_value;
};

} // namespace velmora::glintavo
