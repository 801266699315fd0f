/*
 * Parses INI text into a list of lines, answers queries by scanning that list, and writes it back
 * from each line's raw text, so untouched lines come out as they went in. Loading decodes the
 * bytes, splits them into rows and classifies each row; editing replaces, inserts or removes whole
 * lines. Lookups find a header with findSection and then walk to sectionEnd, so when a section or
 * key occurs twice the first one counts. Flags for byte-order mark, line ends and encoding travel
 * with the lines and steer text and save.
 */
#include "platform/profile/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace velmora {

namespace {

QString decodeText(const QByteArray& bytes, bool* legacy)
{
    // ConvertInitialBom keeps a leading byte-order mark in the text, where fromText looks for it;
    // by default the decoder would swallow it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    *legacy = false;
    if (!utf8.hasError())
        return text;
    *legacy = true;
    // This codec depends on how Qt was built. Latin-1 is the fallback and accepts any byte.
    QStringDecoder cp1252("windows-1252");
    if (cp1252.isValid())
        return cp1252(bytes);
    return QString::fromLatin1(bytes);
}

// Windows-1252 bytes of `text`, or nothing when a character has no such byte.
std::optional<QByteArray> encodeLegacy(const QString& text)
{
    QStringEncoder cp1252("windows-1252");
    if (!cp1252.isValid())
        return std::nullopt;
    QByteArray bytes = cp1252(text);
    // Decoding again and comparing catches a character that was replaced by a similar one without
    // an error being flagged.
    if (cp1252.hasError() || QStringDecoder("windows-1252")(bytes) != text)
        return std::nullopt;
    return bytes;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Classifies one line without its line end. For example, " Key = \"a b\" " becomes an Entry with
// name Key and value a b, while raw keeps the text untouched. Blank lines, comments and text that
// fits no form stay Other.
IniFile::Line IniFile::parseLine(const QString& raw)
{
    Line line;
    line.raw = raw;
    const QString t = raw.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return line;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        // A header without "]" stays Other and so counts as malformed. Anything after the first
        // "]" is ignored but survives in raw.
        if (close > 0) {
            line.kind = Line::Section;
            line.name = t.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    // Above 0, not 0 or more: a line such as "=x" has no key and stays Other.
    if (eq > 0) {
        line.kind = Line::Entry;
        line.name = t.left(eq).trimmed();
        line.value = t.mid(eq + 1).trimmed();
        // A value in double quotes is stored without them, as the profile functions do.
        if (line.value.size() >= 2 && line.value.startsWith(QLatin1Char('"')) &&
            line.value.endsWith(QLatin1Char('"')))
            line.value = line.value.mid(1, line.value.size() - 2);
    }
    return line;
}

IniFile IniFile::fromText(const QString& text)
{
    IniFile ini;
    // Stops here with no lines at all; splitting an empty string would yield one blank line.
    if (text.isEmpty())
        return ini;
    QString body = text;
    if (body.startsWith(QChar(0xFEFF))) {
        ini.m_bom = true;
        body.remove(0, 1);
    }
    // One CR LF anywhere is enough for lines added later to end that way.
    ini.m_crlf = body.contains(QLatin1String("\r\n"));
    ini.m_endsWithNewline = body.endsWith(QLatin1Char('\n'));
    // The final break is chopped off, or split would add an empty row at the end. "a\nb\n" gives
    // the two rows a and b, and text puts the last break back.
    if (ini.m_endsWithNewline)
        body.chop(1);
    // Each line keeps its own end, so a file of mixed ends stays as it was.
    const QStringList rows = body.split(QLatin1Char('\n'));
    ini.m_lines.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString& row = rows[i];
        const bool last = i + 1 == rows.size();
        // A CR on a last row without a line feed is no line end, so it stays part of the raw text.
        const bool crlf = row.endsWith(QLatin1Char('\r')) && (!last || ini.m_endsWithNewline);
        Line line = parseLine(crlf ? row.chopped(1) : row);
        line.crlf = crlf;
        ini.m_lines.append(line);
    }
    return ini;
}

IniFile IniFile::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return IniFile();
    bool legacy = false;
    IniFile ini = fromText(decodeText(f.readAll(), &legacy));
    ini.m_legacyEncoding = legacy;
    return ini;
}

QString IniFile::text() const
{
    QString out;
    if (m_bom)
        out += QChar(0xFEFF);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].raw;
        // The last line gets its end only if the file had one there.
        if (i + 1 < m_lines.size() || m_endsWithNewline)
            out += m_lines[i].crlf ? QLatin1String("\r\n") : QLatin1String("\n");
    }
    return out;
}

bool IniFile::save(const QString& path) const
{
    // QSaveFile writes a temporary file beside the target, so the folder has to exist before open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A file keeps its line ends and, while every character fits, its legacy
    // encoding, so a change leaves the other lines byte for byte.
    const QString content = text();
    std::optional<QByteArray> bytes;
    if (m_legacyEncoding)
        bytes = encodeLegacy(content);
    // One character outside Windows-1252 turns the whole file to UTF-8. A failed write needs no
    // check here, because commit then returns false and leaves the old file in place.
    f.write(bytes ? *bytes : content.toUtf8());
    return f.commit();
}

