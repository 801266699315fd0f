#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// A widget that draws text itself says where through an invokable
// `QVariantList paintedTexts() const`: each text with the room its paint code
// gives it (in the widget's coordinates), the font and the drawing flags, so
// that a check can see whether the text stands whole in any desktop font.
// A text drawn in a row or cell of the widget names that too: a room that
// reaches past its row lets a text through that runs into the next one.
// A widget that scrolls reports the texts it holds out of sight as well,
// marked so: their fit is not judged, but a widget whose every text lies out
// of sight shows nothing of what it holds.
namespace velmora::widgets {

struct PaintedText
{
    QString text;
    QRect room;
    QFont font;
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    // The row or cell the room must stay inside; null when it has none.
    QRect row{};
    // False for a text scrolled wholly or partly out of the widget's sight.
    bool inSight = true;
};

inline QVariantMap toVariant(const PaintedText& t)
{
    return {{QStringLiteral("text"), t.text},
            {QStringLiteral("room"), t.room},
            {QStringLiteral("font"), t.font},
            {QStringLiteral("flags"), t.flags},
            {QStringLiteral("row"), t.row},
            {QStringLiteral("inSight"), t.inSight}};
}

inline QVariantList toVariantList(const QList<PaintedText>& texts)
{
    QVariantList out;
    for (const PaintedText& t : texts)
        out.append(toVariant(t));
    return out;
}

} // namespace velmora::widgets
