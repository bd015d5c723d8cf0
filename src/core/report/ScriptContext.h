#pragma once

#include <QString>
#include <QVariant>

namespace lorvan::report {

class DataSource;
class ReportBand;

// What the layout's script may ask of the running report.
class ScriptContext {
public:
    virtual ~ScriptContext() = default;
    virtual QVariant variable(const QString &name) = 0;
    virtual DataSource *dataSource(const QString &name) = 0; // nullptr when the report has no such dataset
    virtual DataSource *currentSource() = 0; // the dataset of the band being handled
    virtual int line(const ReportBand *band) const = 0; // bands of it printed so far, counting this one
    virtual int currentLine() const = 0;
    virtual int pageNumber() const = 0;
};

} // namespace lorvan::report
