/*
 * Serves the script's global report object by forwarding each call. Variables, the current row,
 * the page and the line come from the shared ScriptContext. Wrappers for bands, objects and
 * datasets come from the ScriptHost.
 */
#include "core/report/ScriptReportApi.h"

#include "core/report/DataSource.h"
#include "core/report/ScriptContext.h"
#include "core/report/ScriptHost.h"

namespace lorvan::report {

ScriptReportApi::ScriptReportApi(ScriptHost *host, ScriptContext *context, QObject *parent)
    : QObject(parent), m_host(host), m_context(context)
{ }

QVariant ScriptReportApi::variable(const QString &name) { return m_context->variable(name); }

QVariant ScriptReportApi::value(const QString &field) const
{
    // When the context has no current source, every field reads as an invalid QVariant instead of
    // failing.
    DataSource *source = m_context->currentSource();
    return source ? source->value(field) : QVariant();
}

QObject *ScriptReportApi::band(const QString &name) { return m_host->bandApi(name); }

QObject *ScriptReportApi::object(const QString &name) { return m_host->objectApi(name); }

QObject *ScriptReportApi::dataset(const QString &name)
{
    // An unknown dataset name gives the script a null object, not a wrapper.
    DataSource *source = m_context->dataSource(name);
    return source ? m_host->datasetApi(source) : nullptr;
}

int ScriptReportApi::page() const { return m_context->pageNumber(); }

int ScriptReportApi::line() const { return m_context->currentLine(); }

} // namespace lorvan::report
