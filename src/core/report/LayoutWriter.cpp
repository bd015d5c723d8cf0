/*
 * Serializes a Report into the layout XML. write() emits the root with its version and script
 * hooks, then one element per variable, an optional CDATA script, and each page. Each page's bands
 * go through writeBand and their objects through writeObject. Object attributes are not listed
 * here: writeObject walks the ObjectKind property table, so a property added there is written with
 * no change to this file. Values equal to their defaults are skipped throughout, except a few that
 * are always written, such as geometry, paper size and margins.
 */
#include "core/report/LayoutWriter.h"

#include "core/report/LayoutFormat.h"
#include "core/report/ObjectKind.h"
#include "core/report/Report.h"
#include "core/report/TextObject.h"

#include <QLocale>
#include <QXmlStreamWriter>

namespace lorvan::report {

namespace {

// Shortest text that reads back as the same double: files round-trip exactly and stay readable.
QString number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// Opaque colours give #rrggbb and translucent ones #aarrggbb, so alpha only appears in the file
// when it is not 255.
QString colorText(const QColor &color) { return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb); }

// Turns a frame side mask into text. The full mask becomes "all". Otherwise the set sides are
// listed in left, top, right, bottom order, so left|bottom gives "left,bottom". A mask with no
// sides gives an empty string.
QString frameText(int sides)
{
    if (sides == ReportObject::FrameAll)
        return QStringLiteral("all");
    QStringList parts;
    if (sides & ReportObject::FrameLeft)
        parts << QStringLiteral("left");
    if (sides & ReportObject::FrameTop)
        parts << QStringLiteral("top");
    if (sides & ReportObject::FrameRight)
        parts << QStringLiteral("right");
    if (sides & ReportObject::FrameBottom)
        parts << QStringLiteral("bottom");
    return parts.join(QLatin1Char(','));
}

// An empty string counts as unset and produces no attribute at all.
void writeIf(QXmlStreamWriter &xml, const char *name, const QString &value)
{
    if (!value.isEmpty())
        xml.writeAttribute(QLatin1String(name), value);
}

// Writes the flag only when it differs from defaultValue, spelled "true" or "false".
void writeFlag(QXmlStreamWriter &xml, const char *name, bool value, bool defaultValue)
{
    if (value != defaultValue)
        xml.writeAttribute(QLatin1String(name), value ? QStringLiteral("true") : QStringLiteral("false"));
}

// Converts both sides to the property's own type before comparing, so, for example, Choice and
// FrameSides values compare as ints and colours as QColor.
bool isDefault(const ObjectProperty &property, const QVariant &value)
{
    switch (property.type) {
    case ObjectProperty::Type::Number:
        return value.toDouble() == property.defaultValue.toDouble();
    case ObjectProperty::Type::Flag:
        return value.toBool() == property.defaultValue.toBool();
    case ObjectProperty::Type::Color:
        return value.value<QColor>() == property.defaultValue.value<QColor>();
    case ObjectProperty::Type::Choice:
    case ObjectProperty::Type::FrameSides:
        return value.toInt() == property.defaultValue.toInt();
    case ObjectProperty::Type::Text:
    case ObjectProperty::Type::Content:
        return value.toString() == property.defaultValue.toString();
    }
    // Reached only for a type value outside the enumerators; such a value is never treated as
    // default and so is always written.
    return false;
}

QString attributeText(const ObjectProperty &property, const QVariant &value)
{
    switch (property.type) {
    case ObjectProperty::Type::Number:
        return number(value.toDouble());
    case ObjectProperty::Type::Flag:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case ObjectProperty::Type::Color:
        return colorText(value.value<QColor>());
    case ObjectProperty::Type::Choice:
        // The int value indexes the choices list, so the list order has to follow the numbers the
        // getter returns. An index outside the list yields an empty string, because QList::value
        // returns a default-constructed element.
        return property.choices.value(value.toInt());
    case ObjectProperty::Type::FrameSides:
        return frameText(value.toInt());
    case ObjectProperty::Type::Text:
    case ObjectProperty::Type::Content:
        // Text and Content fall through to the plain string conversion below.
        break;
    }
    return value.toString();
}

// Writes one object as its kind's element, with attributes in the order of the kind's property
// list.
void writeObject(QXmlStreamWriter &xml, const ReportObject &object)
{
    const ObjectKind &kind = ObjectKind::of(object.kind());
    xml.writeStartElement(kind.element);
    const ObjectProperty *content = nullptr;
    for (const ObjectKind::Entry &entry : kind.properties) {
        const ObjectProperty &property = *entry.property;
        // The Content property has no attribute. It is held back and written as character data
        // after the loop, because the stream writer accepts attributes only before any content of
        // the element.
        if (property.type == ObjectProperty::Type::Content) {
            content = &property;
            continue;
        }
        const QVariant value = property.get(object);
        // alwaysWritten keeps values such as left, top, width and height in the file even when
        // they equal 0.
        if (property.alwaysWritten || !isDefault(property, value))
            xml.writeAttribute(property.attribute, attributeText(property, value));
    }
    if (content)
        xml.writeCharacters(content->get(object).toString());
    xml.writeEndElement();
}

// Writes one band with its objects nested inside. Type and height are always present. The rest
// appear only when they differ from one column, zero column width and gap, visible, and
// TextObject's default font.
void writeBand(QXmlStreamWriter &xml, const ReportBand &band)
{
    xml.writeStartElement(format::kBand);
    xml.writeAttribute(QStringLiteral("type"), ReportBand::typeName(band.type()));
    writeIf(xml, "name", band.name());
    xml.writeAttribute(QStringLiteral("height"), number(band.height()));
    writeFlag(xml, "visible", band.isVisible(), true);
    writeIf(xml, "dataset", band.dataset());
    if (band.columns() != 1)
        xml.writeAttribute(QStringLiteral("columns"), QString::number(band.columns()));
    if (band.columnWidth() != 0)
        xml.writeAttribute(QStringLiteral("columnWidth"), number(band.columnWidth()));
    if (band.columnGap() != 0)
        xml.writeAttribute(QStringLiteral("columnGap"), number(band.columnGap()));
    writeIf(xml, "condition", band.condition());
    writeIf(xml, "group", band.group());
    if (band.fontFamily() != QLatin1String(TextObject::kDefaultFont))
        xml.writeAttribute(QStringLiteral("font"), band.fontFamily());
    writeIf(xml, "beforePrint", band.beforePrint());
    writeIf(xml, "afterPrint", band.afterPrint());
    for (const auto &object : band.objects())
        writeObject(xml, *object);
    xml.writeEndElement();
}

} // namespace

