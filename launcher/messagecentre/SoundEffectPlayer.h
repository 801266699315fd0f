#pragma once

#include "launcher/messagecentre/NoticePoster.h"

#include <memory>

class QObject;

namespace velmora::launcher {

// Plays the notice sound without waiting; a missing file, no audio device or a
// sound module that cannot be loaded simply stays silent.
class SoundEffectPlayer : public NoticeSound
{
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;
    void play(const QString& path) override;
    // The player the sound module made; null before the first sound.
    QObject* effect() const { return m_effect.get(); }

private:
    std::unique_ptr<QObject> m_effect;
    bool m_tried = false;
};

} // namespace velmora::launcher
