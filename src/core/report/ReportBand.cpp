/*
 * Defines a band's deep copy, its object list management, and the mapping between band types and
 * their names. The band owns its objects through unique_ptr, so copying has to clone each object
 * through its virtual clone instead of sharing it; moves stay defaulted. addText builds a text box
 * that takes the band's font family. typeName and typeFromName share one table, so the two
 * conversions always agree.
 */
#include "core/report/ReportBand.h"

#include "core/report/TextObject.h"

#include <algorithm>

namespace lorvan::report {

namespace {
// One row of the table that maps band types to names.
struct TypeName {
    ReportBand::Type type;
    const char *name;
};
constexpr TypeName kTypeNames[] = {
    {ReportBand::Type::ReportTitle, "reportTitle"},     {ReportBand::Type::PageHeader, "pageHeader"},
    {ReportBand::Type::GroupHeader, "groupHeader"},     {ReportBand::Type::MasterData, "masterData"},
    {ReportBand::Type::GroupFooter, "groupFooter"},     {ReportBand::Type::PageFooter, "pageFooter"},
    {ReportBand::Type::ReportSummary, "reportSummary"},
};
} // namespace

ReportBand::ReportBand(Type type, const QString &name) : m_type(type), m_name(name) { }

// The members are first default-constructed, then filled by the assignment operator, so both copy
// paths share one body.
ReportBand::ReportBand(const ReportBand &other) { *this = other; }

ReportBand &ReportBand::operator=(const ReportBand &other)
{
    // Self-assignment is skipped; otherwise clearing m_objects would destroy the objects about to
    // be cloned.
    if (this == &other)
        return *this;
    m_type = other.m_type;
    m_name = other.m_name;
    m_height = other.m_height;
    m_visible = other.m_visible;
    m_dataset = other.m_dataset;
    m_columns = other.m_columns;
    m_columnWidth = other.m_columnWidth;
    m_columnGap = other.m_columnGap;
    m_condition = other.m_condition;
    m_group = other.m_group;
    m_beforePrint = other.m_beforePrint;
    m_afterPrint = other.m_afterPrint;
    m_fontFamily = other.m_fontFamily;
    // Each object is cloned anew, so the copy and the original can be edited independently.
    m_objects.clear();
    for (const auto &object : other.m_objects)
        m_objects.push_back(object->clone());
    return *this;
}

ReportObject *ReportBand::findObject(const QString &name) const
{
    for (const auto &object : m_objects) {
        if (object->name().compare(name, Qt::CaseInsensitive) == 0)
            return object.get();
    }
    return nullptr;
}

ReportObject *ReportBand::addObject(std::unique_ptr<ReportObject> object)
{
    m_objects.push_back(std::move(object));
    return m_objects.back().get();
}

void ReportBand::removeObject(ReportObject *object)
{
    // Matches by address only. A pointer that is not in the band removes nothing, and a removed
    // object is destroyed here.
    m_objects.erase(
        std::remove_if(m_objects.begin(), m_objects.end(), [object](const auto &o) { return o.get() == object; }),
        m_objects.end());
}

TextObject *ReportBand::addText(const QRectF &geometry, const QString &text, double fontSize, bool bold, bool italic)
{
    auto box = std::make_unique<TextObject>();
    box->setGeometry(geometry);
    box->setText(text);
    // The band's family is applied here; size, bold and italic come from the arguments.
    box->setFontFamily(m_fontFamily);
    box->setFontSize(fontSize);
    box->setBold(bold);
    box->setItalic(italic);
    box->setVisible(true);
    // The object was just created as a TextObject, so the downcast of the returned pointer holds.
    return static_cast<TextObject *>(addObject(std::move(box)));
}

QString ReportBand::typeName(Type type)
{
    for (const TypeName &t : kTypeNames) {
        if (t.type == type)
            return QString::fromLatin1(t.name);
    }
    // A type missing from the table gives an empty name.
    return {};
}

bool ReportBand::typeFromName(const QString &name, Type *type)
{
    for (const TypeName &t : kTypeNames) {
        // The comparison is case-sensitive. On no match *type is left unchanged and false is
        // returned.
        if (name == QLatin1String(t.name)) {
            *type = t.type;
            return true;
        }
    }
    return false;
}

} // namespace lorvan::report
