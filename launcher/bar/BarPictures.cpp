#include "launcher/bar/BarPictures.h"

#include "launcher/bar/BarLogic.h"

#include <QFont>
#include <QPainter>

namespace velmora::launcher {

namespace {

// A rounded tile with the key's letters: enough to tell the tools apart.
QPixmap tile(const QString& letters, const QColor& face, int size = 32)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(face.darker(140));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 6, 6);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(size * 3 / 8);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letters);
    return pixmap;
}

} // namespace

BarPictures::BarPictures()
{
    const QColor colours[] = {QColor(0x1F, 0x4E, 0x79), QColor(0x2E, 0x7D, 0x32),
                              QColor(0xC6, 0x28, 0x28), QColor(0x6A, 0x1B, 0x9A),
                              QColor(0xEF, 0x6C, 0x00), QColor(0x00, 0x83, 0x8F)};
    int n = 0;
    for (const ToolRow& row : toolRows()) {
        const QString code = QString::fromLatin1(row.code);
        m_pictures.insert(code, tile(code, colours[n++ % 6]));
        m_pictures.insert(code + QStringLiteral("none"), tile(code, QColor(0xB0, 0xB0, 0xB0)));
    }
    m_pictures.insert(QStringLiteral("none"), tile(QStringLiteral("?"), QColor(0xB0, 0xB0, 0xB0)));
    const std::pair<const char*, const char*> settings[] = {
        {"OP", "Op"}, {"IU", "Up"}, {"About", "i"}, {"HLP", "?"}, {"Forum", "Fo"}, {"Web", "W"}};
    for (const auto& [key, letters] : settings)
        m_pictures.insert(QString::fromLatin1(key),
                          tile(QString::fromLatin1(letters), QColor(0x45, 0x5A, 0x64)));
    const std::pair<const char*, QColor> notices[] = {
        {"QRmessage", QColor(0x2E, 0x7D, 0x32)}, {"QMmessage", QColor(0xC6, 0x28, 0x28)},
        {"QKmessage", QColor(0x00, 0x83, 0x8F)}, {"QTmessage", QColor(0xEF, 0x6C, 0x00)},
        {"ERmessage", QColor(0xB7, 0x1C, 0x1C)}, {"TMmessage", QColor(0x1F, 0x4E, 0x79)}};
    for (const auto& [key, colour] : notices)
        m_pictures.insert(QString::fromLatin1(key),
                          tile(QString::fromLatin1(key).left(2), colour, 16));
    m_pictures.insert(QStringLiteral("systray"),
                      tile(QStringLiteral("V"), QColor(0x1F, 0x4E, 0x79)));
}

QPixmap BarPictures::pGetPicture(const QString& sFileName) const
{
    return m_pictures.value(sFileName);
}

QPixmap BarPictures::logo()
{
    QPixmap pixmap(80, 70);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x4E, 0x79));
    p.drawEllipse(QRectF(18, 6, 44, 44));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(28);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(18, 6, 44, 44), Qt::AlignCenter, QStringLiteral("V"));
    font.setPixelSize(11);
    p.setFont(font);
    p.setPen(QColor(0x1F, 0x4E, 0x79));
    p.drawText(QRect(0, 52, 80, 16), Qt::AlignCenter, QStringLiteral("Velmora"));
    return pixmap;
}

} // namespace velmora::launcher
