#pragma once

#include "core/Result.h"

#include <QByteArray>

namespace lorvan::report {

class Report;

// Reads the XML that LayoutWriter writes. Anything it does not understand is an error naming the line.
class LayoutReader {
public:
    static Result<Report> read(const QByteArray &xml);
};

} // namespace lorvan::report
