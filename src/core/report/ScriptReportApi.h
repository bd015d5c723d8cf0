#pragma once

#include <QObject>
#include <QVariant>

namespace lorvan::report {

class ScriptContext;
class ScriptHost;

// The script's global "report": variables, the current row, and the layout's bands, objects and datasets.
class ScriptReportApi : public QObject {
    Q_OBJECT
    Q_PROPERTY(int page READ page)
    Q_PROPERTY(int line READ line)
public:
    ScriptReportApi(ScriptHost *host, ScriptContext *context, QObject *parent);

    Q_INVOKABLE QVariant variable(const QString &name);
    Q_INVOKABLE QVariant value(const QString &field) const; // a column of the current row
    Q_INVOKABLE QObject *band(const QString &name);
    Q_INVOKABLE QObject *object(const QString &name);
    Q_INVOKABLE QObject *dataset(const QString &name);
    int page() const;
    int line() const;

private:
    ScriptHost *m_host;
    ScriptContext *m_context;
};

} // namespace lorvan::report
