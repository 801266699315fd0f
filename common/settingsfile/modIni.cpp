/*
 * Reads and writes INI entries, either plain or with section, key and value scrambled. A scrambled
 * text is the hex output of funKrypt, then the sum of the plain character codes in decimal, then
 * the number of digits in that sum. Lookups scramble the wanted names and search for the result,
 * which works because equal text and equal key give equal output. Each public operation runs its
 * body through run(), which either passes failures on or reports them and gives a fallback. Writer
 * and reader therefore have to use the same key.
 */
#include "common/settingsfile/modIni.h"

#include "common/basic/Conversions.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"
#include "platform/profile/IniFile.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"

#include <QHash>

namespace velmora::settingsfile {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    // The mark for "no hex digit"; funKrypt turns it into error 13.
    return -1;
}

} // namespace

QString defaultIniKey()
{
    return QStringLiteral("PtYgj-mU?h%Bel31iEl:2h<pC?h>?YgCf;rL1s.p>");
}

// The modIni constructor does not call this: an empty key in its options becomes the built-in one.
// A caller who wants the registry value has to put it into the options.
QString iniKey()
{
    const auto v =
        registry::read(registry::Hive::LocalMachine,
                       QStringLiteral("SOFTWARE\\QUOR GMBH\\Scrambling"), QStringLiteral("IniKey"));
    const QString text = v ? v->toString() : QString();
    return text.isEmpty() ? defaultIniKey() : text;
}

NumberReaders germanReaders()
{
    return {[](const QString& t) { return basic::CDblOrZero(t); },
            [](const QString& t) { return support::funCLng(t); }};
}

int ansiCode(QChar c)
{
    return support::ansiCode(c);
}

