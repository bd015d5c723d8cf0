#pragma once

#include <QString>

namespace lorvan::tray {

// What the companion did, as lines in the file named by LORVAN_TRAY_REPORT, so that a test running
// it as a separate process can follow it ("ready", "note-shown 12 569 231", "sound /path"). Without
// the variable nothing is written.
class TestReport {
public:
    static void line(const QString &text);
    static bool isOn();
};

} // namespace lorvan::tray
