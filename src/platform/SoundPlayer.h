#pragma once

#include <QString>

namespace lorvan::platform {

// Plays a wave file without waiting for it; a new start cuts off the sound before. The program uses
// the installed player; tests install their own to see what was asked for.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    virtual void play(const QString &wavFile) = 0;

    // The installed player; Qt Multimedia's unless a test installed another.
    static SoundPlayer &current();
    // Installs a player (not owned); nullptr goes back to Qt Multimedia's.
    static void install(SoundPlayer *player);
};

} // namespace lorvan::platform
