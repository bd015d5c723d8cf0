/*
 * Lets the layout's script read and change one band of the copied layout. Each property reads or
 * writes the band directly, except line, which the running context answers. Object lookups go
 * through the host, which makes one wrapper per object and hands back the same one every time that
 * object is asked for.
 */
#include "core/report/ScriptBandApi.h"

#include "core/report/ReportBand.h"
#include "core/report/ScriptContext.h"
#include "core/report/ScriptHost.h"

namespace lorvan::report {

ScriptBandApi::ScriptBandApi(ReportBand *band, ScriptHost *host, ScriptContext *context, QObject *parent)
    : QObject(parent), m_band(band), m_host(host), m_context(context)
{ }

QString ScriptBandApi::name() const { return m_band->name(); }

// Asked of the context on every read, so a handler sees the count for the band being printed now,
// this band included.
int ScriptBandApi::line() const { return m_context->line(m_band); }

bool ScriptBandApi::visible() const { return m_band->isVisible(); }

void ScriptBandApi::setVisible(bool visible) { m_band->setVisible(visible); }

double ScriptBandApi::height() const { return m_band->height(); }

void ScriptBandApi::setHeight(double height) { m_band->setHeight(height); }

QString ScriptBandApi::condition() const { return m_band->condition(); }

void ScriptBandApi::setCondition(const QString &condition) { m_band->setCondition(condition); }

// Only the visible flag of each object changes; the objects stay in the band, and showObjects can
// bring them back later in the same run.
void ScriptBandApi::hideObjects()
{
    for (const auto &object : m_band->objects())
        object->setVisible(false);
}

void ScriptBandApi::showObjects()
{
    for (const auto &object : m_band->objects())
        object->setVisible(true);
}

QObject *ScriptBandApi::object(const QString &name)
{
    // A name the band does not contain gives nullptr, which the script receives as null.
    ReportObject *object = m_band->findObject(name);
    return object ? m_host->objectApi(object) : nullptr;
}

} // namespace lorvan::report
