#pragma once

#include <QString>

// The reversible scrambler the mail manager stores its account password with:
// each character's Windows-1252 code XOR the key's code at the same position
// (the key repeats), as two uppercase hex digits. Unlike the settings-file
// scrambling it carries no checksum.
//
// The key is a setting: value `CryptKey` of the registry key
// "SOFTWARE\QUOR GMBH\Scrambling" (local machine); when it is missing or empty
// the built-in key below is used. Writer and reader must see the same value.
namespace velmora::settingsfile {

// The built-in 17-character key.
QString defaultCryptKey();
// The key in force: the registry value, else the built-in key.
QString cryptKey();

// mode true scrambles Inp, false restores it (an odd last digit is ignored;
// hex digits in either case). Any failure (a pair that is not hex, an empty
// key with a non-empty Inp) gives 21 times "x".
QString Crypt(const QString& Inp, const QString& Key, bool mode);

} // namespace velmora::settingsfile
