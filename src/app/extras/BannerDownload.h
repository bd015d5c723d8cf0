#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace lorvan::app {

// One banner file fetched in the background: one try, the maker's user agent, a time limit and a
// size limit. Only a complete answer that is an animation this program can play replaces the file
// (written beside it and renamed), so a broken download never spoils a good banner.
class BannerDownload : public QObject {
    Q_OBJECT
public:
    BannerDownload(QNetworkAccessManager *network, const QUrl &url, const QString &target, QObject *parent = nullptr);

    static QByteArray userAgent() { return QByteArrayLiteral("Mozilla/4.0 (compatible; Clever Internet Suite 6.0)"); }
    static constexpr qint64 kMaxBytes = 2 * 1024 * 1024;
    static constexpr int kTimeoutMs = 20000;

    void start();
    QString target() const { return m_target; }

    // A playable animation: what is checked before a download may replace the file.
    static bool isPlayableAnimation(const QByteArray &data);

signals:
    // ok: the target now holds the new banner.
    void finished(bool ok);

private:
    void readSome();
    void replyFinished();
    void end(bool ok);

    QNetworkAccessManager *m_network;
    QUrl m_url;
    QString m_target;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_data;
    bool m_tooLarge = false;
    bool m_ended = false;
};

} // namespace lorvan::app
