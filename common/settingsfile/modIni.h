#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Settings files in the INI layout, optionally with every section name, key
// name and value stored scrambled: the text's character codes (Windows-1252)
// XOR a key, as uppercase hex pairs, then the decimal sum of the plain codes
// and the count of that sum's digits. A stored value whose sum does not match
// reads as "". Section and key names match without regard to case.
//
// The scrambling key is a setting: value `IniKey` of the registry key
// "SOFTWARE\QUOR GMBH\Scrambling" (local machine); when it is missing or empty
// the built-in key below is used. Every program that reads or writes a
// scrambled file must see the same value.
//
// Values are read whole; a stored value is not cut at 254 characters.
namespace velmora::settingsfile {

// The built-in 41-character key.
QString defaultIniKey();
// The key in force: the registry value, else the built-in key.
QString iniKey();

// How a program turns text into numbers. The checksum is read with toDouble
// and its digit count with toLong; funIni_GetLong uses toLong. Both give 0
// for a text that is no number.
struct NumberReaders
{
    std::function<double(const QString&)> toDouble;
    std::function<qint32(const QString&)> toLong;
};
// The suite's German number reading (the programs' common funCDbl/funCLng).
NumberReaders germanReaders();

enum class OnError {
    // A failure leaves the operation: it goes to the caller as an exception.
    Pass,
    // Each operation reports its failure through the error reporter; when the
    // user goes on or leaves, the operation gives "", 0, false or no list.
    Report
};

struct IniOptions
{
    NumberReaders readers = germanReaders();
    OnError errors = OnError::Pass;
    QString key = iniKey(); // read when the options are made
};

// Thrown (as velmora::errors::Error) for a stored value that cannot be taken
// apart under scrambling: 5 when it is shorter than its digit count says, 13
// for a pair that is not two hex digits.
class modIni
{
public:
    explicit modIni(IniOptions options = {});

    // Names of all sections in file order, as stored; none (not an empty list)
    // when the file is missing or has no section. bCrypted is not used.
    std::optional<QStringList> funIni_GetAllSections(const QString& sIniDatei,
                                                     bool bCrypted = true) const;
    // The section's lines as key "=" value, in file order, never unscrambled;
    // none when the section is missing or has no line. bCrypted is not used.
    std::optional<QStringList> funIni_GetAllKeys(const QString& sIniDatei, const QString& sSection,
                                                 bool bCrypted = true) const;

    // The value, or sDefault when the file, section or key is missing.
    QString funIni_GetString(const QString& sIniDatei, const QString& sSection, const QString& sKey,
                             const QString& sDefault = QString(), bool bCrypted = true) const;
    qint32 funIni_GetLong(const QString& sIniDatei, const QString& sSection, const QString& sKey,
                          qint32 lDefault = 0, bool bCrypted = true) const;

    // True when the write was done; file and section are created as needed.
    bool funIni_SetString(const QString& sIniDatei, const QString& sSection, const QString& sKey,
                          const QString& sText, bool bCrypted = true) const;
    bool funIni_SetLong(const QString& sIniDatei, const QString& sSection, const QString& sKey,
                        qint32 lWert, bool bCrypted = true) const;
    bool funIni_DelKey(const QString& sIniDatei, const QString& sSection, const QString& sKey,
                       bool bCrypted = true) const;

    QString funIni_Krypt(const QString& sText) const;
    // "" when the checksum does not match; throws as said above.
    QString funIni_Dekrypt(const QString& sKrypt) const;

    const IniOptions& options() const { return m_options; }

private:
    template <class Result, class Body> Result run(Result fallback, Body body) const;

    IniOptions m_options;
};

// The cipher core: bMode true gives the hex pairs of sInput, false the plain
// text of the pairs in sInput (an odd last digit is ignored). Adds every plain
// character's code to lSum. Throws 13 for a pair that is not hex.
QString funKrypt(const QString& sInput, const QString& sKey, bool bMode, qint64& lSum);

// A character's code in Windows-1252 (63, "?", where the code page has none)
// and back.
int ansiCode(QChar c);

} // namespace velmora::settingsfile
