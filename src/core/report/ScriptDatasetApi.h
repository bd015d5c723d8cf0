#pragma once

#include <QObject>
#include <QVariant>

namespace lorvan::report {

class DataSource;

// A dataset's cursor as the layout's script sees it: report.dataset("EtiketKart").first().
class ScriptDatasetApi : public QObject {
    Q_OBJECT
    Q_PROPERTY(int rowCount READ rowCount)
public:
    ScriptDatasetApi(DataSource *source, QObject *parent);

    Q_INVOKABLE void first();
    Q_INVOKABLE void next();
    Q_INVOKABLE bool eof() const;
    Q_INVOKABLE QVariant value(const QString &field) const;
    int rowCount() const;

private:
    DataSource *m_source;
};

} // namespace lorvan::report
