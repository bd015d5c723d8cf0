#pragma once

#include "core/Result.h"

#include <QHash>
#include <QJSEngine>
#include <QObject>

#include <memory>

namespace lorvan::report {

class DataSource;
class Report;
class ReportBand;
class ReportObject;
class ScriptContext;

// Runs the layout's script in a JavaScript engine. What the script sees:
//   report.variable("TIP"), vars.TIP          a variable, asked of the program on first use
//   row.ADI_SOYADI, report.value("GRUP")      a column of the current row of the band being handled
//   report.dataset("EtiketKart").first()      a dataset's cursor: first(), next(), eof(), value(f), rowCount
//   report.band("MasterData1")                a band: line, visible, height, condition, hideObjects(), showObjects(),
//                                             object(name)
//   report.object("Memo1")                    an object: visible, text, hide(), show()
//   report.page, report.line                  the page being filled and the handled band's line number
// Handler functions named in the layout receive the band they are called for.
class ScriptHost {
public:
    ScriptHost(Report &layout, ScriptContext &context);
    ~ScriptHost();

    Result<void> load(const QString &script);
    // Calls a function of the script by name, with the band (or nothing) as its argument.
    Result<void> call(const QString &function, ReportBand *band = nullptr);
    Result<QVariant> evaluate(const QString &expression);

    QObject *bandApi(const QString &name);
    QObject *bandApi(ReportBand *band);
    QObject *objectApi(const QString &name);
    QObject *objectApi(ReportObject *object);
    QObject *datasetApi(DataSource *source);

private:
    Error scriptError(const QJSValue &error) const;

    Report &m_layout;
    ScriptContext &m_context;
    QObject m_owner; // parent of the wrappers handed to the script
    QJSEngine m_engine;
    QHash<const void *, QObject *> m_wrappers;
    QHash<QString, QJSValue> m_expressions; // compiled once, called per row
    // Held for the engine's life: a handler called per label would otherwise take and free the
    // engine's persistent storage page (an mmap and munmap) on every call.
    QJSValue m_global;
    QHash<const ReportBand *, QJSValue> m_bandValues;
};

} // namespace lorvan::report
