#pragma once

#include <QString>
#include <QStringList>

#include <compare>

namespace velmora::updater {

// A version as three numbers, compared part by part.
struct Version
{
    qint64 major = 0;
    qint64 minor = 0;
    qint64 revision = 0;
    auto operator<=>(const Version&) const = default;
};

// "2.0.7": the first three parts, each read as a number. Throws UpdaterError 9
// for fewer than three parts.
Version versionOfText(const QString& text);
// The index's nine-digit form (002000008 is 2.0.8), already read as a number.
Version versionOfIndexNumber(qint64 number);
// The leading digits of an index field as a number, 0 without digits; throws
// UpdaterError 6 beyond 32 bits.
qint64 indexNumber(const QString& field);
// How the index's nine-digit field is shown: digits 1-3, 4-6 and 7-9 each read
// as a number, joined by "." ("002000008" shows 2.0.8).
QString indexVersionText(const QString& field);

// The version text of a four-part file version: parts one, two and four joined
// by "." ("2.5.0.1" gives 2.5.1). Throws UpdaterError 9 for fewer than four parts.
QString shortVersion(const QString& fourPartVersion);

} // namespace velmora::updater
