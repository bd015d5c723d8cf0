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

// Runs the layout's script in a JavaScript engine. Besides "report" the script sees "row" (the current row:
// row.ADI_SOYADI) and "vars" (vars.TIP), and its handler functions receive the band they are called for.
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
};

} // namespace lorvan::report
