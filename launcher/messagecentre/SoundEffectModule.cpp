// The notice sound's player, loaded with the first notice that sounds so that
// the bar starts without the sound back end.
#include <QSoundEffect>

extern "C" Q_DECL_EXPORT QObject* velmoraCreateSoundEffect(QObject* parent)
{
    return new QSoundEffect(parent);
}