// Builds the document in memory with two-space indentation. The element order is fixed: root
// attributes, variables, script, then pages.
QByteArray LayoutWriter::write(const Report &report)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(format::kRoot);
    // The format version is written unconditionally, unlike most attributes.
    xml.writeAttribute(QStringLiteral("version"), QString::number(format::kVersion));
    writeIf(xml, "onStart", report.onStart());
    writeIf(xml, "onFinish", report.onFinish());
    for (const QString &variable : report.variables()) {
        xml.writeStartElement(format::kVariable);
        xml.writeAttribute(QStringLiteral("name"), variable);
        xml.writeEndElement();
    }
    // An empty script writes no script element. CDATA keeps characters such as < and & in the
    // script unescaped.
    if (!report.script().isEmpty()) {
        xml.writeStartElement(format::kScript);
        xml.writeCDATA(report.script());
        xml.writeEndElement();
    }
    for (const ReportPage &page : report.pages()) {
        xml.writeStartElement(format::kPage);
        // Page name, paper size and all four margins are written unconditionally, even when empty
        // or zero.
        xml.writeAttribute(QStringLiteral("name"), page.name());
        xml.writeAttribute(QStringLiteral("paperWidth"), number(page.paperWidth()));
        xml.writeAttribute(QStringLiteral("paperHeight"), number(page.paperHeight()));
        // Portrait is the unwritten default; only landscape gets an orientation attribute.
        if (page.orientation() == ReportPage::Orientation::Landscape)
            xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("landscape"));
        xml.writeAttribute(QStringLiteral("leftMargin"), number(page.leftMargin()));
        xml.writeAttribute(QStringLiteral("topMargin"), number(page.topMargin()));
        xml.writeAttribute(QStringLiteral("rightMargin"), number(page.rightMargin()));
        xml.writeAttribute(QStringLiteral("bottomMargin"), number(page.bottomMargin()));
        writeIf(xml, "dataset", page.dataset());
        writeIf(xml, "onStart", page.onStart());
        for (const ReportBand &band : page.bands())
            writeBand(xml, band);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace lorvan::report
