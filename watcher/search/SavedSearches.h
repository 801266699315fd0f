#pragma once

#include <QString>
#include <QStringList>

// The saved searches: bin/Suche.txt, one line per search, newest first, in
// the Windows code page with CR LF line ends.
namespace velmora::watcher {

// The file, however its name is spelled on disk.
QString sucheFile();

// Its lines in file order, empty ones included; none when there is no file.
QStringList Read_suche();

// Makes `coltext` the file's content. The new content replaces the old one
// only once it is written whole; a failed write keeps the old file and is
// errors::Error 75. Characters the code page cannot hold are written as "?".
void Suche_ProtokolFunction(const QStringList& coltext);

// The most searches the file keeps.
constexpr int kMaxSavedSearches = 10;

} // namespace velmora::watcher
