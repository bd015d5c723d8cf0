/*
 * Reads a PDF through the poppler command-line tools: the constructor takes the page count from
 * pdfinfo and page sizes and word boxes, converted to millimetres, from pdftotext -bbox, and the
 * query methods filter that stored word list. isValid is set only when both tools succeed and
 * their output parses, otherwise error holds the reason.
 */
#include "support/PopplerPdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>

namespace lorvan::test {

namespace {
// A point is 1/72 inch, so 72 pt becomes 25.4 mm and an A4 width of 595.28 pt about 210 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

// Fails on a timeout after 60 s, a crash or a nonzero exit code, putting the program's standard
// error into error; out is written only on success.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *out, QString *error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = program + QLatin1String(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    *out = process.readAllStandardOutput();
    return true;
}
} // namespace

PopplerPdf::PopplerPdf(const QString &path) : m_path(path)
{
    QByteArray info;
    if (!runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-l"), QStringLiteral("-1"), path}, &info, &m_error))
        return;
    const QString infoText = QString::fromUtf8(info);
    // Without a matching Pages line the capture is empty and the count becomes 0.
    m_pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                  .match(infoText)
                  .captured(1)
                  .toInt();

    QByteArray html;
    if (!runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, &html, &m_error))
        return;
    QXmlStreamReader xml(html);
    // Starts at -1 so the first page element makes it 0, matching Word::page.
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
            m_sizes.append(QSizeF(xml.attributes().value(QLatin1String("width")).toDouble() * kMmPerPoint,
                                  xml.attributes().value(QLatin1String("height")).toDouble() * kMmPerPoint));
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const double x0 = a.value(QLatin1String("xMin")).toDouble() * kMmPerPoint;
            const double y0 = a.value(QLatin1String("yMin")).toDouble() * kMmPerPoint;
            const double x1 = a.value(QLatin1String("xMax")).toDouble() * kMmPerPoint;
            const double y1 = a.value(QLatin1String("yMax")).toDouble() * kMmPerPoint;
            // readElementText consumes the word's text up to its end tag before the loop
            // continues.
            m_words.append({page, xml.readElementText(), QRectF(QPointF(x0, y0), QPointF(x1, y1))});
        }
    }
    if (xml.hasError()) {
        m_error = QStringLiteral("pdftotext output: ") + xml.errorString();
        return;
    }
    m_valid = true;
}

QList<PopplerPdf::Word> PopplerPdf::words(int page) const
{
    QList<Word> result;
    for (const Word &word : m_words) {
        if (word.page == page)
            result.append(word);
    }
    return result;
}

QList<PopplerPdf::Word> PopplerPdf::find(int page, const QString &text) const
{
    QList<Word> result;
    for (const Word &word : m_words) {
        if (word.page == page && word.text == text)
            result.append(word);
    }
    return result;
}

QString PopplerPdf::lineAt(int page, double topMm) const
{
    QList<Word> line;
    for (const Word &word : m_words) {
        // For example, with topMm 20.5, words topped at 20.0 and 21.2 are taken but one at 21.5 is
        // not.
        if (word.page == page && std::abs(word.box.top() - topMm) < 1.0)
            line.append(word);
    }
    std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
    QStringList texts;
    for (const Word &word : line)
        texts << word.text;
    return texts.join(QLatin1Char(' '));
}

QImage PopplerPdf::render(int page, int dpi) const
{
    QTemporaryDir dir;
    QByteArray out;
    QString error;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // pdftoppm counts pages from 1, hence page + 1; -singlefile names the output prefix.png
    // without a page number. On failure a null image is returned.
    if (!runTool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page + 1),
                  QStringLiteral("-l"), QString::number(page + 1), QStringLiteral("-singlefile"),
                  QStringLiteral("-png"), m_path, prefix},
                 &out, &error))
        return {};
    // The image is loaded here, before the temporary directory is removed on return.
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace lorvan::test
