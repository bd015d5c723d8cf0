/*
 * Reads a report layout from XML into a Report, or gives an error in Turkish. read first turns
 * away input that is blank, larger than kMaxLayoutFileSize or followed by content after the root
 * element. It then hands the bytes to a Parser, which walks the document once: the report's
 * attributes, variables, script and pages, the bands in each page and the objects in each band.
 * Object attributes are read through the ObjectKind property tables rather than per-object code.
 * The first failure is stored with its line number and ends every loop; later failures are
 * dropped.
 */
#include "core/report/LayoutReader.h"

#include "core/report/LayoutFormat.h"
#include "core/report/ObjectKind.h"
#include "core/report/Report.h"
#include "core/report/ReportError.h"

#include <QXmlStreamReader>

#include <cmath>
#include <optional>

namespace lorvan::report {

namespace {

// Holds the stream reader and the first failure; every helper reads attributes of the element the
// reader stands on.
class Parser {
public:
    explicit Parser(const QByteArray &xml) : m_xml(xml) { }

    Result<Report> parse()
    {
        Report report;
        // The first start element is the root; finding none means the input is not XML or holds no
        // element.
        if (!m_xml.readNextStartElement()) {
            if (m_xml.hasError())
                return xmlError();
            return reportError(QStringLiteral("Rapor dosyası boş ya da bir rapor düzeni değil."));
        }
        if (m_xml.name() != format::kRoot)
            return reportError(QStringLiteral("Dosya bir rapor düzeni değil: kök öğesi <%1>, beklenen <report>.")
                                   .arg(m_xml.name().toString()));
        // An absent version counts as the current one. Older versions are accepted and newer ones
        // refused.
        const int version = integer("version", format::kVersion);
        if (m_failed)
            return m_error;
        if (version > format::kVersion)
            return reportError(
                QStringLiteral("Rapor dosyası bu programdan daha yeni bir sürümle kaydedilmiş (sürüm %1).")
                    .arg(version));
        report.setOnStart(text("onStart"));
        report.setOnFinish(text("onFinish"));

        QStringList variables;
        // readNextStartElement returns false at the root's end tag or on an XML error, and fail()
        // ends the loop early.
        while (!m_failed && m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == format::kVariable) {
                const QString variable = text("name");
                if (variable.isEmpty())
                    fail(QStringLiteral("değişkenin adı yok"));
                variables << variable;
                m_xml.skipCurrentElement();
            } else if (name == format::kScript) {
                // A child element inside the script raises an XML error, which is reported by the
                // hasError check below.
                report.setScript(m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
            } else if (name == format::kPage) {
                if (std::optional<ReportPage> page = parsePage())
                    report.addPage(std::move(*page));
            } else {
                fail(QStringLiteral("bilinmeyen öğe <%1>").arg(name.toString()));
            }
        }
        // The XML error is reported only when no earlier failure exists, so the first problem is
        // the one the user sees.
        if (!m_failed && m_xml.hasError())
            return xmlError();
        if (m_failed)
            return m_error;
        // Variables are stored only once the whole document has read without failure.
        report.setVariables(variables);
        return report;
    }

private:
    std::optional<ReportPage> parsePage()
    {
        ReportPage page(text("name"));
        // Paper sizes may not be negative; absent, the paper is 210 by 297 mm.
        page.setPaperSize(number("paperWidth", 210, false), number("paperHeight", 297, false));
        const QString orientation = text("orientation");
        // An empty value or "portrait" keeps the default; any other word fails.
        if (orientation == QLatin1String("landscape"))
            page.setOrientation(ReportPage::Orientation::Landscape);
        else if (!orientation.isEmpty() && orientation != QLatin1String("portrait"))
            badValue("orientation", orientation);
        page.setMargins(number("leftMargin", 10), number("topMargin", 10), number("rightMargin", 10),
                        number("bottomMargin", 10));
        page.setDataset(text("dataset"));
        page.setOnStart(text("onStart"));
        while (!m_failed && m_xml.readNextStartElement()) {
            if (m_xml.name() != format::kBand) {
                fail(QStringLiteral("sayfada bilinmeyen öğe <%1>").arg(m_xml.name().toString()));
                break;
            }
            if (std::optional<ReportBand> band = parseBand())
                page.addBand(std::move(*band));
        }
        // A page whose bands failed is dropped, and parse() then returns the stored error.
        if (m_failed)
            return std::nullopt;
        return page;
    }

