#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The places and folder listings of the template tree.
namespace velmora::glintavo {

// The last component of sPath; a trailing separator is dropped first, and an
// empty result gives sPath itself (so a root stays as it is).
QString GetFile(const QString& sPath, const QString& sSep = QStringLiteral("/"));
// lpPath, a separator unless lpPath ends in one, lpFile.
QString FullPath(const QString& lpPath, const QString& lpFile);

// Shell folder identifiers the tree uses.
enum Csidl { CSIDL_DESKTOP = 0, CSIDL_PERSONAL = 5 };
// The folder's path, "" when there is none.
QString GetSpecialFolder(int CSIDL);

// One entry of the folder list.
struct Place
{
    QString key;  // the folder to load
    QString text; // what the list shows
    QString image;
};
// Template folder, desktop, documents, then one entry per mounted volume
// (key its root, text the root with the volume's name in brackets).
QList<Place> places(const QString& sVorlagen);

// A subfolder that the tree leaves out: its path ends in "images", any case.
bool isHiddenFolder(const QString& path);
// A file name the tree shows: "*.htm;*.html", any case.
bool isTemplateName(const QString& name);

struct FolderContent
{
    QStringList subfolders; // full paths, name order
    QStringList files;      // names of templates, name order
};
struct ListFailure
{
    int number = 0;
    QString description;
};
// Lists a folder; false with the failure filled when it cannot be read.
bool listFolder(const QString& path, FolderContent& out, ListFailure& failure);
// The templates of a folder, name order; empty when it cannot be read.
QStringList templateFiles(const QString& path);

// "Beim Zugriff auf das Laufwerk/Verzeichnis ist ein Fehler aufgetreten!" CR
// "Error <n>: <description>"
QString accessMessage(const ListFailure& failure);

} // namespace velmora::glintavo
