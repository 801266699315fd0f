#pragma once

#include <QString>
#include <QStringList>

namespace velmora::quellin {
class clsEbay;
}

// What the downloads of the program share, and the seam their dialogs show
// themselves through.
namespace velmora::rating {

// The rating lines of the running download in the order received, and the
// count the marketplace reported last (-1 while none arrived in this check).
struct DownloadShared
{
    QStringList colZeilen;
    long lOnlineAnzahl = -1;
};
DownloadShared& downloads();

// The dialog of a download: its texts, progress bar and the questions it asks.
class LadeView
{
public:
    virtual ~LadeView() = default;
    virtual void setStatus(const QString& text) = 0;  // Label1
    virtual void setCounter(const QString& text) = 0; // Label2
    virtual void setProgressMax(int max) = 0;
    virtual int progressMax() const = 0;
    virtual void setProgressValue(int value) = 0;
    // A question with Yes and No, no icon; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    virtual void critical(const QString& text) = 0;
    // Ends the dialog's modal loop; the download is over.
    virtual void closeDialog() = 0;
};

// The message of a failed request.
QString connectionFailureText(int number, const QString& description);
// The message of a count page that holds no count.
QString countMissingText();
// The message of a member the marketplace does not know.
QString memberNotFoundText();
// "Lade Daten aus dem Internet (page von pages)".
QString pageStatusText(long page, long pages);

// One rating line split into its six fields (the seventh part, empty, dropped).
// Throws errors::Error 9 for a line of fewer than six fields.
QStringList splitLine(const QString& line);

// Makes the access object of a download; tests and the program use the real one.
quellin::clsEbay* newAccessObject();

} // namespace velmora::rating
