#pragma once

#include "platform/PlatformExport.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// An INI text held as its lines, so a write keeps comments, malformed lines
// and order exactly as they were. Sections and keys match without regard to case.
class VELMORA_PLATFORM_EXPORT IniFile
{
public:
    IniFile() = default;

    // Reads the file; a missing or unreadable file gives an empty document.
    // Text that is not valid UTF-8 is taken as Windows-1252.
    static IniFile load(const QString& path);
    static IniFile fromText(const QString& text);

    // Writes atomically (all or nothing); creates the folder when missing.
    bool save(const QString& path) const;
    QString text() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    // False, and the document unchanged, for an entry that could not be read
    // back as written (see canWrite).
    bool setValue(const QString& section, const QString& key, const QString& value);
    // No line break anywhere, no "]" in the section name, no "=" in the key.
    static bool canWrite(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);
    bool hasSection(const QString& section) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // Every line of the section in file order, as a section listing gives
    // them: an entry as "key=value" with its value as the file holds it
    // (double quotes kept), any other line ("#" lines, lines without "=")
    // trimmed; blank lines and ";" comments left out.
    QStringList sectionLines(const QString& section) const;

    // Lines that are neither blank, comment, section header nor key=value.
    int malformedLines() const;

private:
    struct Line
    {
        QString raw;
        enum Kind { Other, Section, Entry } kind = Other;
        QString name;      // section name or key, trimmed
        QString value;     // entry value, trimmed
        bool crlf = false; // the line ended in CR LF
    };
    static Line parseLine(const QString& raw);
    Line newLine(const QString& raw) const; // ends as the file's own lines do
    // Index range [begin, end) of the section's lines (header excluded); -1 when absent.
    int findSection(const QString& section) const;
    int sectionEnd(int headerIndex) const;

    QList<Line> m_lines;
    bool m_endsWithNewline = true;
    bool m_bom = false;            // the file starts with a byte-order mark
    bool m_crlf = false;           // new lines end in CR LF (the file had such lines)
    bool m_legacyEncoding = false; // the file was read as Windows-1252
};

} // namespace velmora