    std::optional<ReportBand> parseBand()
    {
        const QString typeName = text("type");
        ReportBand::Type type;
        // An unknown or absent type ends the band before any of its other attributes are read.
        if (!ReportBand::typeFromName(typeName, &type)) {
            fail(QStringLiteral("bilinmeyen bant türü \"%1\"").arg(typeName));
            return std::nullopt;
        }
        ReportBand band(type, text("name"));
        band.setHeight(number("height", 0, false));
        band.setVisible(flag("visible", true));
        band.setDataset(text("dataset"));
        const int columns = integer("columns", 1);
        // columns="0" or any negative count fails; after a failed read the check is skipped, since
        // the default 1 comes back.
        if (!m_failed && columns < 1)
            badValue("columns", QString::number(columns));
        band.setColumns(columns);
        band.setColumnWidth(number("columnWidth", 0, false));
        band.setColumnGap(number("columnGap", 0));
        band.setCondition(text("condition"));
        band.setGroup(text("group"));
        // An absent attribute never sets an empty family on the band.
        if (m_xml.attributes().hasAttribute(QStringLiteral("font")))
            band.setFontFamily(text("font"));
        band.setBeforePrint(text("beforePrint"));
        band.setAfterPrint(text("afterPrint"));
        while (!m_failed && m_xml.readNextStartElement()) {
            // forElement gives null for an element name that matches no object kind.
            if (const ObjectKind *kind = ObjectKind::forElement(m_xml.name()))
                band.addObject(parseObject(*kind));
            else
                fail(QStringLiteral("bantta bilinmeyen nesne <%1>").arg(m_xml.name().toString()));
        }
        if (m_failed)
            return std::nullopt;
        return band;
    }

    std::unique_ptr<ReportObject> parseObject(const ObjectKind &kind)
    {
        // Every attribute is read before the content, because readElementText moves the reader
        // past the element and its attributes.
        std::unique_ptr<ReportObject> object = kind.create();
        const ObjectProperty *content = nullptr;
        for (const ObjectKind::Entry &entry : kind.properties) {
            if (entry.property->type == ObjectProperty::Type::Content)
                content = entry.property;
            else
                entry.property->set(*object, attribute(*entry.property));
        }
        if (!content) {
            // With no content property, the element's children are skipped so that the band loop
            // goes on from its end tag.
            m_xml.skipCurrentElement();
        } else if (!m_failed) {
            content->set(*object, m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
            if (m_xml.hasError())
                fail(m_xml.errorString());
        }
        return object;
    }

    // The value of one attribute; absent, the property's default. A value that does not read is a failure.
    QVariant attribute(const ObjectProperty &property)
    {
        // The property's attribute name is copied into a null-terminated buffer for the const
        // char* helpers.
        const QByteArray name = QByteArray(property.attribute.data(), property.attribute.size());
        const char *n = name.constData();
        switch (property.type) {
        case ObjectProperty::Type::Text:
            // An absent Text attribute gives the property's default rather than the empty string
            // text() would give.
            return m_xml.attributes().hasAttribute(property.attribute) ? text(n) : property.defaultValue;
        case ObjectProperty::Type::Number:
            return number(n, property.defaultValue.toDouble(), property.negativeAllowed);
        case ObjectProperty::Type::Flag:
            return flag(n, property.defaultValue.toBool());
        case ObjectProperty::Type::Color:
            return color(n, property.defaultValue.value<QColor>());
        // A choice is stored as its index in property.choices, e.g. "center" among "left",
        // "center" and "right" gives 1. An empty value keeps the default.
        case ObjectProperty::Type::Choice: {
            const QString value = text(n);
            if (value.isEmpty())
                return property.defaultValue;
            const qsizetype index = property.choices.indexOf(value);
            if (index < 0) {
                badValue(n, value);
                return property.defaultValue;
            }
            return int(index);
        }
        case ObjectProperty::Type::FrameSides:
            return frame(n);
        case ObjectProperty::Type::Content:
            break;
        }
        return property.defaultValue;
    }

    // An absent attribute reads as an empty string.
    QString text(const char *name) const { return m_xml.attributes().value(QLatin1String(name)).toString(); }

    double number(const char *name, double defaultValue, bool negativeAllowed = true)
    {
        if (!m_xml.attributes().hasAttribute(QLatin1String(name)))
            return defaultValue;
        const QString value = text(name);
        bool ok = false;
        // Blanks at either end are ignored, and the isfinite check turns away infinity and NaN
        // even when the conversion accepts them.
        const double result = value.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(result)) {
            fail(QStringLiteral("\"%1\" özelliğinin değeri geçerli bir sayı değil: \"%2\"")
                     .arg(QLatin1String(name), value));
            return defaultValue;
        }
        if (!negativeAllowed && result < 0) {
            fail(QStringLiteral("\"%1\" özelliği eksi olamaz: \"%2\"").arg(QLatin1String(name), value));
            return defaultValue;
        }
        return result;
    }

    int integer(const char *name, int defaultValue)
    {
        if (!m_xml.attributes().hasAttribute(QLatin1String(name)))
            return defaultValue;
        const QString value = text(name);
        bool ok = false;
        // toInt turns away fractions such as "1.5" and values beyond the int range.
        const int result = value.trimmed().toInt(&ok);
        if (!ok) {
            fail(QStringLiteral("\"%1\" özelliğinin değeri geçerli bir tam sayı değil: \"%2\"")
                     .arg(QLatin1String(name), value));
            return defaultValue;
        }
        return result;
    }

