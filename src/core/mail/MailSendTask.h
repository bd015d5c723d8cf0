#pragma once

#include "core/mail/SmtpSender.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;

namespace lorvan::mail {

// One send on a worker thread, so that the window keeps painting and answering while the server
// takes its time. finished() comes on the thread that owns the task. Destroying the task while it
// runs ends the exchange and waits for the worker (about a second at most).
class MailSendTask : public QObject {
    Q_OBJECT
public:
    explicit MailSendTask(QObject *parent = nullptr);
    ~MailSendTask() override;

    // false when a send is still running: one press never starts a second one.
    bool start(const SmtpSender::Server &server, const QString &from, const QString &to, const QByteArray &message);
    bool isRunning() const { return m_running; }

signals:
    void finished(const lorvan::mail::SmtpSender::Outcome &outcome);

private:
    void done(const SmtpSender::Outcome &outcome);

    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_cancel{false};
    bool m_running = false;
};

} // namespace lorvan::mail
