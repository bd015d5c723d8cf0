#pragma once

#include <QObject>

namespace lorvan::platform {

// Ends the event loop in order when the process is asked to terminate (SIGTERM, SIGINT).
// The Firebird client takes these signals over for its own shutdown and then lets the process
// run on, so a program that must stop when told (the tray companion stopped by the main
// program, a service manager) installs this after its first connection.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers once per process; later calls re-install them (after another
    // library replaced them).
    static void quitOnTerminate();

signals:
    void terminateRequested();

private:
    explicit TerminationSignals(QObject *parent = nullptr);
    void readSignal();
};

} // namespace lorvan::platform
