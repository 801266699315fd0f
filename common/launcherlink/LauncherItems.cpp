/*
 * Keeps the fixed table of item names and start texts and looks names up in it. The lookup walks
 * the same list, so a new entry is found without further changes.
 */
#include "common/launcherlink/LauncherItems.h"

namespace velmora::link {

QList<std::pair<QString, QString>> launcherItems()
{
    const QString text1 = QStringLiteral("Text1");
    return {{QStringLiteral("TextServer"), text1},
            {QStringLiteral("txtQR"), QStringLiteral("txtQR")},
            {QStringLiteral("txtQB"), QStringLiteral("txtQB")},
            {QStringLiteral("txtQH"), text1},
            {QStringLiteral("txtQN"), text1},
            {QStringLiteral("txtQT"), text1},
            {QStringLiteral("txtQP"), text1},
            {QStringLiteral("txtQS"), text1},
            {QStringLiteral("txtQL"), text1}};
}

std::optional<QString> startTextOf(const QString& item)
{
    // The first match wins; "TXTqr" finds txtQR and returns its text.
    for (const auto& [name, text] : launcherItems())
        if (name.compare(item, Qt::CaseInsensitive) == 0)
            return text;
    return std::nullopt;
}

} // namespace velmora::link
