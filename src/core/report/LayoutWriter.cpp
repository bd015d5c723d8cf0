#include "core/report/LayoutWriter.h"

#include "core/report/LayoutFormat.h"
#include "core/report/LineObject.h"
#include "core/report/PictureObject.h"
#include "core/report/Report.h"
#include "core/report/TextObject.h"

#include <QLocale>
#include <QXmlStreamWriter>

namespace lorvan::report {

namespace {

// Shortest text that reads back as the same double: files round-trip exactly and stay readable.
QString number(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

QString colorText(const QColor &color) { return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb); }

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

QString hAlignText(TextObject::HAlign align)
{
    switch (align) {
    case TextObject::HAlign::Left:
        return QStringLiteral("left");
    case TextObject::HAlign::Center:
        return QStringLiteral("center");
    case TextObject::HAlign::Right:
        return QStringLiteral("right");
    case TextObject::HAlign::Justify:
        return QStringLiteral("justify");
    }
    return {};
}

QString vAlignText(TextObject::VAlign align)
{
    switch (align) {
    case TextObject::VAlign::Top:
        return QStringLiteral("top");
    case TextObject::VAlign::Center:
        return QStringLiteral("center");
    case TextObject::VAlign::Bottom:
        return QStringLiteral("bottom");
    }
    return {};
}

void writeIf(QXmlStreamWriter &xml, const char *name, const QString &value)
{
    if (!value.isEmpty())
        xml.writeAttribute(QLatin1String(name), value);
}

void writeFlag(QXmlStreamWriter &xml, const char *name, bool value, bool defaultValue)
{
    if (value != defaultValue)
        xml.writeAttribute(QLatin1String(name), value ? QStringLiteral("true") : QStringLiteral("false"));
}

void writeCommon(QXmlStreamWriter &xml, const ReportObject &object)
{
    writeIf(xml, "name", object.name());
    xml.writeAttribute(QStringLiteral("left"), number(object.left()));
    xml.writeAttribute(QStringLiteral("top"), number(object.top()));
    xml.writeAttribute(QStringLiteral("width"), number(object.width()));
    xml.writeAttribute(QStringLiteral("height"), number(object.height()));
    writeFlag(xml, "visible", object.isVisible(), true);
    if (object.frame() != ReportObject::FrameNone)
        xml.writeAttribute(QStringLiteral("frame"), frameText(object.frame()));
    if (object.frameWidth() != 1.0)
        xml.writeAttribute(QStringLiteral("frameWidth"), number(object.frameWidth()));
    if (object.frameColor() != QColor(Qt::black))
        xml.writeAttribute(QStringLiteral("frameColor"), colorText(object.frameColor()));
    if (object.fillColor().isValid())
        xml.writeAttribute(QStringLiteral("fill"), colorText(object.fillColor()));
}

void writeObject(QXmlStreamWriter &xml, const ReportObject &object)
{
    switch (object.kind()) {
    case ReportObject::Kind::Text: {
        const auto &text = static_cast<const TextObject &>(object);
        xml.writeStartElement(format::kText);
        writeCommon(xml, text);
        if (text.fontFamily() != QLatin1String(TextObject::kDefaultFont))
            xml.writeAttribute(QStringLiteral("font"), text.fontFamily());
        if (text.fontSize() != TextObject::kDefaultFontSize)
            xml.writeAttribute(QStringLiteral("size"), number(text.fontSize()));
        writeFlag(xml, "bold", text.bold(), false);
        writeFlag(xml, "italic", text.italic(), false);
        writeFlag(xml, "underline", text.underline(), false);
        if (text.hAlign() != TextObject::HAlign::Left)
            xml.writeAttribute(QStringLiteral("halign"), hAlignText(text.hAlign()));
        if (text.vAlign() != TextObject::VAlign::Top)
            xml.writeAttribute(QStringLiteral("valign"), vAlignText(text.vAlign()));
        writeFlag(xml, "wordWrap", text.wordWrap(), false);
        if (text.textColor() != QColor(Qt::black))
            xml.writeAttribute(QStringLiteral("color"), colorText(text.textColor()));
        xml.writeCharacters(text.text());
        xml.writeEndElement();
        break;
    }
    case ReportObject::Kind::Picture: {
        const auto &picture = static_cast<const PictureObject &>(object);
        xml.writeStartElement(format::kPicture);
        writeCommon(xml, picture);
        writeIf(xml, "field", picture.field());
        writeFlag(xml, "center", picture.centered(), true);
        writeFlag(xml, "keepAspect", picture.keepAspect(), true);
        xml.writeEndElement();
        break;
    }
    case ReportObject::Kind::Line:
        xml.writeStartElement(format::kLine);
        writeCommon(xml, object);
        xml.writeEndElement();
        break;
    }
}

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

QByteArray LayoutWriter::write(const Report &report)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(format::kRoot);
    xml.writeAttribute(QStringLiteral("version"), QString::number(format::kVersion));
    writeIf(xml, "onStart", report.onStart());
    writeIf(xml, "onFinish", report.onFinish());
    for (const QString &variable : report.variables()) {
        xml.writeStartElement(format::kVariable);
        xml.writeAttribute(QStringLiteral("name"), variable);
        xml.writeEndElement();
    }
    if (!report.script().isEmpty()) {
        xml.writeStartElement(format::kScript);
        xml.writeCDATA(report.script());
        xml.writeEndElement();
    }
    for (const ReportPage &page : report.pages()) {
        xml.writeStartElement(format::kPage);
        xml.writeAttribute(QStringLiteral("name"), page.name());
        xml.writeAttribute(QStringLiteral("paperWidth"), number(page.paperWidth()));
        xml.writeAttribute(QStringLiteral("paperHeight"), number(page.paperHeight()));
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
