/*
 * Wraps a layout object for the script, passing its name and visibility straight through and
 * reaching its text only through a cast to TextObject.
 */
#include "core/report/ScriptObjectApi.h"

#include "core/report/TextObject.h"

namespace lorvan::report {

ScriptObjectApi::ScriptObjectApi(ReportObject *object, QObject *parent) : QObject(parent), m_object(object) { }

QString ScriptObjectApi::name() const { return m_object->name(); }

bool ScriptObjectApi::visible() const { return m_object->isVisible(); }

void ScriptObjectApi::setVisible(bool visible) { m_object->setVisible(visible); }

QString ScriptObjectApi::text() const
{
    // The kind check guards the static cast. Other kinds read as empty text, and setText ignores
    // writes to them.
    if (m_object->kind() != ReportObject::Kind::Text)
        return {};
    return static_cast<TextObject *>(m_object)->text();
}

void ScriptObjectApi::setText(const QString &text)
{
    if (m_object->kind() == ReportObject::Kind::Text)
        static_cast<TextObject *>(m_object)->setText(text);
}

} // namespace lorvan::report