    bool flag(const char *name, bool defaultValue)
    {
        if (!m_xml.attributes().hasAttribute(QLatin1String(name)))
            return defaultValue;
        const QString value = text(name);
        // Only the exact lowercase words are accepted; "1" or "True" fail.
        if (value == QLatin1String("true"))
            return true;
        if (value == QLatin1String("false"))
            return false;
        badValue(name, value);
        return defaultValue;
    }

    QColor color(const char *name, const QColor &defaultValue)
    {
        if (!m_xml.attributes().hasAttribute(QLatin1String(name)))
            return defaultValue;
        const QString value = text(name);
        // Accepts whatever QColor reads, such as "#0000ff" or a named colour; anything else fails
        // and gives the default.
        const QColor result(value);
        if (!result.isValid())
            badValue(name, value);
        return result.isValid() ? result : defaultValue;
    }

    int frame(const char *name)
    {
        const QString value = text(name);
        // Other values are comma-separated sides, e.g. "left, top" gives FrameLeft | FrameTop. An
        // unknown part fails, but the sides it does know are still kept.
        if (value.isEmpty() || value == QLatin1String("none"))
            return ReportObject::FrameNone;
        if (value == QLatin1String("all"))
            return ReportObject::FrameAll;
        int sides = 0;
        for (const QString &part : value.split(QLatin1Char(','))) {
            const QString side = part.trimmed();
            if (side == QLatin1String("left"))
                sides |= ReportObject::FrameLeft;
            else if (side == QLatin1String("top"))
                sides |= ReportObject::FrameTop;
            else if (side == QLatin1String("right"))
                sides |= ReportObject::FrameRight;
            else if (side == QLatin1String("bottom"))
                sides |= ReportObject::FrameBottom;
            else
                badValue(name, value);
        }
        return sides;
    }

    void badValue(const char *name, const QString &value)
    {
        fail(QStringLiteral("\"%1\" özelliğinin değeri tanınmıyor: \"%2\"").arg(QLatin1String(name), value));
    }

    void fail(const QString &what)
    {
        // The first failure wins, so a later error cannot replace the message of the first.
        if (m_failed)
            return;
        m_failed = true;
        // The line is the reader's current line when the failure is found.
        m_error = reportError(QStringLiteral("Rapor dosyası bozuk (satır %1): %2.").arg(m_xml.lineNumber()).arg(what));
    }

    Error xmlError() const
    {
        return reportError(QStringLiteral("Rapor dosyası okunamadı (satır %1, sütun %2): XML hatası: %3.")
                               .arg(m_xml.lineNumber())
                               .arg(m_xml.columnNumber())
                               .arg(m_xml.errorString()));
    }

    QXmlStreamReader m_xml;
    // Once set, it ends every loop, and parse() returns m_error instead of the report.
    bool m_failed = false;
    Error m_error;
};

// The line of the first thing after the closing tag of the root element other than comments and
// blanks, or 0: a layout followed by junk (a second document, a cut-and-paste accident) is damaged.
qint64 contentAfterRoot(const QByteArray &xml)
{
    // This is a reader separate from the Parser, used only to find where the root element closes.
    QXmlStreamReader reader(xml);
    int depth = 0;
    bool rootClosed = false;
    // Reading goes on after the root closes, so anything left over shows up as another start
    // element or as a reader error.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (rootClosed)
                return reader.lineNumber();
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            // The depth drops back to 0 only at the root's end tag.
            if (--depth == 0)
                rootClosed = true;
        }
    }
    // Errors inside the document are the parser's to report, with their own text.
    return reader.hasError() && rootClosed ? qMax<qint64>(1, reader.lineNumber()) : 0;
}

} // namespace

Result<Report> LayoutReader::read(const QByteArray &xml)
{
    // Input holding only blanks counts as empty.
    if (xml.trimmed().isEmpty())
        return reportError(QStringLiteral("Rapor dosyası boş."));
    // The size is checked before any parsing, so an oversized file is never walked.
    if (xml.size() > Report::kMaxLayoutFileSize)
        return reportError(QStringLiteral("Rapor dosyası çok büyük (%1 bayt; en çok %2).")
                               .arg(xml.size())
                               .arg(Report::kMaxLayoutFileSize));
    // This check comes before the full parse, so trailing junk is reported as such rather than as
    // a generic XML error.
    if (const qint64 line = contentAfterRoot(xml))
        return reportError(
            QStringLiteral("Rapor dosyası bozuk (satır %1): kök öğeden sonra fazladan içerik var.").arg(line));
    return Parser(xml).parse();
}

} // namespace lorvan::report
