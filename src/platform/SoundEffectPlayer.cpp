#include "platform/SoundEffectPlayer.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>

namespace lorvan::platform {

SoundEffectPlayer::SoundEffectPlayer() = default;
SoundEffectPlayer::~SoundEffectPlayer() = default;

void SoundEffectPlayer::play(const QString &wavFile)
{
    // Made on first use: the audio system is not touched by a program that never plays.
    if (!m_effect)
        m_effect = new QSoundEffect(QCoreApplication::instance());
    m_effect->stop();
    const QUrl source = QUrl::fromLocalFile(wavFile);
    if (m_effect->source() != source)
        m_effect->setSource(source);
    // A sound still loading starts as soon as it is loaded.
    m_effect->play();
}

} // namespace lorvan::platform
