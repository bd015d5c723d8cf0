#pragma once

#include "core/report/ReportObject.h"

namespace lorvan::report {

// A rule from the geometry's top-left to its bottom-right corner (height 0: horizontal, width 0: vertical),
// drawn with the frame pen.
class LineObject : public ReportObject {
public:
    Kind kind() const override { return Kind::Line; }
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<LineObject>(*this); }
};

} // namespace lorvan::report
