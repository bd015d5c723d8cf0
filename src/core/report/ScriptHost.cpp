/*
 * Runs one JavaScript engine for a report. Construction installs the report object and the row and
 * vars proxies. load evaluates the layout's script, call runs a named handler with the band as its
 * argument, and evaluate computes expressions. Wrappers for bands, objects and datasets are made
 * once per pointer and owned by m_owner. Errors raised by the script come back as report errors.
 */
#include "core/report/ScriptHost.h"

#include "core/report/Report.h"
#include "core/report/ReportError.h"
#include "core/report/ScriptBandApi.h"
#include "core/report/ScriptDatasetApi.h"
#include "core/report/ScriptObjectApi.h"
#include "core/report/ScriptReportApi.h"

namespace lorvan::report {

namespace {
// Property access on the current row and on the variables reads through the report object.
constexpr const char *kPrelude = R"(
var row = new Proxy({}, { get: function (t, k) { return typeof k === "string" ? report.value(k) : undefined; } });
var vars = new Proxy({}, { get: function (t, k) { return typeof k === "string" ? report.variable(k) : undefined; } });
)";
} // namespace

ScriptHost::ScriptHost(Report &layout, ScriptContext &context) : m_layout(layout), m_context(context)
{
    auto *api = new ScriptReportApi(this, &m_context, &m_owner);
    m_global = m_engine.globalObject();
    m_global.setProperty(QStringLiteral("report"), m_engine.newQObject(api));
    m_engine.evaluate(QString::fromLatin1(kPrelude));
}

ScriptHost::~ScriptHost() = default;

Error ScriptHost::scriptError(const QJSValue &error) const
{
    // If the error carries no lineNumber, the undefined value converts to 0.
    const int line = error.property(QStringLiteral("lineNumber")).toInt();
    return reportError(QStringLiteral("Rapor betiğinde hata (satır %1): %2").arg(line).arg(error.toString()));
}

Result<void> ScriptHost::load(const QString &script)
{
    const QJSValue result = m_engine.evaluate(script, QStringLiteral("rapor"), 1);
    if (result.isError())
        return scriptError(result);
    return success();
}

Result<void> ScriptHost::call(const QString &function, ReportBand *band)
{
    // Looked up on every call: the script may replace its handlers while the report runs.
    QJSValue fn = m_global.property(function);
    if (!fn.isCallable())
        return reportError(QStringLiteral("Rapor betiğinde \"%1\" işlevi bulunamadı.").arg(function));
    QJSValueList args;
    if (band) {
        // A band seen for the first time gets a default entry, which is undefined. After that,
        // every handler call for the band passes the same JS object.
        QJSValue &value = m_bandValues[band];
        if (value.isUndefined())
            value = m_engine.newQObject(bandApi(band));
        args << value;
    }
    const QJSValue result = fn.call(args);
    if (result.isError())
        return scriptError(result);
    return success();
}

Result<QVariant> ScriptHost::evaluate(const QString &expression)
{
    auto it = m_expressions.find(expression);
    if (it == m_expressions.end()) {
        // The text becomes the body of a function, so it must be a single expression. For example,
        // "row.Tutar * 2" becomes (function () { return (row.Tutar * 2); }), which is compiled
        // once and cached by its exact text.
        const QJSValue fn =
            m_engine.evaluate(QStringLiteral("(function () { return (") + expression + QStringLiteral("); })"),
                              QStringLiteral("ifade"), 1);
        // A failed compile is not cached, so the same text is compiled again on its next use.
        if (fn.isError() || !fn.isCallable())
            return reportError(QStringLiteral("Rapor ifadesinde hata: %1 (%2)").arg(expression, fn.toString()));
        it = m_expressions.insert(expression, fn);
    }
    // Called anew each time, so the result follows the current row and variables.
    const QJSValue result = it.value().call();
    if (result.isError())
        return reportError(QStringLiteral("Rapor ifadesinde hata: %1 (%2)").arg(expression, result.toString()));
    return result.toVariant();
}

QObject *ScriptHost::bandApi(const QString &name)
{
    ReportBand *band = m_layout.findBand(name);
    return band ? bandApi(band) : nullptr;
}

QObject *ScriptHost::bandApi(ReportBand *band)
{
    // Bands, objects and datasets share one map keyed by pointer. The reference inserts a null
    // entry on first use, and that null triggers creating the wrapper.
    QObject *&wrapper = m_wrappers[band];
    if (!wrapper)
        wrapper = new ScriptBandApi(band, this, &m_context, &m_owner);
    return wrapper;
}

QObject *ScriptHost::objectApi(const QString &name)
{
    // Searched across the whole layout, not within one band; an unknown name gives nullptr.
    ReportObject *object = m_layout.findObject(name);
    return object ? objectApi(object) : nullptr;
}

QObject *ScriptHost::objectApi(ReportObject *object)
{
    QObject *&wrapper = m_wrappers[object];
    if (!wrapper)
        wrapper = new ScriptObjectApi(object, &m_owner);
    return wrapper;
}

QObject *ScriptHost::datasetApi(DataSource *source)
{
    QObject *&wrapper = m_wrappers[source];
    if (!wrapper)
        wrapper = new ScriptDatasetApi(source, &m_owner);
    return wrapper;
}

} // namespace lorvan::report
