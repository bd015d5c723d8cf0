/*
 * Reads the label sheet catalogue. readFile opens the file and checks its size, then hands the
 * bytes to parse. parse skips blank and "#" lines and turns every other line of 14
 * semicolon-separated fields into a CatalogueSheet. length converts each length field to
 * hundredths of a millimetre. The first bad line stops parsing with an error naming the source and
 * its 1-based line number, so a caller gets either every sheet or none.
 */
#include "core/labels/SheetCatalogue.h"

#include "core/labels/Units.h"
#include "core/settings/ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <iterator>

namespace lorvan::labels {

namespace {

// Fields in order: maker, code, paper, page width and height, columns, rows, label width and
// height, left and top margin, horizontal and vertical gap, description.
constexpr int kFields = 14;
constexpr int kMostLabelsPerSide = 1000;

} // namespace

QString SheetCatalogue::shippedPath() { return QDir(settings::ProgramFolder::path()).filePath(fileName()); }

std::optional<qint64> SheetCatalogue::length(const QString &text)
{
    QString number = text.trimmed();
    double factor = 1.0;
    if (number.endsWith(QLatin1String("in"))) {
        number.chop(2);
        factor = 25.4;
    } else if (number.endsWith(QLatin1String("mm"))) {
        number.chop(2);
    }
    bool ok = false;
    const double value = number.trimmed().toDouble(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return Units::toHundredths(value * factor);
}

Result<QList<CatalogueSheet>> SheetCatalogue::parse(const QByteArray &text, const QString &source)
{
    QList<CatalogueSheet> sheets;
    // Lines ending in "\r\n" keep the "\r", which trimmed() removes below.
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Captures i, so every refusal names the line that caused it.
        const auto refused = [&](const QString &why) {
            return Error{
                QStringLiteral("Etiket sayfaları dosyası okunamadı (%1, satır %2): %3").arg(source).arg(i + 1).arg(why),
                {}};
        };
        QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() != kFields)
            return refused(QStringLiteral("%1 alan olmalı, %2 var.").arg(kFields).arg(fields.size()));
        for (QString &field : fields)
            field = field.trimmed();

        bool columnsOk = false;
        bool rowsOk = false;
        const int columns = fields.at(5).toInt(&columnsOk);
        const int rows = fields.at(6).toInt(&rowsOk);
        // Both counts must parse and lie in 1 to 1000; a non-numeric field fails toInt and is
        // refused.
        if (!columnsOk || !rowsOk || columns < 1 || rows < 1 || columns > kMostLabelsPerSide
            || rows > kMostLabelsPerSide)
            return refused(QStringLiteral("kolon ve satır sayısı 1 ile %1 arasında olmalı.").arg(kMostLabelsPerSide));
        // page width and height, label width and height, left and top margin, horizontal and vertical gap
        constexpr int kLengthFields[] = {3, 4, 7, 8, 9, 10, 11, 12};
        qint64 lengths[std::size(kLengthFields)] = {};
        for (size_t k = 0; k < std::size(kLengthFields); ++k) {
            const std::optional<qint64> value = length(fields.at(kLengthFields[k]));
            if (!value)
                return refused(QStringLiteral("\"%1\" bir uzunluk değil.").arg(fields.at(kLengthFields[k])));
            lengths[k] = *value;
        }
        // The page and label sizes must be non-zero. Margins and gaps may be zero.
        if (lengths[0] == 0 || lengths[1] == 0 || lengths[2] == 0 || lengths[3] == 0)
            return refused(QStringLiteral("sayfa ve etiket ölçüleri sıfır olamaz."));
        CatalogueSheet sheet = CatalogueSheet::fromLayout(lengths[0], lengths[1], columns, rows, lengths[2], lengths[3],
                                                          lengths[4], lengths[5], lengths[6], lengths[7]);
        // A negative right or bottom margin in the built sheet is refused as labels not fitting
        // the page.
        if (sheet.sheet.rightMargin < 0 || sheet.sheet.bottomMargin < 0)
            return refused(QStringLiteral("etiketler sayfaya sığmıyor."));
        sheet.maker = fields.at(0);
        sheet.code = fields.at(1);
        sheet.paper = fields.at(2);
        sheet.description = fields.at(13);
        sheet.source = source;
        sheets.append(sheet);
    }
    return sheets;
}

Result<QList<CatalogueSheet>> SheetCatalogue::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("Etiket sayfaları dosyası açılamadı: %1 (%2)").arg(path, file.errorString()), {}};
    // Oversized files are refused before any byte is read, and the read itself is capped just past
    // the limit.
    if (file.size() > kMaxFileSize)
        return Error{QStringLiteral("Etiket sayfaları dosyası çok büyük: %1").arg(path), {}};
    return parse(file.read(kMaxFileSize + 1), path);
}

} // namespace lorvan::labels
