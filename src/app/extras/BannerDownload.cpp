/*
 * Downloads one banner with QNetworkAccessManager, collecting the body in memory as it arrives and
 * aborting once it passes the size limit. When the reply finishes, the data must be within the
 * limit, error-free, a 200 answer and decodable as an animation; only then does QSaveFile write it
 * to the target. Every path ends in at most one finished signal.
 */
#include "app/extras/BannerDownload.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace lorvan::app {

BannerDownload::BannerDownload(QNetworkAccessManager *network, const QUrl &url, const QString &target, QObject *parent)
    : QObject(parent), m_network(network), m_url(url), m_target(target)
{ }

void BannerDownload::start()
{
    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // The request always goes to the network, allows at most three redirects and has a 20 s
    // transfer timeout.
    request.setTransferTimeout(kTimeoutMs);
    request.setMaximumRedirectsAllowed(3);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::readyRead, this, &BannerDownload::readSome);
    connect(m_reply, &QNetworkReply::finished, this, &BannerDownload::replyFinished);
}

void BannerDownload::readSome()
{
    if (!m_reply || m_tooLarge)
        return;
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length over the limit stops the download before any byte is buffered.
    if (announced.isValid() && announced.toLongLong() > kMaxBytes)
        m_tooLarge = true;
    else
        m_data += m_reply->read(kMaxBytes + 1 - m_data.size());
    if (m_data.size() > kMaxBytes)
        m_tooLarge = true;
    if (m_tooLarge)
        m_reply->abort(); // finished() follows with OperationCanceledError
}

bool BannerDownload::isPlayableAnimation(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead() || !reader.supportsAnimation())
        return false;
    // Beyond the format check, the first frame must actually decode.
    const QImage first = reader.read();
    return !first.isNull();
}

void BannerDownload::replyFinished()
{
    if (!m_reply)
        return;
    // A last read drains bytes that arrived together with finished.
    readSome();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool complete = !m_tooLarge && m_reply->error() == QNetworkReply::NoError && status == 200;
    m_reply->deleteLater();
    if (!complete || !isPlayableAnimation(m_data)) {
        end(false);
        return;
    }
    QSaveFile file(m_target);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(m_data) == m_data.size() && file.commit();
    end(written);
}

void BannerDownload::end(bool ok)
{
    // Keeps finished from being emitted twice.
    if (m_ended)
        return;
    m_ended = true;
    // The buffer is dropped either way; only the file keeps the banner.
    m_data.clear();
    emit finished(ok);
}

} // namespace lorvan::app
