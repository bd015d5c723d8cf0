#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;

namespace lorvan::app {

class BannerPlayer;

// Fetches both banners of the main window from the maker's web server and fills the players:
// each with its new file, or with the shipped banner in IniFile/ whenever the download did not
// bring a playable one. Nothing is ever reported to the user.
class BannerLoader : public QObject {
    Q_OBJECT
public:
    BannerLoader(BannerPlayer *first, BannerPlayer *second, QObject *parent = nullptr);

    // Paths on the web server, the files in the program folder and the shipped fallback.
    static QString remotePath(int index)
    {
        return index == 0 ? QStringLiteral("/images/areklam.gif") : QStringLiteral("/images/areklam1.gif");
    }
    static QString fileName(int index)
    {
        return index == 0 ? QStringLiteral("areklam.gif") : QStringLiteral("areklam1.gif");
    }
    static QString fallbackFile();

    // Starts both downloads; each player is filled when its own ends.
    void start();

signals:
    // Both players were filled (or left empty); for tests and for whoever waits.
    void done();

private:
    void downloadEnded(int index, bool ok, const QString &target);

    QNetworkAccessManager *m_network;
    QPointer<BannerPlayer> m_players[2];
    int m_pending = 0;
};

} // namespace lorvan::app
