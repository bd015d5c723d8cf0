/*
 * A QLabel of fixed banner size that plays a QMovie it parents. play checks the file first and
 * only then swaps out the old movie through clearBanner.
 */
#include "app/extras/BannerPlayer.h"

#include <QImageReader>
#include <QMovie>

namespace lorvan::app {

BannerPlayer::BannerPlayer(QWidget *parent) : QLabel(parent)
{
    setFixedSize(areaSize());
    setAlignment(Qt::AlignCenter);
}

bool BannerPlayer::play(const QString &file)
{
    QImageReader probe(file);
    const QSize frame = probe.size();
    if (!probe.canRead() || !frame.isValid() || frame.isEmpty())
        return false;
    auto *movie = new QMovie(file, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    // Scaled keeping its aspect ratio: a 940 × 100 frame becomes 470 × 50.
    movie->setScaledSize(frame.scaled(areaSize(), Qt::KeepAspectRatio));
    movie->setCacheMode(QMovie::CacheAll);
    // Banners loop for ever, whatever loop count the file carries.
    connect(movie, &QMovie::finished, movie, &QMovie::start);
    // Cleared only after the new movie is valid, so a failure keeps the old banner.
    clearBanner();
    m_movie = movie;
    m_file = file;
    setMovie(movie);
    movie->start();
    return true;
}

void BannerPlayer::clearBanner()
{
    if (m_movie) {
        QMovie *old = m_movie;
        m_movie = nullptr;
        // The label lets go of the movie before it is deleted later.
        setMovie(nullptr);
        clear();
        old->deleteLater();
    }
    m_file.clear();
}

} // namespace lorvan::app