// Returns the index of the header line itself, or -1; the section's own lines start one further
// on.
int IniFile::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Line::Section && sameName(m_lines[i].name, section))
            return int(i);
    return -1;
}

// The end is exclusive: the index of the next header, or the number of lines for the last section.
int IniFile::sectionEnd(int headerIndex) const
{
    qsizetype i = headerIndex + 1;
    while (i < m_lines.size() && m_lines[i].kind != Line::Section)
        ++i;
    return int(i);
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const int h = findSection(section);
    if (h < 0)
        return std::nullopt;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Entry && sameName(m_lines[i].name, key))
            return m_lines[i].value;
    return std::nullopt;
}

// A line break would split the entry in two, "]" would end the header early, and "=" would move
// the border between key and value.
bool IniFile::canWrite(const QString& section, const QString& key, const QString& value)
{
    const auto breaks = [](const QString& s) {
        return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    };
    return !breaks(section) && !breaks(key) && !breaks(value) &&
           !section.contains(QLatin1Char(']')) && !key.contains(QLatin1Char('='));
}

IniFile::Line IniFile::newLine(const QString& raw) const
{
    Line line = parseLine(raw);
    line.crlf = m_crlf;
    return line;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!canWrite(section, key, value))
        return false;
    const QString raw = key + QLatin1Char('=') + value;
    int h = findSection(section);
    // Setting k to v in section A of an empty document yields the lines [A] and k=v, both with
    // line ends.
    if (h < 0) {
        // A last line that had no end gets one like the file's other lines.
        if (!m_endsWithNewline && !m_lines.isEmpty())
            m_lines.last().crlf = m_crlf;
        m_endsWithNewline = true;
        m_lines.append(newLine(QLatin1Char('[') + section + QLatin1Char(']')));
        m_lines.append(newLine(raw));
        return true;
    }
    const int end = sectionEnd(h);
    // Starts at the header, so a section without entries gets the new line directly below it.
    int lastEntry = h;
    for (int i = h + 1; i < end; ++i) {
        if (m_lines[i].kind != Line::Entry)
            continue;
        lastEntry = i;
        // Only the first match is replaced; a later duplicate stays, and value would not reach it
        // either.
        if (sameName(m_lines[i].name, key)) {
            // Keep the stored spelling of the key and the line's end.
            const bool crlf = m_lines[i].crlf;
            m_lines[i] = parseLine(m_lines[i].name + QLatin1Char('=') + value);
            m_lines[i].value = value;
            m_lines[i].crlf = crlf;
            return true;
        }
    }
    Line line = newLine(raw);
    line.value = value;
    // Goes right after the last entry, so blank lines and comments before the next header stay
    // behind it. With [A], a=1, a blank line and [B], the new entry lands at index 2.
    m_lines.insert(lastEntry + 1, line);
    // The new line is now the file's last. If the former last line had no end, it needs one now,
    // or text would give it a plain LF even in a CR LF file.
    if (lastEntry + 1 == m_lines.size() - 1) {
        if (!m_endsWithNewline)
            m_lines[lastEntry].crlf = m_crlf;
        m_endsWithNewline = true;
    }
    return true;
}

// Removes the first match only and returns false when there was nothing to remove, which callers
// use to skip the write.
bool IniFile::removeKey(const QString& section, const QString& key)
{
    const int h = findSection(section);
    if (h < 0)
        return false;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::Entry && sameName(m_lines[i].name, key)) {
            m_lines.removeAt(i);
            return true;
        }
    }
    return false;
}

bool IniFile::removeSection(const QString& section)
{
    const int h = findSection(section);
    if (h < 0)
        return false;
    // Takes the header and everything up to the next one, comments and blank lines included. A
    // second section of the same name stays.
    m_lines.remove(h, sectionEnd(h) - h);
    return true;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}

// A name that has several headers is listed once for each of them, in file order.
QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line& l : m_lines)
        if (l.kind == Line::Section)
            names.append(l.name);
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const int h = findSection(section);
    if (h < 0)
        return names;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i)
        if (m_lines[i].kind == Line::Entry)
            names.append(m_lines[i].name);
    return names;
}

QStringList IniFile::sectionLines(const QString& section) const
{
    QStringList lines;
    const int h = findSection(section);
    if (h < 0)
        return lines;
    const int end = sectionEnd(h);
    for (int i = h + 1; i < end; ++i) {
        const QString t = m_lines[i].raw.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        if (m_lines[i].kind != Line::Entry) {
            lines.append(t);
            continue;
        }
        // Cut from the raw text, because the parsed value has lost its quotes: k = "v" is listed
        // as k="v".
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        lines.append(m_lines[i].name + QLatin1Char('=') + t.mid(eq + 1).trimmed());
    }
    return lines;
}

// Blank lines and comments are Other as well, so they are sifted out here. What remains are lines
// such as "[abc", "abc" or "=abc".
int IniFile::malformedLines() const
{
    int n = 0;
    for (const Line& l : m_lines) {
        if (l.kind != Line::Other)
            continue;
        const QString t = l.raw.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#')))
            ++n;
    }
    return n;
}

} // namespace velmora
