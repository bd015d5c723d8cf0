#include "platform/TerminationSignals.h"

#include "core/StopRequest.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lorvan::platform {

namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int sig)
{
    // Asked twice: the orderly way is stuck somewhere, so end as the signal would without us.
    if (StopRequest::isRequested()) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    // Only async-signal-safe work here: long loops see the flag, the event loop does the rest.
    StopRequest::request();
    const char byte = 1;
    if (g_pipe[0] >= 0) [[maybe_unused]]
        auto n = ::write(g_pipe[0], &byte, 1);
}

void install(int sig)
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

void TerminationSignals::readSignal()
{
    char buffer[16];
    [[maybe_unused]] auto n = ::read(g_pipe[1], buffer, sizeof buffer);
    emit terminateRequested();
    QCoreApplication::quit();
}

void TerminationSignals::quitOnTerminate()
{
    static TerminationSignals *instance = nullptr;
    if (!instance) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
            return;
        ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
        ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
        instance = new TerminationSignals(QCoreApplication::instance());
    }
    install(SIGTERM);
    install(SIGINT);
}

} // namespace lorvan::platform
