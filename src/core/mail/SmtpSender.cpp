/*
 * Sends one message with libcurl's easy interface in a single blocking curl_easy_perform. An
 * Exchange record is shared by three callbacks. It carries the message and read offset for the
 * upload and the cancel flag polled by the progress callback. It also keeps what the verbose trace
 * shows: whether MAIL FROM went out, and the last line the server sent. After the call, these two
 * decide the failure stage and the reply code added to the error text.
 */
#include "core/mail/SmtpSender.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace lorvan::mail {

namespace {

struct Exchange {
    QByteArray message;
    qsizetype offset = 0;
    const std::atomic_bool *cancel = nullptr;
    bool envelopeStarted = false; // "MAIL FROM" went out
    QByteArray lastReply;
};

size_t readMessage(char *buffer, size_t size, size_t count, void *userdata)
{
    auto *x = static_cast<Exchange *>(userdata);
    const size_t room = size * count;
    // offset never passes the message size, so n is the unread remainder capped by libcurl's
    // buffer; returning 0 ends the upload.
    const size_t left = size_t(x->message.size() - x->offset);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, x->message.constData() + x->offset, n);
    x->offset += qsizetype(n);
    return n;
}

int progress(void *userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *x = static_cast<Exchange *>(userdata);
    // A nonzero return makes libcurl abort the transfer, and libcurl calls this repeatedly while
    // the exchange lasts.
    return x->cancel && x->cancel->load() ? 1 : 0;
}

// The protocol lines tell how far the exchange came and what the server last said.
int watch(CURL *, curl_infotype type, char *data, size_t size, void *userdata)
{
    auto *x = static_cast<Exchange *>(userdata);
    const QByteArray line(data, qsizetype(size));
    // HEADER_OUT lines are the commands sent and HEADER_IN lines the server's replies; the
    // callback must return 0.
    if (type == CURLINFO_HEADER_OUT && line.startsWith("MAIL FROM"))
        x->envelopeStarted = true;
    else if (type == CURLINFO_HEADER_IN)
        x->lastReply = line.trimmed();
    return 0;
}

void initialiseOnce()
{
    static std::once_flag once;
    // curl_global_init may not run concurrently with other libcurl calls, so it runs once for the
    // whole process.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An IPv6 literal is bracketed so that its colons are not read as the port separator, e.g. "::1"
// becomes "[::1]".
QString hostForUrl(const QString &host) { return host.contains(u':') ? QStringLiteral("[%1]").arg(host) : host; }

} // namespace

SmtpSender::Outcome SmtpSender::send(const Server &server, const QString &from, const QString &to,
                                     const QByteArray &message, const std::atomic_bool *cancel)
{
    initialiseOnce();
    Outcome outcome;
    CURL *curl = curl_easy_init();
    if (!curl) {
        outcome.error = QStringLiteral("Posta gönderimi başlatılamadı.");
        return outcome;
    }

    Exchange x;
    x.message = message;
    x.cancel = cancel;
    char errorText[CURL_ERROR_SIZE] = {};

    const QByteArray url = QStringLiteral("smtp://%1:%2").arg(hostForUrl(server.host)).arg(server.port).toUtf8();
    const QByteArray mailFrom = '<' + from.toUtf8() + '>';
    // SMTP envelope addresses are written inside angle brackets.
    curl_slist *recipients = curl_slist_append(nullptr, ('<' + to.toUtf8() + '>').constData());

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    // STARTTLS when the server offers it, otherwise the exchange stays plain.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &x);
    // The exact size lets libcurl know where the upload ends.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(server.replyTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(server.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // runs on a worker thread
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &x);
    // The debug callback receives protocol lines only while verbose output is on.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, watch);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &x);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    // The recipient list must stay alive until perform returns, so it is freed only here.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);

    if (code == CURLE_OK) {
        outcome.sent = true;
        return outcome;
    }
    // Failing before MAIL FROM counts as Connect, and failing after it counts as Transfer.
    outcome.failedAt = x.envelopeStarted ? Stage::Transfer : Stage::Connect;
    // libcurl fills errorText with a detailed message when it has one; otherwise the generic text
    // for the code is used.
    const QString detail = errorText[0] ? QString::fromUtf8(errorText) : QString::fromUtf8(curl_easy_strerror(code));
    outcome.error = QStringLiteral("Posta sunucusu iletiyi almadı: %1").arg(detail);
    // Only the reply's code: its text may carry the addresses, which are never shown.
    const QByteArray replyCode = x.lastReply.left(3);
    // For example, a last reply of "550 5.1.1 ..." adds "550"; a line that does not start with
    // three digits adds nothing.
    if (replyCode.size() == 3
        && std::all_of(replyCode.begin(), replyCode.end(), [](char c) { return c >= '0' && c <= '9'; }))
        outcome.error += QStringLiteral("\nSunucunun son yanıt kodu: %1").arg(QString::fromLatin1(replyCode));
    return outcome;
}

} // namespace lorvan::mail
