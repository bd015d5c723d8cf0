#pragma once

namespace lorvan::tray {

// Ends the companion in order on SIGTERM and SIGINT. The database engine runs threads of its own in
// this process, and a termination signal landing on one of them leaves the engine unable to detach
// (the program hangs on its way out). So the signals are blocked in the main thread before any other
// thread exists, which every later thread inherits, and one thread of ours waits for them and ends
// the event loop (closing a message box that waits for an answer). A second signal ends the process
// at once.
class TerminationWatcher {
public:
    // Call first thing in main, before QApplication and before the first database call.
    static void start();
};

} // namespace lorvan::tray
