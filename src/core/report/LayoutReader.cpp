#include "core/report/LayoutReader.h"

#include "core/report/LayoutFormat.h"
#include "core/report/LineObject.h"
#include "core/report/PictureObject.h"
#include "core/report/Report.h"
#include "core/report/ReportError.h"
#include "core/report/TextObject.h"

#include <QXmlStreamReader>

#include <cmath>
#include <optional>

namespace lorvan::report {

namespace {

class Parser {
public:
    explicit Parser(const QByteArray &xml) : m_xml(xml) { }

    Result<Report> parse()
    {
        Report report;
        if (!m_xml.readNextStartElement()) {
            if (m_xml.hasError())
                return xmlError();
            return reportError(QStringLiteral("Rapor dosyası boş ya da bir rapor düzeni değil."));
        }
        if (m_xml.name() != format::kRoot)
            return reportError(QStringLiteral("Dosya bir rapor düzeni değil: kök öğesi <%1>, beklenen <report>.")
                                   .arg(m_xml.name().toString()));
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
        while (!m_failed && m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == format::kVariable) {
                const QString variable = text("name");
                if (variable.isEmpty())
                    fail(QStringLiteral("değişkenin adı yok"));
                variables << variable;
                m_xml.skipCurrentElement();
            } else if (name == format::kScript) {
                report.setScript(m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
            } else if (name == format::kPage) {
                if (std::optional<ReportPage> page = parsePage())
                    report.addPage(std::move(*page));
            } else {
                fail(QStringLiteral("bilinmeyen öğe <%1>").arg(name.toString()));
            }
        }
        if (!m_failed && m_xml.hasError())
            return xmlError();
        if (m_failed)
            return m_error;
        report.setVariables(variables);
        return report;
    }

private:
    std::optional<ReportPage> parsePage()
    {
        ReportPage page(text("name"));
        page.setPaperSize(number("paperWidth", 210, false), number("paperHeight", 297, false));
        const QString orientation = text("orientation");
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
        if (m_failed)
            return std::nullopt;
        return page;
    }

    std::optional<ReportBand> parseBand()
    {
        const QString typeName = text("type");
        ReportBand::Type type;
        if (!ReportBand::typeFromName(typeName, &type)) {
            fail(QStringLiteral("bilinmeyen bant türü \"%1\"").arg(typeName));
            return std::nullopt;
        }
        ReportBand band(type, text("name"));
        band.setHeight(number("height", 0, false));
        band.setVisible(flag("visible", true));
        band.setDataset(text("dataset"));
        const int columns = integer("columns", 1);
        if (!m_failed && columns < 1)
            badValue("columns", QString::number(columns));
        band.setColumns(columns);
        band.setColumnWidth(number("columnWidth", 0, false));
        band.setColumnGap(number("columnGap", 0));
        band.setCondition(text("condition"));
        band.setGroup(text("group"));
        if (m_xml.attributes().hasAttribute(QStringLiteral("font")))
            band.setFontFamily(text("font"));
        band.setBeforePrint(text("beforePrint"));
        band.setAfterPrint(text("afterPrint"));
        while (!m_failed && m_xml.readNextStartElement()) {
            const auto name = m_xml.name();
            if (name == format::kText)
                band.addObject(parseText());
            else if (name == format::kPicture)
                band.addObject(parsePicture());
            else if (name == format::kLine)
                band.addObject(parseLine());
            else
                fail(QStringLiteral("bantta bilinmeyen nesne <%1>").arg(name.toString()));
        }
        if (m_failed)
            return std::nullopt;
        return band;
    }

    void readCommon(ReportObject &object)
    {
        object.setName(text("name"));
        object.setGeometry(
            QRectF(number("left", 0), number("top", 0), number("width", 0, false), number("height", 0, false)));
        object.setVisible(flag("visible", true));
        object.setFrame(frame());
        object.setFrameWidth(number("frameWidth", 1, false));
        object.setFrameColor(color("frameColor", Qt::black));
        object.setFillColor(color("fill", QColor()));
    }

