#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

namespace lorvan::mail {

// Hands one finished message to an SMTP server through libcurl: no authentication, STARTTLS when
// the server offers it, time limits on connecting and on every reply, never a second attempt.
// Blocking; run it off the window's thread (MailSendTask does).
class SmtpSender {
public:
    struct Server {
        QString host;
        int port = 25;
        int connectTimeoutSeconds = 10;
        // How long any one reply (the greeting included) may take.
        int replyTimeoutSeconds = 15;
        // The whole exchange, a last guard against a server that trickles.
        int totalTimeoutSeconds = 120;
    };

    enum class Stage {
        Connect, // no connection, or the server never got as far as taking a sender
        Transfer // the server refused or lost the message after the envelope began
    };

    struct Outcome {
        bool sent = false;
        Stage failedAt = Stage::Connect;
        QString error; // Turkish text with the server's or libcurl's own words
    };

    // cancel, when set by another thread, ends the exchange at the next chance.
    static Outcome send(const Server &server, const QString &from, const QString &to, const QByteArray &message,
                        const std::atomic_bool *cancel = nullptr);
};

} // namespace lorvan::mail
