#pragma once

#include <QString>
#include <QStringList>

// Postelo's mail templates: the standard ones bin/<letter><n>.dat listed in
// bin/Vorlagen.ini, and the user's own ".datV" files.
namespace velmora::postelo {

// "x" one sale to the buyer, "y" one sale to the seller, "w"/"z" the same grouped.
QString templateLetter(bool verkauf, bool bgruppiert);

// The template file last loaded or saved; empty at start.
QString& sVorlagenDatei();

// Standard template Index of the kind; "" when its file is missing (the
// current file then stays). Lines end with CR LF.
QString Read_Protokoll_Version(const QString& Index, bool verkauf, bool bgruppiert);
// The current template file's text; "" when there is none.
QString readRTF();
// Writes the text into the current template file, asking first when it
// exists; false when nothing was written.
bool WriteRTF(const QString& Text_String);

// The text up to its first "." in the file name (not in a folder), then ext.
QString setExtension(const QString& text, const QString& ext);

// The editor's save: filter 2 ("Vorlagen *.datV") keeps a name ending in
// ".datV" and gives others that extension; any other filter gives ".dat".
QString savedTemplatePath(const QString& chosen, int filterIndex);
// The filter the save dialog starts with: 2 when the current file is a ".datV".
int initialTemplateFilter(const QString& current);

// The 17 placeholders the editor offers, in its order.
const QStringList& placeholderNames();

// The names and subjects of the kind's standard templates from bin/Vorlagen.ini.
struct TemplateList
{
    QStringList names;
    QStringList subjects;
};
TemplateList readTemplateList(bool verkauf, bool bgruppiert);

// Template files are single-byte text: Windows-1252, UTF-8 accepted on reading.
QString readTemplateFile(const QString& path, bool* exists = nullptr);

} // namespace velmora::postelo