    std::unique_ptr<ReportObject> parseText()
    {
        auto object = std::make_unique<TextObject>();
        readCommon(*object);
        if (m_xml.attributes().hasAttribute(QStringLiteral("font")))
            object->setFontFamily(text("font"));
        object->setFontSize(number("size", TextObject::kDefaultFontSize, false));
        object->setBold(flag("bold", false));
        object->setItalic(flag("italic", false));
        object->setUnderline(flag("underline", false));
        const QString h = text("halign");
        if (h.isEmpty() || h == QLatin1String("left"))
            object->setHAlign(TextObject::HAlign::Left);
        else if (h == QLatin1String("center"))
            object->setHAlign(TextObject::HAlign::Center);
        else if (h == QLatin1String("right"))
            object->setHAlign(TextObject::HAlign::Right);
        else if (h == QLatin1String("justify"))
            object->setHAlign(TextObject::HAlign::Justify);
        else
            badValue("halign", h);
        const QString v = text("valign");
        if (v.isEmpty() || v == QLatin1String("top"))
            object->setVAlign(TextObject::VAlign::Top);
        else if (v == QLatin1String("center"))
            object->setVAlign(TextObject::VAlign::Center);
        else if (v == QLatin1String("bottom"))
            object->setVAlign(TextObject::VAlign::Bottom);
        else
            badValue("valign", v);
        object->setWordWrap(flag("wordWrap", false));
        object->setTextColor(color("color", Qt::black));
        if (!m_failed) {
            object->setText(m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement));
            if (m_xml.hasError())
                fail(m_xml.errorString());
        }
        return object;
    }

    std::unique_ptr<ReportObject> parsePicture()
    {
        auto object = std::make_unique<PictureObject>();
        readCommon(*object);
        object->setField(text("field"));
        object->setCentered(flag("center", true));
        object->setKeepAspect(flag("keepAspect", true));
        m_xml.skipCurrentElement();
        return object;
    }

    std::unique_ptr<ReportObject> parseLine()
    {
        auto object = std::make_unique<LineObject>();
        readCommon(*object);
        m_xml.skipCurrentElement();
        return object;
    }

    QString text(const char *name) const { return m_xml.attributes().value(QLatin1String(name)).toString(); }

    double number(const char *name, double defaultValue, bool negativeAllowed = true)
    {
        if (!m_xml.attributes().hasAttribute(QLatin1String(name)))
            return defaultValue;
        const QString value = text(name);
        bool ok = false;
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
        const QColor result(value);
        if (!result.isValid())
            badValue(name, value);
        return result.isValid() ? result : defaultValue;
    }

    int frame()
    {
        const QString value = text("frame");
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
                badValue("frame", value);
        }
        return sides;
    }

    void badValue(const char *name, const QString &value)
    {
        fail(QStringLiteral("\"%1\" özelliğinin değeri tanınmıyor: \"%2\"").arg(QLatin1String(name), value));
    }

    void fail(const QString &what)
    {
        if (m_failed)
            return;
        m_failed = true;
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
    bool m_failed = false;
    Error m_error;
};

// The line of the first thing after the closing tag of the root element other than comments and
// blanks, or 0: a layout followed by junk (a second document, a cut-and-paste accident) is damaged.
qint64 contentAfterRoot(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    bool rootClosed = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (rootClosed)
                return reader.lineNumber();
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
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
    if (xml.trimmed().isEmpty())
        return reportError(QStringLiteral("Rapor dosyası boş."));
    if (xml.size() > Report::kMaxLayoutFileSize)
        return reportError(QStringLiteral("Rapor dosyası çok büyük (%1 bayt; en çok %2).")
                               .arg(xml.size())
                               .arg(Report::kMaxLayoutFileSize));
    if (const qint64 line = contentAfterRoot(xml))
        return reportError(
            QStringLiteral("Rapor dosyası bozuk (satır %1): kök öğeden sonra fazladan içerik var.").arg(line));
    return Parser(xml).parse();
}

} // namespace lorvan::report