// XOR undoes itself, so one loop serves both directions. "A" (hex 41) with key "B" (hex 42) gives
// "03", and "03" with the same key gives "A" again. lSum collects the plain codes either way, 65
// here, which makes the two totals comparable. It is added to and not reset, so callers start it
// at 0.
QString funKrypt(const QString& sInput, const QString& sKey, bool bMode, qint64& lSum)
{
    QString out;
    // With no key, input too short for a single step still gives an empty result: no character
    // when scrambling, fewer than two digits when restoring. Anything longer is error 5, and the
    // `% sKey.size()` below is never reached with zero.
    if (sKey.isEmpty()) {
        if (sInput.size() < (bMode ? 1 : 2))
            return out;
        throw errors::Error(5,
                            QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    }
    // Scrambling takes one character per step, restoring takes a pair: five digits make two steps.
    const qsizetype steps = bMode ? sInput.size() : sInput.size() / 2;
    out.reserve(bMode ? steps * 2 : steps);
    qsizetype k = 0;
    for (qsizetype i = 0; i < steps; ++i) {
        const int key = ansiCode(sKey[k]);
        k = (k + 1) % sKey.size();
        if (bMode) {
            const int c = ansiCode(sInput[i]);
            lSum += c;
            const int x = c ^ key;
            // Both codes must lie within 0 to 255; a larger x would index past the sixteen digits.
            out += QLatin1Char("0123456789ABCDEF"[x >> 4]);
            out += QLatin1Char("0123456789ABCDEF"[x & 15]);
        } else {
            const int hi = hexDigit(sInput[2 * i]);
            const int lo = hexDigit(sInput[2 * i + 1]);
            // The text restored so far is lost with the exception, but lSum keeps what was already
            // added.
            if (hi < 0 || lo < 0)
                throw errors::Error(13, QStringLiteral("Typen unverträglich"));
            const int c = ((hi << 4) | lo) ^ key;
            lSum += c;
            out += support::ansiChar(c);
        }
    }
    return out;
}

modIni::modIni(IniOptions options) : m_options(std::move(options))
{
    if (m_options.key.isEmpty())
        m_options.key = defaultIniKey();
    // Each reader is filled in on its own, so a caller may supply just one and get the German
    // version of the other.
    if (!m_options.readers.toDouble || !m_options.readers.toLong) {
        const NumberReaders german = germanReaders();
        if (!m_options.readers.toDouble)
            m_options.readers.toDouble = german.toDouble;
        if (!m_options.readers.toLong)
            m_options.readers.toLong = german.toLong;
    }
}

// Passing its failures on, an operation has no handler of its own: its caller
// reports the failure, at the caller's line.
#define VELMORA_INI_PROC(declaration)                                                              \
    static constexpr errors::Procedure ownProc_{"modIni", declaration};                            \
    static constexpr errors::Procedure passingProc_{"modIni", declaration, false};                 \
    errors::ProcedureScope velmoraProc_(                                                           \
        m_options.errors == OnError::Pass ? passingProc_ : ownProc_, __LINE__)

// In Report mode the failure goes to the reporter and the operation gives its
// fallback unless the user asks to run it again.
template <class Result, class Body> Result modIni::run(Result fallback, Body body) const
{
    if (m_options.errors == OnError::Pass)
        return body();
    Result result = fallback;
    // `result` is assigned only when the body finishes, so a failure leaves the fallback in place.
    // The body may run more than once and must therefore bear repeating.
    errors::guard([&] { result = body(); });
    return result;
}

// With key "B", "A" becomes "03" + "65" + "2" = "03652". An empty text becomes "01": sum 0, one
// digit long. So even an empty value is stored as something.
QString modIni::funIni_Krypt(const QString& sText) const
{
    qint64 sum = 0;
    QString out = funKrypt(sText, m_options.key, true, sum);
    const QString digits = QString::number(sum);
    return out + digits + QString::number(digits.size());
}

// Works from the end. In "03652" the last digit says the sum has 2 digits, "65" is the sum and
// "03" the text. A sum that does not match gives an empty string and no error, so callers cannot
// tell it from a stored empty value.
QString modIni::funIni_Dekrypt(const QString& sKrypt) const
{
    const qsizetype m = sKrypt.size();
    const qint32 d = m > 0 ? m_options.readers.toLong(sKrypt.right(1)) : 0;
    // The text must hold at least the sum's digits and the count digit; otherwise the mid and left
    // below would work with positions before its start.
    if (m < 1 || d < 0 || m < qsizetype(d) + 1)
        throw errors::Error(5,
                            QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    const QString checksum = sKrypt.mid(m - 1 - d, d);
    qint64 sum = 0;
    const QString plain = funKrypt(sKrypt.left(m - d - 1), m_options.key, false, sum);
    // Whole numbers up to 2^53 are exact as doubles, so comparing for equality is sound for such
    // sums.
    return m_options.readers.toDouble(checksum) == double(sum) ? plain : QString();
}

std::optional<QStringList> modIni::funIni_GetAllSections(const QString& sIniDatei,
                                                         bool bCrypted) const
{
    VELMORA_INI_PROC("Public Function funIni_GetAllSections(ByVal sIniDatei As String, "
                     "Optional ByVal bCrypted As Boolean = True) As Collection");
    // The flag changes nothing: names are handed on as sectionNames gives them, with no restoring
    // step here.
    Q_UNUSED(bCrypted);
    return run(std::optional<QStringList>(), [&]() -> std::optional<QStringList> {
        const QStringList names = profile::sectionNames(sIniDatei);
        // No sections and a reported failure both end as nullopt, so the caller sees no
        // difference.
        if (names.isEmpty())
            return std::nullopt;
        return names;
    });
}

std::optional<QStringList> modIni::funIni_GetAllKeys(const QString& sIniDatei,
                                                     const QString& sSection, bool bCrypted) const
{
    VELMORA_INI_PROC("Public Function funIni_GetAllKeys(ByVal sIniDatei As String, "
                     "ByVal sSection As String, Optional ByVal bCrypted As Boolean = True) "
                     "As Collection");
    Q_UNUSED(bCrypted);
    return run(std::optional<QStringList>(), [&]() -> std::optional<QStringList> {
        // Lines as written: a definition file's "#" lines and repeated keys count too.
        const QStringList lines = IniFile::load(sIniDatei).sectionLines(sSection);
        if (lines.isEmpty())
            return std::nullopt;
        return lines;
    });
}

QString modIni::funIni_GetString(const QString& sIniDatei, const QString& sSection,
                                 const QString& sKey, const QString& sDefault, bool bCrypted) const
{
    VELMORA_INI_PROC("Public Function funIni_GetString(ByVal sIniDatei As String, "
                     "ByVal sSection As String, ByVal sKey As String, Optional ByVal "
                     "sDefault As String = \"\", Optional ByVal bCrypted As Boolean = True) "
                     "As String");
    // sDefault stands in for a missing entry only; a reported failure gives an empty string.
    return run(QString(), [&] {
        if (!bCrypted)
            return IniFile::load(sIniDatei).value(sSection, sKey).value_or(sDefault);
        // The default is scrambled too, because whatever comes out of the lookup goes through
        // funIni_Dekrypt.
        const QString stored = IniFile::load(sIniDatei)
                                   .value(funIni_Krypt(sSection), funIni_Krypt(sKey))
                                   .value_or(funIni_Krypt(sDefault));
        return funIni_Dekrypt(stored);
    });
}

qint32 modIni::funIni_GetLong(const QString& sIniDatei, const QString& sSection,
                              const QString& sKey, qint32 lDefault, bool bCrypted) const
{
    VELMORA_INI_PROC("Public Function funIni_GetLong(ByVal sIniDatei As String, "
                     "ByVal sSection As String, ByVal sKey As String, Optional ByVal "
                     "lDefault As Long = 0, Optional ByVal bCrypted As Boolean = True) "
                     "As Long");
    return run(qint32(0), [&] {
        // The default travels as decimal text and is read back by toLong. In Report mode
        // funIni_GetString handles its own failure first, so toLong then gets an empty string, and
        // the 0 above covers failures of the conversion itself.
        return m_options.readers.toLong(
            funIni_GetString(sIniDatei, sSection, sKey, QString::number(lDefault), bCrypted));
    });
}

bool modIni::funIni_SetString(const QString& sIniDatei, const QString& sSection,
                              const QString& sKey, const QString& sText, bool bCrypted) const
{
    VELMORA_INI_PROC("Public Function funIni_SetString(ByVal sIniDatei As String, "
                     "ByVal sSection As String, ByVal sKey As String, ByVal sText As String, "
                     "Optional ByVal bCrypted As Boolean = True) As Boolean");
    return run(false, [&] {
        if (!bCrypted)
            return profile::setString(sIniDatei, sSection, sKey, sText);
        // All three parts use the options' key. After a change of key the old entries are no
        // longer found under their names.
        return profile::setString(sIniDatei, funIni_Krypt(sSection), funIni_Krypt(sKey),
                                  funIni_Krypt(sText));
    });
}

bool modIni::funIni_SetLong(const QString& sIniDatei, const QString& sSection, const QString& sKey,
                            qint32 lWert, bool bCrypted) const
{
    VELMORA_INI_PROC("Public Function funIni_SetLong(ByVal sIniDatei As String, "
                     "ByVal sSection As String, ByVal sKey As String, ByVal lWert As Long, "
                     "Optional ByVal bCrypted As Boolean = True) As Boolean");
    return run(false, [&] {
        // Stored as plain decimal digits, the form funIni_GetLong reads. A failure reported inside
        // funIni_SetString already arrives here as false.
        return funIni_SetString(sIniDatei, sSection, sKey, QString::number(lWert), bCrypted);
    });
}

bool modIni::funIni_DelKey(const QString& sIniDatei, const QString& sSection, const QString& sKey,
                           bool bCrypted) const
{
    VELMORA_INI_PROC("Public Function funIni_DelKey(ByVal sIniDatei As String, "
                     "ByVal sSection As String, ByVal sKey As String, "
                     "Optional ByVal bCrypted As Boolean = True) As Boolean");
    return run(false, [&] {
        if (!bCrypted)
            return profile::deleteKey(sIniDatei, sSection, sKey);
        // The names must be scrambled just as when they were written, or the entry would not be
        // found.
        return profile::deleteKey(sIniDatei, funIni_Krypt(sSection), funIni_Krypt(sKey));
    });
}

} // namespace velmora::settingsfile
