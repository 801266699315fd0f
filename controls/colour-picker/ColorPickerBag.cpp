/*
 * Loads and saves the field's properties as a map of names and values. Reading goes through small
 * helpers that find a key and turn its value into the member's type, with a fallback; writing
 * leaves out what equals the default. The defaults used in both directions have to agree, because
 * an omitted value returns as the fallback of the reader.
 */
#include "controls/colour-picker/ColorPicker.h"

#include <optional>

namespace velmora::tintaro {

namespace {

// QVariantMap compares keys with regard to case, so its own search would miss other spellings and
// the map is walked instead. If two keys differ only in case, the first in map order wins: "VALUE"
// before "Value".
std::optional<QVariant> lookUp(const QVariantMap& bag, const QString& key)
{
    for (auto it = bag.cbegin(); it != bag.cend(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

// Colours are kept as signed 32-bit numbers, so a system colour reference
// reads back negative.
OleColor readColor(const QVariantMap& bag, const QString& key, OleColor fallback)
{
    const auto v = lookUp(bag, key);
    // Stays false for a missing key, so that case and a value that is no number both end in the
    // fallback.
    bool ok = false;
    const qlonglong n = v ? v->toLongLong(&ok) : 0;
    return ok ? static_cast<OleColor>(static_cast<quint64>(n) & 0xFFFFFFFFu) : fallback;
}

// Numbers beyond 32 bits are cut to their low half and read as signed: 4294967295 gives -1.
int readInt(const QVariantMap& bag, const QString& key, int fallback)
{
    const auto v = lookUp(bag, key);
    bool ok = false;
    const qlonglong n = v ? v->toLongLong(&ok) : 0;
    return ok ? static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(n) & 0xFFFFFFFFu))
              : fallback;
}

// The fallback serves a missing key only. A value that is there is converted by Qt's rules, under
// which the texts "0" and "false" and an empty text give false.
bool readBool(const QVariantMap& bag, const QString& key, bool fallback)
{
    const auto v = lookUp(bag, key);
    return v ? v->toBool() : fallback;
}

// A stored empty text stays empty and is not replaced by the fallback.
QString readText(const QVariantMap& bag, const QString& key, const QString& fallback)
{
    const auto v = lookUp(bag, key);
    return v ? v->toString() : fallback;
}

// The reverse of readColor: white is stored as 16777215, 0x8000000C as -2147483636.
QVariant storedColor(OleColor c)
{
    return QVariant(static_cast<qint32>(c));
}

constexpr OleColor kWhite = 0xFFFFFF;
constexpr OleColor kWorkspace = 0x8000000C;

} // namespace

// Writes the members directly instead of through the setters, so loading sends no propertyChanged
// and draws the face once, at the end.
void ColorPicker::ReadProperties(const QVariantMap& bag)
{
    m_defaultColor = readColor(bag, QStringLiteral("DefaultColor"), kWhite);
    // The current colour is stored under "Value", not under its property name.
    m_color = readColor(bag, QStringLiteral("Value"), kWhite);
    m_appearance = readInt(bag, QStringLiteral("Appearance"), ThreeD);
    m_backColor = readColor(bag, QStringLiteral("BackColor"), kWorkspace);
    m_showDefault = readBool(bag, QStringLiteral("ShowDefault"), true);
    m_showCustomColors = readBool(bag, QStringLiteral("ShowCustomColors"), true);
    m_showMoreColors = readBool(bag, QStringLiteral("ShowMoreColors"), true);
    m_defaultCaption = readText(bag, QStringLiteral("DefaultCaption"), QStringLiteral("Default"));
    m_moreColorsCaption =
        readText(bag, QStringLiteral("MoreColorsCaption"), QStringLiteral("Mehr Farben..."));
    m_showSysColorButton = readBool(bag, QStringLiteral("ShowSysColorButton"), true);
    m_showToolTips = readBool(bag, QStringLiteral("ShowToolTips"), true);
    DrawFace();
}

QVariantMap ColorPicker::WriteProperties() const
{
    QVariantMap bag;
    // The caller decides what counts as default, since the test differs by type.
    const auto put = [&bag](const char* key, const QVariant& value, bool isDefault) {
        if (!isDefault)
            bag.insert(QString::fromLatin1(key), value);
    };
    put("DefaultColor", storedColor(m_defaultColor), m_defaultColor == kWhite);
    put("Value", storedColor(m_color), m_color == kWhite);
    put("Appearance", m_appearance, m_appearance == ThreeD);
    put("BackColor", storedColor(m_backColor), m_backColor == kWorkspace);
    // These flags default to true, so the flag is its own default test and just a false one is
    // written.
    put("ShowDefault", m_showDefault, m_showDefault);
    put("ShowCustomColors", m_showCustomColors, m_showCustomColors);
    put("ShowMoreColors", m_showMoreColors, m_showMoreColors);
    // Compared exactly, so a caption that differs only in case is stored.
    put("DefaultCaption", m_defaultCaption, m_defaultCaption == QLatin1String("Default"));
    put("MoreColorsCaption", m_moreColorsCaption,
        m_moreColorsCaption == QLatin1String("Mehr Farben..."));
    put("ShowSysColorButton", m_showSysColorButton, m_showSysColorButton);
    put("ShowToolTips", m_showToolTips, m_showToolTips);
    return bag;
}

} // namespace velmora::tintaro
