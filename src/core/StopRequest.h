#pragma once

#include <QString>

namespace lorvan {

// A process-wide "stop now" set when the process is asked to terminate (SIGTERM, SIGINT).
// Long loops (report and label runs, writing PDF and Excel files) check it between rows and pages
// and give up with stoppedMessage(), so that even a run without an event loop ends promptly and
// removes what it had half written.
class StopRequest {
public:
    static bool isRequested();
    // Safe to call from a signal handler.
    static void request();
    // For tests and for a program that starts over.
    static void reset();

    static QString stoppedMessage();
};

} // namespace lorvan
