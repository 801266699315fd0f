#pragma once

#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace velmora::launcher {

// The bar's image list: the sidebar's tool pictures (coloured under the tool's
// code, grey under the code + "none"), the notice icons and the tray icon.
class BarPictures
{
public:
    BarPictures();
    // The picture under a key, or none.
    QPixmap pGetPicture(const QString& sFileName) const;
    bool has(const QString& key) const { return m_sizes.contains(key); }
    // The logo panel's picture.
    static QPixmap logo();
    // One of the bar's other pictures ("cmdhide", "cmdmessage", "cmdclose",
    // "head") at a size; none when there is no such picture.
    static QPixmap picture(const QString& name, QSize size);

private:
    // Each picture is drawn when it is first asked for: the start shows few of them.
    QHash<QString, QSize> m_sizes;
    mutable QHash<QString, QPixmap> m_pictures;
};

} // namespace velmora::launcher
