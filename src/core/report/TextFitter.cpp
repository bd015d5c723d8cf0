#include "core/report/TextFitter.h"

#include "core/report/Units.h"
#include "core/text/Turkish.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace lorvan::report {

namespace {

const QString kEllipsis = QStringLiteral("…");

// Metrics in report units: a 72-dpi device makes one point of the font one unit, and the font is
// given in the points that make its size in report units what the painter draws.
class Measure {
public:
    Measure(const TextStyle &style, double points) : m_metrics(font(style, points), device()) { }

    double width(const QString &text) const { return m_metrics.horizontalAdvance(text); }
    double lineHeight() const { return m_metrics.lineSpacing(); }
    double height() const { return m_metrics.height(); }

private:
    static QFont font(const TextStyle &style, double points)
    {
        QFont f(style.family);
        f.setPointSizeF(points * kUnitsPerInch / 72.0);
        f.setBold(style.bold);
        f.setItalic(style.italic);
        f.setUnderline(style.underline);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }
    static QPaintDevice *device()
    {
        static QImage image = [] {
            QImage i(1, 1, QImage::Format_ARGB32);
            i.setDotsPerMeterX(2835); // 72 dpi
            i.setDotsPerMeterY(2835);
            return i;
        }();
        return &image;
    }
    QFontMetricsF m_metrics;
};

// The letters' boundaries, so a cut never splits a letter from its accent.
QList<qsizetype> letterEnds(const QString &text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.append(at);
    return ends;
}

// The longest run of whole letters from the start no wider than width.
qsizetype fittingLetters(const Measure &m, const QString &text, double width)
{
    const QList<qsizetype> ends = letterEnds(text);
    qsizetype low = 0;
    qsizetype high = ends.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (m.width(text.left(ends.at(middle - 1))) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low == 0 ? 0 : ends.at(low - 1);
}

// The line cut at the last word boundary that leaves room for "…"; a first word too long for the
// box is cut between letters instead.
QString withEllipsis(const Measure &m, const QString &line, double width)
{
    const double room = width - m.width(kEllipsis);
    if (room <= 0)
        return m.width(kEllipsis) <= width ? kEllipsis : QString();
    QString best;
    for (qsizetype at = line.indexOf(QLatin1Char(' ')); at > 0; at = line.indexOf(QLatin1Char(' '), at + 1)) {
        const QString part = line.left(at);
        if (m.width(part) > room)
            break;
        if (!part.trimmed().isEmpty())
            best = part;
    }
    if (best.isEmpty())
        best = line.left(fittingLetters(m, line, room));
    // Trailing blanks and punctuation that would stand before the mark ("Sokak, …") go.
    while (!best.isEmpty() && (best.back().isSpace() || best.back() == QLatin1Char(',')))
        best.chop(1);
    return best + kEllipsis;
}

// Breaks a paragraph into lines no wider than width, at blanks; a word wider than a line is broken
// between letters.
QStringList wrapped(const Measure &m, const QString &paragraph, double width)
{
    QStringList lines;
    QString current;
    const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString word : words) {
        const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (m.width(joined) <= width) {
            current = joined;
            continue;
        }
        if (!current.isEmpty())
            lines.append(current);
        current.clear();
        while (m.width(word) > width) {
            const qsizetype take = std::max<qsizetype>(1, fittingLetters(m, word, width));
            lines.append(word.left(take));
            word = word.mid(take);
        }
        current = word;
    }
    if (!current.isEmpty() || lines.isEmpty())
        lines.append(current);
    return lines;
}

int linesThatFit(const Measure &m, double height)
{
    // The last line needs only its own height, not the spacing to a next one.
    if (height < m.height())
        return 0;
    return 1 + int(std::floor((height - m.height()) / m.lineHeight() + 1e-9));
}

// Lines beyond the box's height are dropped; the last one kept then ends with "…".
void keepToHeight(const Measure &m, QStringList &lines, double width, double height, bool &cut)
{
    const int room = linesThatFit(m, height);
    if (lines.size() <= room)
        return;
    cut = true;
    lines = lines.mid(0, std::max(room, 0));
    if (!lines.isEmpty())
        lines.last() = withEllipsis(m, lines.last() + QStringLiteral(" …"), width);
}

} // namespace

TextFitter::Result TextFitter::fit(const QString &text, const TextStyle &style, QSizeF box, TextObject::Fit mode,
                                   double minimumFontSize)
{
    Result result;
    result.fontSize = style.size;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    const double width = std::max(0.0, box.width() - kEllipsisWidthSafety);
    const double height = box.height();

    const auto oneLineEach = [&](const Measure &m, bool &cut) {
        QStringList lines;
        for (const QString &paragraph : paragraphs) {
            if (m.width(paragraph) <= width) {
                lines.append(paragraph);
            } else {
                cut = true;
                lines.append(withEllipsis(m, paragraph, width));
            }
        }
        return lines;
    };

    switch (mode) {
    case TextObject::Fit::None:
        result.lines = paragraphs;
        return result;
    case TextObject::Fit::Wrap: {
        const Measure m(style, style.size);
        for (const QString &paragraph : paragraphs)
            result.lines += wrapped(m, paragraph, width);
        keepToHeight(m, result.lines, width, height, result.cut);
        return result;
    }
    case TextObject::Fit::Shrink: {
        const double floor = std::clamp(minimumFontSize, 1.0, style.size);
        for (double size = style.size; size >= floor - 1e-9; size -= kShrinkStep) {
            const Measure m(style, size);
            bool cut = false;
            QStringList lines = oneLineEach(m, cut);
            if (!cut && lines.size() <= linesThatFit(m, height)) {
                result.lines = lines;
                result.fontSize = size;
                return result;
            }
        }
        // Not even the smallest size fits: cut at it, as Ellipsis does.
        const Measure m(style, floor);
        result.fontSize = floor;
        result.lines = oneLineEach(m, result.cut);
        keepToHeight(m, result.lines, width, height, result.cut);
        return result;
    }
    case TextObject::Fit::Ellipsis: {
        const Measure m(style, style.size);
        result.lines = oneLineEach(m, result.cut);
        keepToHeight(m, result.lines, width, height, result.cut);
        return result;
    }
    }
    return result;
}

QString TextFitter::dropEmptyAndRepeatedLines(const QString &text)
{
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Turkish capitals: "DENİZ YAPI" repeats "Deniz Yapı".
        if (!kept.isEmpty() && text::Turkish::buyukYap(kept.last()) == text::Turkish::buyukYap(trimmed))
            continue;
        kept.append(trimmed);
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace lorvan::report
