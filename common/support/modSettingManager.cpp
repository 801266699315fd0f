#include "modSettingManager.h"

namespace velmora::support {

namespace {

QString keyPath(const QString& AppName, const QString& Section)
{
    const QString root = QStringLiteral("SOFTWARE\\QUOR GMBH\\");
    if (AppName.isEmpty())
        return root + Section;
    return root + AppName + QLatin1Char('\\') + Section;
}

// The text a value is stored and named by; none for values without one.
std::optional<QString> textForm(const QVariant& v)
{
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (!v.canConvert<QString>())
        return std::nullopt;
    return v.toString();
}

} // namespace

QString StripTerminator(const QString& strString)
{
    const qsizetype zero = strString.indexOf(QChar(0));
    return zero < 0 ? strString : strString.left(zero);
}

std::optional<QString> GetString(registry::Hive hKey, const QString& strpath,
                                 const QString& strValue)
{
    const std::optional<QVariant> v = registry::read(hKey, strpath, strValue);
    if (!v || v->typeId() != QMetaType::QString)
        return std::nullopt;
    return StripTerminator(v->toString());
}

bool savestring(registry::Hive hKey, const QString& strpath, const QString& strValue,
                const QString& strdata)
{
    return registry::write(hKey, strpath, strValue, strdata);
}

QVariant GetSet(const QString& AppName, const QString& Section, const QVariant& Key,
                const QVariant& Default)
{
    const std::optional<QString> name = textForm(Key);
    if (!name)
        return QVariant();
    const std::optional<QString> value =
        GetString(registry::Hive::LocalMachine, keyPath(AppName, Section), *name);
    if (!value || value->isEmpty())
        return Default;
    return *value;
}

bool SaveSet(const QString& AppName, const QString& Section, const QVariant& Key,
             const QVariant& Value)
{
    const std::optional<QString> name = textForm(Key);
    const std::optional<QString> data = textForm(Value);
    if (!name || !data)
        return false;
    return savestring(registry::Hive::LocalMachine, keyPath(AppName, Section), *name, *data);
}

} // namespace velmora::support
