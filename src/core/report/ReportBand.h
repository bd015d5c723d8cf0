#pragma once

#include "core/report/ReportObject.h"

#include <QString>

#include <memory>
#include <vector>

namespace lorvan::report {

class TextObject;

// A horizontal strip of a page printed by the engine at its moment: once (title, summary), on every page
// (page header and footer), when a group condition changes (group header and footer) or once per row (master data).
class ReportBand {
public:
    enum class Type { ReportTitle, PageHeader, GroupHeader, MasterData, GroupFooter, PageFooter, ReportSummary };

    explicit ReportBand(Type type = Type::MasterData, const QString &name = {});
    ReportBand(const ReportBand &other);
    ReportBand &operator=(const ReportBand &other);
    ReportBand(ReportBand &&) = default;
    ReportBand &operator=(ReportBand &&) = default;

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    double height() const { return m_height; } // report units
    void setHeight(double height) { m_height = height; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Master data: the dataset printed once per row, in columns filled from left to right.
    // A column width of 0 shares the printable width among the columns.
    QString dataset() const { return m_dataset; }
    void setDataset(const QString &name) { m_dataset = name; }
    int columns() const { return m_columns; }
    void setColumns(int columns) { m_columns = columns; }
    double columnWidth() const { return m_columnWidth; }
    void setColumnWidth(double width) { m_columnWidth = width; }
    double columnGap() const { return m_columnGap; }
    void setColumnGap(double gap) { m_columnGap = gap; }

    // Group header: a bracket expression ("[GRUP]") or a script expression; a new group starts when its value changes.
    // Group footer: the name of the group header it closes.
    QString condition() const { return m_condition; }
    void setCondition(const QString &condition) { m_condition = condition; }
    QString group() const { return m_group; }
    void setGroup(const QString &headerName) { m_group = headerName; }

    // Names of script functions called with the band before and after it is printed.
    QString beforePrint() const { return m_beforePrint; }
    void setBeforePrint(const QString &function) { m_beforePrint = function; }
    QString afterPrint() const { return m_afterPrint; }
    void setAfterPrint(const QString &function) { m_afterPrint = function; }

    // The font that text boxes added by the program take, apart from size and style.
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &family) { m_fontFamily = family; }

    const std::vector<std::unique_ptr<ReportObject>> &objects() const { return m_objects; }
    ReportObject *object(int index) const { return m_objects.at(size_t(index)).get(); }
    int objectCount() const { return int(m_objects.size()); }
    ReportObject *findObject(const QString &name) const;
    ReportObject *addObject(std::unique_ptr<ReportObject> object);
    void removeObject(ReportObject *object);

    // A text box in the band's font, visible, with the properties the label printing sets.
    TextObject *addText(const QRectF &geometry, const QString &text, double fontSize = 10.0, bool bold = false,
                        bool italic = false);

    static QString typeName(Type type);
    static bool typeFromName(const QString &name, Type *type);

private:
    Type m_type;
    QString m_name;
    double m_height = 0;
    bool m_visible = true;
    QString m_dataset;
    int m_columns = 1;
    double m_columnWidth = 0;
    double m_columnGap = 0;
    QString m_condition;
    QString m_group;
    QString m_beforePrint;
    QString m_afterPrint;
    QString m_fontFamily = QStringLiteral("Arial");
    std::vector<std::unique_ptr<ReportObject>> m_objects;
};

} // namespace lorvan::report
