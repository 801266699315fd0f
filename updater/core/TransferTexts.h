#pragma once

#include <QString>

#include <optional>

// The texts the updater shows for sizes, speeds and times, in the fixed German
// number form.
namespace velmora::updater {

// Seconds as "HH:MM:SS"; hours grow past two digits when they must.
QString funFormatZeit(double seconds);

// "1.234,56 von 2.048,00 KB" for bytes loaded and the total in bytes.
QString progressText(qint64 loaded, qint64 total);

// The speed in KB/s over `seconds` for `loaded` bytes, rounded to two
// decimals; nullopt when no second has passed.
std::optional<double> speedKbPerSecond(qint64 loaded, qint64 seconds);
// "12,34 KB/s".
QString speedText(double kbPerSecond);
// The remaining seconds at that speed, rounded; nullopt for a speed of 0.
std::optional<double> remainingSeconds(qint64 loaded, qint64 total, double kbPerSecond);

// "#,##0 KB" and "0" in the German form.
QString kbText(double kb);
QString countText(qint64 n);

} // namespace velmora::updater
