#pragma once

#include <QByteArray>

namespace lorvan::report {

class Report;

// Writes a layout as indented XML; attributes at their default values are left out so that files stay short
// and a change shows as a small diff.
class LayoutWriter {
public:
    static QByteArray write(const Report &report);
};

} // namespace lorvan::report
