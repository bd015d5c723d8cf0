#pragma once

#include "platform/SoundPlayer.h"

#include <memory>

class QSoundEffect;

namespace lorvan::platform {

// Qt Multimedia's sound effect: the file is loaded and played on the audio system's side.
class SoundEffectPlayer : public SoundPlayer {
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;

    void play(const QString &wavFile) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace lorvan::platform
