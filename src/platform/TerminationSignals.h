#pragma once

#include <QObject>

namespace lorvan::platform {

// Ends the program in order when the process is asked to terminate (SIGTERM, SIGINT): sets
// StopRequest, which long loops check (a run without an event loop, like the tool's, stops there),
// and ends the event loop; windows see StopRequest and close without questions. A second signal
// while the first is still being handled ends the process at once.
// The Firebird client takes these signals over for its own shutdown and then lets the process
// run on, so a program that must stop when told installs this after its first connection.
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
