/*
 * Draws the bar's pictures from SVG resources. The constructor fixes which keys exist and their
 * sizes, and pGetPicture draws a picture when it is first asked for and keeps it. The logo and
 * free-size pictures bypass that table and are drawn on each call.
 */
#include "launcher/bar/BarPictures.h"

#include "launcher/bar/BarLogic.h"

#include <QPainter>
#include <QSvgRenderer>

namespace velmora::launcher {

namespace {

QPixmap render(const QString& name, QSize size)
{
    QSvgRenderer svg(QStringLiteral(":/bar/") + name + QStringLiteral(".svg"));
    if (!svg.isValid())
        return {};
    QPixmap pixmap(size);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    svg.render(&p);
    return pixmap;
}

} // namespace

BarPictures::BarPictures()
{
    QStringList keys{QStringLiteral("none"),  QStringLiteral("OP"),    QStringLiteral("IU"),
                     QStringLiteral("About"), QStringLiteral("HLP"),   QStringLiteral("Forum"),
                     QStringLiteral("Web"),   QStringLiteral("systray")};
    // Both forms of each code, such as "QR" and "QRnone", come from the tool table, so a new row
    // needs its pictures too.
    for (const ToolRow& row : toolRows()) {
        const QString code = QString::fromLatin1(row.code);
        keys << code << code + QStringLiteral("none");
    }
    for (const QString& key : std::as_const(keys))
        m_sizes.insert(key, QSize(32, 32));
    for (const char* key :
         {"QRmessage", "QMmessage", "QKmessage", "QTmessage", "ERmessage", "TMmessage"})
        m_sizes.insert(QString::fromLatin1(key), QSize(16, 16));
}

QPixmap BarPictures::pGetPicture(const QString& sFileName) const
{
    const auto size = m_sizes.constFind(sFileName);
    // An unknown key gives a null pixmap without looking for a resource.
    if (size == m_sizes.constEnd())
        return {};
    auto drawn = m_pictures.constFind(sFileName);
    if (drawn == m_pictures.constEnd())
        drawn = m_pictures.insert(sFileName, render(sFileName, *size));
    return *drawn;
}

QPixmap BarPictures::logo()
{
    QPixmap pixmap(80, 70);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    QSvgRenderer(QStringLiteral(":/bar/logo.svg")).render(&p);
    return pixmap;
}

QPixmap BarPictures::picture(const QString& name, QSize size)
{
    return render(name, size);
}

} // namespace velmora::launcher
