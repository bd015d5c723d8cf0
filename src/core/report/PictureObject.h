#pragma once

#include "core/report/ReportObject.h"

namespace lorvan::report {

// A picture read from a blob column of the current row, e.g. field "KART_RESMI" or "Kartlar.\"KART_RESMI\"".
class PictureObject : public ReportObject {
public:
    Kind kind() const override { return Kind::Picture; }
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<PictureObject>(*this); }

    QString field() const { return m_field; }
    void setField(const QString &field) { m_field = field; }
    bool centered() const { return m_centered; }
    void setCentered(bool on) { m_centered = on; }
    bool keepAspect() const { return m_keepAspect; }
    void setKeepAspect(bool on) { m_keepAspect = on; }

private:
    QString m_field;
    bool m_centered = true;
    bool m_keepAspect = true;
};

} // namespace lorvan::report
