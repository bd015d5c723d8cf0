#pragma once

#include <QObject>

namespace lorvan::report {

class ReportObject;

// An object of the layout as the script sees it: report.object("Memo1").hide().
class ScriptObjectApi : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool visible READ visible WRITE setVisible)
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    ScriptObjectApi(ReportObject *object, QObject *parent);

    QString name() const;
    bool visible() const;
    void setVisible(bool visible);
    QString text() const; // empty for objects without text
    void setText(const QString &text);
    Q_INVOKABLE void hide() { setVisible(false); }
    Q_INVOKABLE void show() { setVisible(true); }

private:
    ReportObject *m_object;
};

} // namespace lorvan::report
