#include "core/mail/MailSendTask.h"

#include <QThread>

namespace lorvan::mail {

MailSendTask::MailSendTask(QObject *parent) : QObject(parent) { }

MailSendTask::~MailSendTask()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
    }
}

bool MailSendTask::start(const SmtpSender::Server &server, const QString &from, const QString &to,
                         const QByteArray &message)
{
    if (m_running)
        return false;
    if (m_thread)
        m_thread->wait(); // the previous worker has already reported; let it end
    m_running = true;
    m_cancel = false;
    m_thread.reset(QThread::create([this, server, from, to, message] {
        const SmtpSender::Outcome outcome = SmtpSender::send(server, from, to, message, &m_cancel);
        // Queued to the task's own thread; dropped with the task if it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, outcome] { done(outcome); }, Qt::QueuedConnection);
    }));
    m_thread->start();
    return true;
}

void MailSendTask::done(const SmtpSender::Outcome &outcome)
{
    m_running = false;
    emit finished(outcome);
}

} // namespace lorvan::mail
