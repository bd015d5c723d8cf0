/*
 * Passes each dataset call from the script straight to the DataSource it wraps. Moving with first
 * or next therefore moves that source's own cursor, and every other holder of the same pointer
 * sees the move.
 */
#include "core/report/ScriptDatasetApi.h"

#include "core/report/DataSource.h"

namespace lorvan::report {

ScriptDatasetApi::ScriptDatasetApi(DataSource *source, QObject *parent) : QObject(parent), m_source(source) { }

void ScriptDatasetApi::first() { m_source->first(); }

void ScriptDatasetApi::next() { m_source->next(); }

bool ScriptDatasetApi::eof() const { return m_source->eof(); }

QVariant ScriptDatasetApi::value(const QString &field) const { return m_source->value(field); }

int ScriptDatasetApi::rowCount() const { return m_source->rowCount(); }

} // namespace lorvan::report
