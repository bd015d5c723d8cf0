/*
 * Starts two BannerDownload objects that share one network manager, counting them in m_pending.
 * Each download's finished signal feeds downloadEnded, which fills that player and emits done once
 * the count returns to zero. Players are held by QPointer, so a player destroyed in the meantime
 * is skipped.
 */
#include "app/extras/BannerLoader.h"

#include "app/extras/BannerDownload.h"
#include "app/extras/BannerPlayer.h"
#include "core/settings/InternetSettings.h"
#include "core/settings/ProgramFolder.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QUrl>

namespace lorvan::app {

BannerLoader::BannerLoader(BannerPlayer *first, BannerPlayer *second, QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_players{first, second}
{ }

QString BannerLoader::fallbackFile() { return settings::ProgramFolder::iniFile(QStringLiteral("reklam.gif")); }

void BannerLoader::start()
{
    // A second start while downloads are running is ignored.
    if (m_pending > 0)
        return;
    const auto settings = settings::InternetSettings::read(settings::InternetSettings::defaultPath());
    QUrl server(settings.bannerServer);
    // The trailing slash is dropped so there is no double slash: a server path "/site/" gives
    // "/site/images/areklam.gif".
    const QString base = server.path().endsWith(u'/') ? server.path().chopped(1) : server.path();
    m_pending = 2;
    for (int i = 0; i < 2; ++i) {
        QUrl url = server;
        url.setPath(base + remotePath(i));
        const QString target = QDir(settings::ProgramFolder::path()).filePath(fileName(i));
        auto *download = new BannerDownload(m_network, url, target, this);
        connect(download, &BannerDownload::finished, this, [this, i, download](bool ok) {
            downloadEnded(i, ok, download->target());
            download->deleteLater();
        });
        download->start();
    }
}

void BannerLoader::downloadEnded(int index, bool ok, const QString &target)
{
    BannerPlayer *player = m_players[index].data();
    // Fallback order: the new file, then the shipped fallback, then an empty area.
    if (player && !(ok && player->play(target))) {
        if (!player->play(fallbackFile()))
            player->clearBanner();
    }
    // Counted even when the player is gone, so done still fires after both downloads.
    if (--m_pending == 0)
        emit done();
}

} // namespace lorvan::app
