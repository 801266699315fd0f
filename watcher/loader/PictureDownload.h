#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Pictures of auctions, downloaded into the picture folder.
namespace velmora::watcher {

// The file name of an item's picture: the item number, a dot and the
// extension of the address (the text behind the last dot of its last path
// part, empty when there is none). Empty when that name could leave the
// folder or is no plain file name.
QString pictureFileName(const QString& strURL, const QString& Artikelnummer);

// The body of a successful answer for the address; nothing for a failed or
// refused download. Waits for the answer without taking user input; redirects
// are followed unless they go from https to http, the proxy is the suite's.
std::optional<QByteArray> fetchPicture(const QString& strURL);

// Downloads the picture and writes it whole into `folder`: the file's path,
// or strURL unchanged when fewer than two bytes arrived, the download failed
// or no safe file name can be made.
QString downloadPicture(const QString& strURL, const QString& Artikelnummer, const QString& folder);

// How long a picture download may take; 60 s unless a test shortens it.
void setPictureTimeoutMs(int ms);

} // namespace velmora::watcher
