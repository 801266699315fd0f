/*
 * Stores and reads settings as registry text in two layers: GetSet and SaveSet build the key path
 * and the text forms, then GetString and savestring do the access. A read passes from GetSet
 * through GetString and RegQueryStringValue to the store and comes back cut at the first NUL. What
 * was saved as a number or Boolean therefore returns as text.
 */
#include "common/support/modSettingManager.h"

#include "common/errors/ErrorReporter.h"

namespace velmora::support {

namespace {

// An empty AppName leaves its level out instead of giving a double backslash: section Server
// becomes SOFTWARE\QUOR GMBH\Server.
QString keyPath(const QString& AppName, const QString& Section)
{
    const QString root = QStringLiteral("SOFTWARE\\QUOR GMBH\\");
    if (AppName.isEmpty())
        return root + Section;
    return root + AppName + QLatin1Char('\\') + Section;
}

// The text a value is stored and named by; a value without one is a type mismatch.
QString textForm(const QVariant& v)
{
    if (!v.isValid())
        return QString(); // an empty value reads as the empty text
    // QVariant's own text would be "true" or "false"; the stored words are capitalised. Reading
    // them back with toBool still works, as it compares in lower case.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (!v.canConvert<QString>())
        throw errors::Error(13, QStringLiteral("Typen unverträglich"));
    return v.toString();
}

// The text of a text value; none for a missing value or one of another type.
std::optional<QString> RegQueryStringValue(registry::Hive hKey, const QString& strpath,
                                           const QString& strValueName)
{
    // GetString's handler reports what fails here.
    VELMORA_PROC_NO_HANDLER(
        "modSettingManager",
        "Function RegQueryStringValue(ByVal hKey As Long, ByVal strValueName As String)");
    const std::optional<QVariant> v = registry::read(hKey, strpath, strValueName);
    if (!v || v->typeId() != QMetaType::QString)
        return std::nullopt;
    return StripTerminator(v->toString());
}

} // namespace

QString StripTerminator(const QString& strString)
{
    VELMORA_PROC("modSettingManager",
                 "Function StripTerminator(ByVal strString As String) As String");
    // The text "ab", NUL, "cd" gives "ab"; a NUL in front gives an empty text, which GetSet then
    // treats as missing.
    const qsizetype zero = strString.indexOf(QChar(0));
    return zero < 0 ? strString : strString.left(zero);
}

std::optional<QString> GetString(registry::Hive hKey, const QString& strpath,
                                 const QString& strValue)
{
    VELMORA_PROC("modSettingManager",
                 "Public Function GetString(hKey As Long, strpath As String, strValue As String)");
    return RegQueryStringValue(hKey, strpath, strValue);
}

bool savestring(registry::Hive hKey, const QString& strpath, const QString& strValue,
                const QString& strdata)
{
    VELMORA_PROC("modSettingManager", "Public Sub savestring(hKey As Long, strpath As String, "
                                      "strValue As String, strdata As String)");
    return registry::write(hKey, strpath, strValue, strdata);
}

QVariant GetSet(const QString& AppName, const QString& Section, const QVariant& Key,
                const QVariant& Default)
{
    VELMORA_PROC("modSettingManager",
                 "Public Function GetSet(AppName As String, Section As String, Key As Variant, "
                 "Optional Default As Variant) As Variant");
    const std::optional<QString> value =
        GetString(registry::Hive::LocalMachine, keyPath(AppName, Section), textForm(Key));
    // SaveSet with an invalid QVariant writes an empty text, so it brings the default back. The
    // default keeps its own type, while a stored value is returned as a QString.
    if (!value || value->isEmpty())
        return Default;
    return *value;
}

bool SaveSet(const QString& AppName, const QString& Section, const QVariant& Key,
             const QVariant& Value)
{
    VELMORA_PROC("modSettingManager", "Public Sub SaveSet(AppName As String, Section As String, "
                                      "Key As Variant, Value As Variant)");
    // textForm can throw for Key or Value before savestring is entered, so nothing is written in
    // that case.
    return savestring(registry::Hive::LocalMachine, keyPath(AppName, Section), textForm(Key),
                      textForm(Value));
}

} // namespace velmora::support
