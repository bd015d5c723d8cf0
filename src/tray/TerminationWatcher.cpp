#include "tray/TerminationWatcher.h"

#include "core/StopRequest.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <thread>

namespace lorvan::tray {

void TerminationWatcher::start()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        for (;;) {
            int sig = 0;
            if (sigwait(&set, &sig) != 0)
                continue;
            // Asked twice: the orderly way is stuck somewhere.
            if (StopRequest::isRequested())
                std::_Exit(128 + sig);
            StopRequest::request();
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [] {
                        // A message box waiting for an answer goes first, without one.
                        if (QWidget *box = QApplication::activeModalWidget())
                            box->close();
                        // exit(), not quit(): quit() would close the notes first, as if the user had.
                        QCoreApplication::exit(0);
                    },
                    Qt::QueuedConnection);
            else
                std::_Exit(128 + sig);
        }
    }).detach();
}

} // namespace lorvan::tray
