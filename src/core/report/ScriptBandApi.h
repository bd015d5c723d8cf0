/*
 * Declares the band as a QObject whose properties and invokable methods the script engine can
 * reach by name. The three pointers are not owned, and the wrapper itself belongs to the parent it
 * is given.
 */
#pragma once

#include <QObject>

namespace lorvan::report {

class ReportBand;
class ScriptContext;
class ScriptHost;

// A band as the script sees it; handlers receive it as their argument.
class ScriptBandApi : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int line READ line)
    Q_PROPERTY(bool visible READ visible WRITE setVisible)
    Q_PROPERTY(double height READ height WRITE setHeight)
    Q_PROPERTY(QString condition READ condition WRITE setCondition)
public:
    // The host passes its own owner object as parent, so every wrapper lives as long as the host.
    ScriptBandApi(ReportBand *band, ScriptHost *host, ScriptContext *context, QObject *parent);

    QString name() const;
    int line() const;
    bool visible() const;
    void setVisible(bool visible);
    double height() const;
    void setHeight(double height);
    QString condition() const;
    void setCondition(const QString &condition);

    Q_INVOKABLE void hideObjects();
    Q_INVOKABLE void showObjects();
    Q_INVOKABLE QObject *object(const QString &name);

private:
    // The band inside the per-run copy of the layout, so changes made here last for that run only.
    ReportBand *m_band;
    ScriptHost *m_host;
    ScriptContext *m_context;
};

} // namespace lorvan::report
