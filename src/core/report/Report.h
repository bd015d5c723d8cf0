#pragma once

#include "core/Result.h"
#include "core/report/ReportPage.h"

#include <QByteArray>
#include <QStringList>

namespace lorvan::report {

// A report layout: pages with their bands and objects, the variables the program answers, and the layout's
// script. Kept in a readable XML file (LayoutReader / LayoutWriter).
class Report {
public:
    // Far beyond any real layout; larger files are refused before they are read.
    static constexpr qint64 kMaxLayoutFileSize = 4 * 1024 * 1024;

    Report() = default;

    void clear();
    bool isEmpty() const { return m_pages.empty(); }

    // Loading replaces the whole definition. A file that cannot be read leaves the layout empty and says why;
    // an empty path just leaves it empty.
    Result<void> loadFromFile(const QString &path);
    Result<void> loadFromXml(const QByteArray &xml);
    Result<void> saveToFile(const QString &path) const;
    QByteArray toXml() const;

    std::vector<ReportPage> &pages() { return m_pages; }
    const std::vector<ReportPage> &pages() const { return m_pages; }
    ReportPage &addPage(ReportPage page);
    ReportPage *findPage(const QString &name);
    ReportBand *findBand(const QString &name);
    ReportObject *findObject(const QString &name);

    // Variables whose values the program supplies when the report asks ("BOS", "TIP").
    QStringList variables() const { return m_variables; }
    void setVariables(const QStringList &names) { m_variables = names; }
    bool hasVariable(const QString &name) const { return m_variables.contains(name, Qt::CaseInsensitive); }

    // The layout's script and the functions called when the report starts and ends.
    QString script() const { return m_script; }
    void setScript(const QString &script) { m_script = script; }
    QString onStart() const { return m_onStart; }
    void setOnStart(const QString &function) { m_onStart = function; }
    QString onFinish() const { return m_onFinish; }
    void setOnFinish(const QString &function) { m_onFinish = function; }

private:
    std::vector<ReportPage> m_pages;
    QStringList m_variables;
    QString m_script;
    QString m_onStart;
    QString m_onFinish;
};

} // namespace lorvan::report
