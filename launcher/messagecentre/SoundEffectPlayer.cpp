/*
 * Plays a sound file through a QObject that a separately loaded module creates on the first
 * playable call, driven by property and method name alone.
 */
#include "launcher/messagecentre/SoundEffectPlayer.h"

#include "common/support/LateModule.h"

#include <QFileInfo>
#include <QObject>
#include <QUrl>

namespace velmora::launcher {

SoundEffectPlayer::SoundEffectPlayer() = default;
SoundEffectPlayer::~SoundEffectPlayer() = default;

void SoundEffectPlayer::play(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    // Made on first use, through its properties: the program links no audio back end.
    if (!m_effect && !m_tried) {
        // Set before the attempt, so a module that fails to load is not looked up again at later
        // notices.
        m_tried = true;
        using Create = QObject* (*)(QObject*);
        if (auto create = reinterpret_cast<Create>(
                support::lateSymbol(QStringLiteral("VelmoraSoundEffect"), "velmoraCreateSoundEffect")))
            m_effect.reset(create(nullptr));
    }
    if (!m_effect)
        return;
    const QUrl url = QUrl::fromLocalFile(path);
    // An unchanged source is left alone, so repeating the same sound sets nothing anew.
    if (m_effect->property("source").toUrl() != url)
        m_effect->setProperty("source", url);
    QMetaObject::invokeMethod(m_effect.get(), "play");
}

} // namespace velmora::launcher
