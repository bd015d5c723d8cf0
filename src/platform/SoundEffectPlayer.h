#pragma once

#include "platform/SoundPlayer.h"

#include <QPointer>

#include <QSoundEffect>

namespace lorvan::platform {

// Qt Multimedia's sound effect: the file is loaded and played on the audio system's side.
class SoundEffectPlayer : public SoundPlayer {
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;

    void play(const QString &wavFile) override;

private:
    // Owned by the application and gone with it: the audio system is shut down before static objects.
    QPointer<QSoundEffect> m_effect;
};

} // namespace lorvan::platform
