#pragma once

#include "launcher/messagecentre/NoticePoster.h"

#include <memory>

class QSoundEffect;

namespace velmora::launcher {

// Plays the notice sound without waiting; a missing file or no audio device
// simply stays silent.
class SoundEffectPlayer : public NoticeSound
{
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;
    void play(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace velmora::launcher
