#pragma once

#include "template-viewer/core/Placeholders.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Export of the shown page into the template editor's folder.
namespace velmora::glintavo {

// Text of a page file: UTF-8 when it reads as such, else Windows-1252; the
// encoding is kept for writing it back.
struct PageText
{
    QString text;
    bool utf8 = true;
};
PageText decodePage(const QByteArray& bytes);
QByteArray encodePage(const PageText& page);

// The steps below are cmdSave_Click's, which registers for them.

// Deletes temp.html, writes the shown page's bytes there, replaces the pairs
// in its whole text and writes it back. Gives the replaced bytes; throws
// velmora::errors::Error when the file cannot be written.
QByteArray writeReplacedTemp(const QString& tempFile, const QByteArray& page, const Pairs& pairs);

// Writes the page as <folder>/<name>; throws when it cannot.
void saveInto(const QString& folder, const QString& name, const QByteArray& page);

// One line per template of the folder, name order: its name without the
// extension, then ":|:".
QStringList templateListLines(const QString& folder);
// Writes <folder>/template.txt anew (CR LF line ends); throws when it cannot.
void writeTemplateList(const QString& folder);

} // namespace velmora::glintavo
