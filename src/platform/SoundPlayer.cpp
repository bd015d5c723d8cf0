/*
 * Returns the installed player, else a Qt Multimedia one built on first use; install only stores
 * the unowned pointer.
 */
#include "platform/SoundPlayer.h"

#include "platform/SoundEffectPlayer.h"

namespace lorvan::platform {

namespace {
SoundPlayer *g_installed = nullptr;
}

SoundPlayer &SoundPlayer::current()
{
    static SoundEffectPlayer system;
    return g_installed ? *g_installed : system;
}

void SoundPlayer::install(SoundPlayer *player) { g_installed = player; }

} // namespace lorvan::platform
