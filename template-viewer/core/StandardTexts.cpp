/*
 * Edits the standard texts of the "#" sections and remembers which text is chosen for each. load
 * fills the placeholder list and goes through choosePlaceholder to chooseText, which later changes
 * of choice also use. Position 0 of the text list is the entry for not replacing, so the section's
 * own texts count from 1, as subGetTexte expects. New, deleted and saved texts reach the file at
 * once, whereas the choices stay in memory until ok writes them.
 */
#include "template-viewer/core/StandardTexts.h"

#include "template-viewer/core/GlintavoGlobal.h"
#include "template-viewer/core/Placeholders.h"

#include "common/errors/ErrorReporter.h"

namespace velmora::glintavo {

StandardTexts::StandardTexts(const settingsfile::modIni& ini, QString iniFile)
    : m_ini(ini), m_file(std::move(iniFile))
{
}

QString StandardTexts::notReplaced()
{
    return QStringLiteral("<nicht ersetzen>");
}

void StandardTexts::load()
{
    m_placeholders.clear();
    m_selections.clear();
    const QStringList sections = m_ini.funIni_GetAllSections(m_file, false).value_or(QStringList());
    for (const QString& s : sections) {
        if (!s.startsWith(QLatin1Char('#')))
            continue;
        m_placeholders.append(s);
        // Runs parallel to m_placeholders, one entry per section. The number is taken over
        // unchecked; choosePlaceholder tests its range.
        m_selections.append(m_ini.funIni_GetLong(m_file, s, selectionKey(), 0, false));
    }
    // With no "#" section both indexes stay at -1, and that makes the choosing, adding and
    // deleting methods return without touching the file.
    m_placeholder = -1;
    m_texts.clear();
    m_text = -1;
    m_value.clear();
    if (!m_placeholders.isEmpty())
        choosePlaceholder(0);
}

void StandardTexts::choosePlaceholder(int index)
{
    VELMORA_PROC("frmTexte", "Private Sub cboPlatzhalter_Click()");
    if (index < 0 || index >= m_placeholders.size())
        return;
    m_placeholder = index;
    m_texts = {notReplaced()};
    const QStringList lines =
        m_ini.funIni_GetAllKeys(m_file, section(), false).value_or(QStringList());
    for (const QString& line : lines) {
        // A line without "=" gives index -1, for which left returns the whole line as the name.
        const QString name = line.left(line.indexOf(QLatin1Char('=')));
        if (name != selectionKey())
            m_texts.append(name);
    }
    // A stored choice outside the list shows no text chosen.
    const qint32 chosen = m_selections[index];
    // With two texts the list has three entries: a stored 2 picks the second text, a stored 3
    // falls back to 0. chooseText then records that 0, so ok writes it in place of the 3.
    chooseText(chosen >= 0 && chosen < m_texts.size() ? int(chosen) : 0);
}

void StandardTexts::chooseText(int position)
{
    VELMORA_PROC("frmTexte", "Private Sub cboText_Click()");
    if (m_placeholder < 0 || position < 0 || position >= m_texts.size())
        return;
    m_text = position;
    m_selections[m_placeholder] = position;
    m_value = position == 0
                  ? QString()
                  : m_ini.funIni_GetString(m_file, section(), m_texts[position], QString(), false);
}

// The list searched for duplicates includes the entry at position 0, so its label is refused as a
// name too. An added text starts empty and becomes the chosen one.
StandardTexts::NewResult StandardTexts::newText(const QString& name)
{
    // The file matches names without regard to case: a name that differs only
    // in case would empty the existing text, so it counts as present too.
    if (!name.isEmpty() && m_texts.contains(name, Qt::CaseInsensitive))
        return NewResult::Duplicate;
    if (name.isEmpty() || m_placeholder < 0)
        return NewResult::Nothing;
    // A name the file cannot hold as a key ("=" or a line break) is not listed.
    if (!m_ini.funIni_SetString(m_file, section(), name, QString(), false))
        return NewResult::Nothing;
    m_texts.append(name);
    chooseText(int(m_texts.size()) - 1);
    return NewResult::Added;
}

void StandardTexts::deleteText()
{
    // Covers both -1, nothing chosen, and 0, the entry that stands for no text and has no key in
    // the file.
    if (m_placeholder < 0 || m_text <= 0)
        return;
    m_ini.funIni_DelKey(m_file, section(), m_texts[m_text], false);
    m_texts.removeAt(m_text);
    // After the removal the old position would point at the following text, so the choice goes
    // back to 0.
    chooseText(0);
}

QString StandardTexts::saveText(const QString& typed)
{
    QString text = typed;
    // A value takes one line in the settings file, so each CR LF pair is turned into an HTML
    // break. The caller gets the converted text back even when no text is chosen and nothing is
    // stored.
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    if (m_placeholder >= 0 && m_text > 0) {
        m_ini.funIni_SetString(m_file, section(), m_texts[m_text], text, false);
        m_value = text;
    }
    return text;
}

void StandardTexts::ok(const QString& typed, bool vorschau, bool speichern)
{
    if (m_text > 0) {
        // As the save button does: through its procedure.
        VELMORA_PROC("frmTexte", "Private Sub cmdSave_Click()");
        saveText(typed);
    }
    // Writes the choice of every placeholder, including those not visited since load. subGetTexte
    // reads these positions back from the file.
    for (qsizetype i = 0; i < m_placeholders.size(); ++i)
        m_ini.funIni_SetLong(m_file, m_placeholders[i], selectionKey(), m_selections[i], false);
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    m_ini.funIni_SetString(m_file, QStringLiteral("Ersetzen"), QStringLiteral("Vorschau"),
                           flag(vorschau), false);
    // The shared switch is set along with the file, since readStartSettings reads the stored value
    // only at the start.
    global().gbVorschauErsetzen = vorschau;
    m_ini.funIni_SetString(m_file, QStringLiteral("Ersetzen"), QStringLiteral("Speichern"),
                           flag(speichern), false);
    global().gbSpeichernErsetzen = speichern;
}

} // namespace velmora::glintavo
