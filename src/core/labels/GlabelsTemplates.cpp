/*
 * Turns gLabels template XML into catalogue sheets in two passes. parse first streams the XML once
 * and fills one Entry per Template with its maker, part, paper size, single label shape and
 * layouts. It stops at the first structural problem and keeps that problem with its line number. A
 * second pass resolves equiv references through a map of the templates that have none, refuses the
 * file if any template lacks a shape, and hands each entry with a known paper size to
 * fillGeometry. fillGeometry derives the sheet's margins and gaps and marks what cannot be printed
 * here. readFile and readStandardFolders only find and size-check the bytes before calling parse.
 */
#include "core/labels/GlabelsTemplates.h"

#include "core/labels/Units.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>

namespace lorvan::labels {

namespace {

// Upper bound on a layout's nx and ny; a count outside 1 to this value refuses the whole file.
constexpr int kMostLabelsPerSide = 1000;

// A paper name as it appears in a template's size attribute, its size in millimetres, and the
// shorter name stored on the sheet.
struct Paper {
    const char *id;
    double widthMm;
    double heightMm;
    const char *shown;
};

// The paper names the template files use for their common sizes.
constexpr Paper kPapers[] = {
    {"A3", 297, 420, "A3"},
    {"A4", 210, 297, "A4"},
    {"A5", 148, 210, "A5"},
    {"A6", 105, 148, "A6"},
    {"B5", 176, 250, "B5"},
    {"US-Letter", 215.9, 279.4, "Letter"},
    {"US-Legal", 215.9, 355.6, "Legal"},
    {"US-Executive", 184.15, 266.7, "Executive"},
};

// The one label element of a template; width and height are in hundredths of a millimetre, and
// round and CD labels get their diameter for both.
struct Shape {
    QString kind; // element name: Label-rectangle, Label-round, ...
    qint64 width = 0;
    qint64 height = 0;
    QList<std::array<qint64, 6>> layouts; // nx, ny, x0, y0, dx, dy (nx, ny as counts)
};

// What the first pass collects for one Template element before equivalents are resolved: equiv
// names another part of the same maker, paperWidth and paperHeight stay 0 while the size is
// unknown, and line is where the Template began, for the missing-shape error.
struct Entry {
    CatalogueSheet sheet;
    QString equiv;
    QString paperId;
    qint64 paperWidth = 0;
    qint64 paperHeight = 0;
    bool hasShape = false;
    Shape shape;
    qint64 line = 0;
};

// Reads one attribute, trimmed; an absent attribute reads as an empty string, which the callers
// treat as missing.
QString attr(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toString().trimmed();
}

// Replaces entry.sheet with the geometry derived from the paper size and the first layout, keeping
// the sheet's identity fields. Reasons are kept first come: a non-rectangular shape or more than
// one layout is recorded before anything else, and only when neither applies are overlapping
// labels or labels running past the right or bottom edge checked.
void fillGeometry(Entry &entry)
{
    CatalogueSheet &s = entry.sheet;
    const Shape &shape = entry.shape;
    if (shape.kind != QLatin1String("Label-rectangle")) {
        s.unsupported = QStringLiteral("dikdörtgen olmayan etiket");
    } else if (shape.layouts.size() != 1) {
        s.unsupported = QStringLiteral("sayfada birden çok etiket düzeni");
    }
    // With no layout, a single label at the corner stands in so the geometry can still be
    // computed; parse has already marked such a sheet.
    const std::array<qint64, 6> layout = shape.layouts.value(0, std::array<qint64, 6>{1, 1, 0, 0, 0, 0});
    const int columns = int(layout[0]);
    const int rows = int(layout[1]);
    // The gap is the pitch minus the label size: dx 6604 and width 6350 give a horizontal gap of
    // 254. With one column there is no pitch and the gap is 0.
    const qint64 gapX = columns > 1 ? layout[4] - shape.width : 0;
    const qint64 gapY = rows > 1 ? layout[5] - shape.height : 0;
    // fromLayout builds a fresh sheet, so the identity fields and the reason found so far are
    // copied over from the old one before it is replaced.
    CatalogueSheet geometry = CatalogueSheet::fromLayout(entry.paperWidth, entry.paperHeight, columns, rows,
                                                         shape.width, shape.height, layout[2], layout[3], gapX, gapY);
    geometry.maker = s.maker;
    geometry.code = s.code;
    geometry.paper = s.paper;
    geometry.description = s.description;
    geometry.source = s.source;
    geometry.unsupported = s.unsupported;
    // A negative gap means the pitch is smaller than the label, so neighbouring labels overlap.
    if (geometry.unsupported.isEmpty() && (gapX < 0 || gapY < 0))
        geometry.unsupported = QStringLiteral("etiketler üst üste biniyor");
    // A negative right or bottom margin on the derived sheet means the labels run past the paper.
    if (geometry.unsupported.isEmpty() && (geometry.sheet.rightMargin < 0 || geometry.sheet.bottomMargin < 0))
        geometry.unsupported = QStringLiteral("etiketler sayfaya sığmıyor");
    s = geometry;
}

} // namespace

// readStandardFolders searches these in this order, system-wide folders first and then folders
// under the user's home.
QStringList GlabelsTemplates::standardFolders()
{
    const QString home = QDir::homePath();
    return {QStringLiteral("/usr/share/libglabels-3.0/templates"),
            QStringLiteral("/usr/local/share/libglabels-3.0/templates"),
            QStringLiteral("/usr/share/glabels-qt/templates"),
            QStringLiteral("/usr/local/share/glabels-qt/templates"),
            home + QStringLiteral("/.config/libglabels/templates"),
            home + QStringLiteral("/.local/share/glabels-qt/templates"),
            home + QStringLiteral("/.glabels")};
}

// Example: "63.5mm" loses its two-letter suffix, keeps a factor of 1 and gives 63.5 mm. "72" has
// no suffix and is read as points, 72 × 25.4 / 72 = 25.4 mm. Text that is not a finite number
// gives no value. Negative numbers pass through here, and needLength in parse refuses them.
std::optional<qint64> GlabelsTemplates::length(const QString &text)
{
    struct Unit {
        const char *suffix;
        double millimetres;
    };
    constexpr Unit kUnits[] = {{"pt", 25.4 / 72}, {"in", 25.4}, {"mm", 1}, {"cm", 10}, {"pc", 25.4 / 6}};
    QString number = text.trimmed();
    double factor = 25.4 / 72;
    for (const Unit &unit : kUnits) {
        if (number.endsWith(QLatin1String(unit.suffix))) {
            // Each suffix in the table is two letters long, so chopping two characters leaves only
            // the number.
            number.chop(2);
            factor = unit.millimetres;
            break;
        }
    }
    bool ok = false;
    // The number is trimmed again, so a space between number and unit is accepted.
    const double value = number.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return Units::toHundredths(value * factor);
}

// One forward pass over the XML fills entries. current points at the entry of the Template element
// being read and is cleared when that element ends. problem holds only the first error, and the
// loop stops as soon as it is set.
Result<QList<CatalogueSheet>> GlabelsTemplates::parse(const QByteArray &data, const QString &source)
{
    QXmlStreamReader xml(data);
    QList<Entry> entries;
    Entry *current = nullptr;
    bool inShape = false;
    bool rootSeen = false;
    QString problem;
    // Keeps the first reason only, prefixed with the reader's current line.
    const auto fail = [&](const QString &why) {
        if (problem.isEmpty())
            problem = QStringLiteral("satır %1: %2").arg(xml.lineNumber()).arg(why);
    };
    // Reads a required length attribute. A missing, unreadable or negative value records a problem
    // and returns 0, and reading stops at the loop's next test.
    const auto needLength = [&](const char *name) -> qint64 {
        const QString text = attr(xml, name);
        const std::optional<qint64> value = length(text);
        if (!value || *value < 0) {
            fail(QStringLiteral("\"%1\" değeri bir uzunluk değil: \"%2\"").arg(QLatin1String(name), text));
            return 0;
        }
        return *value;
    };

    while (problem.isEmpty() && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            // The first element decides what the file is: a Glabels-templates root is skipped,
            // while a lone Template root is handled below as the file's only template.
            if (!rootSeen) {
                rootSeen = true;
                if (name != QLatin1String("Glabels-templates") && name != QLatin1String("Template"))
                    fail(QStringLiteral("gLabels şablon dosyası değil (kök öğe \"%1\").").arg(name));
                if (name != QLatin1String("Template"))
                    continue;
            }
            if (name == QLatin1String("Template")) {
                // entries is appended to only when a Template starts, and that sets current anew,
                // so the pointer stays valid while this template is read.
                entries.append(Entry{});
                current = &entries.last();
                current->line = xml.lineNumber();
                current->sheet.maker = attr(xml, "brand");
                current->sheet.code = attr(xml, "part");
                current->sheet.description = attr(xml, "description");
                current->sheet.source = source;
                current->equiv = attr(xml, "equiv");
                current->paperId = attr(xml, "size");
                // A missing brand or part refuses the whole file. So does a template with neither
                // a size nor an equiv to take one from.
                if (current->sheet.maker.isEmpty() || current->sheet.code.isEmpty())
                    fail(QStringLiteral("şablonun \"brand\" ve \"part\" değerleri yok."));
                if (current->equiv.isEmpty() && current->paperId.isEmpty())
                    fail(QStringLiteral("\"%1\" şablonunun kağıt boyu (\"size\") yok.").arg(current->sheet.code));
                // A size of Other gives the paper's own width and height, and its shown name is
                // built from those lengths.
                if (current->paperId == QLatin1String("Other") || current->paperId == QLatin1String("other")) {
                    current->paperWidth = needLength("width");
                    current->paperHeight = needLength("height");
                    current->sheet.paper = QStringLiteral("%1 x %2 mm")
                                               .arg(Units::hundredthsText(current->paperWidth),
                                                    Units::hundredthsText(current->paperHeight));
                } else if (!current->paperId.isEmpty()) {
                    current->sheet.paper = current->paperId;
                    bool known = false;
                    // Paper ids are distinct, so at most one entry matches. Its millimetres become
                    // hundredths, so A4 gives 21000 by 29700.
                    for (const Paper &paper : kPapers) {
                        if (current->paperId == QLatin1String(paper.id)) {
                            current->paperWidth = *Units::toHundredths(paper.widthMm);
                            current->paperHeight = *Units::toHundredths(paper.heightMm);
                            current->sheet.paper = QLatin1String(paper.shown);
                            known = true;
                        }
                    }
                    // An unknown size keeps the paper dimensions at 0, which later skips
                    // fillGeometry, and marks the sheet unsupported instead of refusing the file.
                    if (!known)
                        current->sheet.unsupported = QStringLiteral("kağıt boyu bilinmiyor (%1)").arg(current->paperId);
                }
            } else if (name.startsWith(QLatin1String("Label-"))) {
                // A shape outside a template, or a second shape in one, refuses the file; break
                // leaves the read loop with problem already set.
                if (!current) {
                    fail(QStringLiteral("etiket tanımı bir şablonun içinde değil."));
                    break;
                }
                if (current->hasShape) {
                    fail(QStringLiteral("\"%1\" şablonunda birden çok etiket tanımı var.").arg(current->sheet.code));
                    break;
                }
                // Any Label- element counts as the shape, including one not named below. Its sizes
                // then stay 0, and fillGeometry marks it as non-rectangular.
                current->hasShape = true;
                inShape = true;
                current->shape.kind = name.toString();
                if (name == QLatin1String("Label-rectangle")) {
                    current->shape.width = needLength("width");
                    current->shape.height = needLength("height");
                } else if (name == QLatin1String("Label-round")) {
                    // Round and CD labels are sized by their bounding square: a radius of 10 mm
                    // gives 20 by 20 mm.
                    current->shape.width = current->shape.height = 2 * needLength("radius");
                } else if (name == QLatin1String("Label-ellipse")) {
                    current->shape.width = needLength("width");
                    current->shape.height = needLength("height");
                } else if (name == QLatin1String("Label-cd")) {
                    current->shape.width = current->shape.height = 2 * needLength("radius");
                }
            } else if (name == QLatin1String("Layout")) {
                // inShape makes a Layout valid only inside the shape element of the current
                // template.
                if (!current || !inShape) {
                    fail(QStringLiteral("\"Layout\" bir etiket tanımının içinde değil."));
                    break;
                }
                bool nxOk = false;
                bool nyOk = false;
                const int nx = attr(xml, "nx").toInt(&nxOk);
                const int ny = attr(xml, "ny").toInt(&nyOk);
                // Counts that are not whole numbers, or that fall outside 1 to kMostLabelsPerSide,
                // refuse the file.
                if (!nxOk || !nyOk || nx < 1 || ny < 1 || nx > kMostLabelsPerSide || ny > kMostLabelsPerSide) {
                    fail(QStringLiteral("\"nx\" ve \"ny\" 1 ile %1 arasında olmalı.").arg(kMostLabelsPerSide));
                    break;
                }
                const qint64 x0 = needLength("x0");
                const qint64 y0 = needLength("y0");
                // A pitch is needed only when there is more than one label along that side, so a
                // single-column layout may omit dx.
                const qint64 dx = nx > 1 ? needLength("dx") : 0;
                const qint64 dy = ny > 1 ? needLength("dy") : 0;
                current->shape.layouts.append({nx, ny, x0, y0, dx, dy});
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Closing the shape ends the place where a Layout may appear. Closing the Template
            // clears current, so a later shape or layout outside a template fails.
            if (xml.name().startsWith(QLatin1String("Label-")))
                inShape = false;
            else if (xml.name() == QLatin1String("Template"))
                current = nullptr;
        }
    }
    // The reader's own syntax error is reported only when no problem was recorded earlier, with
    // the line where it stopped.
    if (problem.isEmpty() && xml.hasError())
        problem = QStringLiteral("satır %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    // No start element was ever seen, so the file had no root at all.
    if (problem.isEmpty() && !rootSeen)
        problem = QStringLiteral("dosya boş.");
    if (!problem.isEmpty())
        return Error{QStringLiteral("gLabels şablon dosyası okunamadı (%1): %2").arg(source, problem), {}};

    // A template equal to another of the same maker takes its shape and paper; it may come first.
    QHash<QString, const Entry *> byPart;
    // Only templates without equiv are keyed, by maker and part joined with a newline, so an equiv
    // naming another equivalent is not found, and a repeated maker and part keeps the later
    // template. The map is complete before any lookup, which lets an equivalent precede its
    // original. The pointers stay valid because entries is not changed again.
    for (const Entry &entry : std::as_const(entries))
        if (entry.equiv.isEmpty())
            byPart.insert(entry.sheet.maker + QLatin1Char('\n') + entry.sheet.code, &entry);
    QList<CatalogueSheet> sheets;
    // Each entry is taken by copy, so filling in an equivalent never alters the entries that
    // byPart points at.
    for (Entry entry : std::as_const(entries)) {
        if (!entry.equiv.isEmpty()) {
            const Entry *original = byPart.value(entry.sheet.maker + QLatin1Char('\n') + entry.equiv);
            // An equivalent whose original is absent is listed as unsupported at once and skips
            // the shape check below.
            if (!original) {
                entry.sheet.unsupported = QStringLiteral("eşdeğeri (%1) bu dosyada yok").arg(entry.equiv);
                sheets.append(entry.sheet);
                continue;
            }
            // The equivalent takes the original's shape and paper, and its own description and
            // reason win when it has them.
            entry.shape = original->shape;
            entry.hasShape = original->hasShape;
            entry.paperWidth = original->paperWidth;
            entry.paperHeight = original->paperHeight;
            entry.sheet.paper = original->sheet.paper;
            if (entry.sheet.description.isEmpty())
                entry.sheet.description = original->sheet.description;
            if (entry.sheet.unsupported.isEmpty())
                entry.sheet.unsupported = original->sheet.unsupported;
        }
        // A template left without a shape, its own or its original's, refuses the whole file with
        // the line where it began.
        if (!entry.hasShape) {
            return Error{QStringLiteral("gLabels şablon dosyası okunamadı (%1): satır %2: \"%3\" şablonunda etiket "
                                        "tanımı yok.")
                             .arg(source)
                             .arg(entry.line)
                             .arg(entry.sheet.code),
                         {}};
        }
        // A shape with no Layout is still listed, marked as having no layout.
        if (entry.shape.layouts.isEmpty() && entry.sheet.unsupported.isEmpty())
            entry.sheet.unsupported = QStringLiteral("etiket düzeni yok");
        // A reason known before the geometry is derived, such as an unknown paper size or no
        // layout, is restored afterwards, so it outranks whatever fillGeometry finds.
        const QString paperProblem = entry.sheet.unsupported;
        // Without a known paper size no geometry can be derived, and the sheet keeps only its
        // identity and its reason.
        if (entry.paperWidth > 0 && entry.paperHeight > 0)
            fillGeometry(entry);
        if (!paperProblem.isEmpty())
            entry.sheet.unsupported = paperProblem;
        sheets.append(entry.sheet);
    }
    return sheets;
}

Result<QList<CatalogueSheet>> GlabelsTemplates::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("gLabels şablon dosyası açılamadı: %1 (%2)").arg(path, file.errorString()), {}};
    // Files over kMaxFileSize are refused before reading. The read itself is also capped one byte
    // past the limit.
    if (file.size() > kMaxFileSize)
        return Error{QStringLiteral("gLabels şablon dosyası çok büyük: %1").arg(path), {}};
    return parse(file.read(kMaxFileSize + 1), path);
}

QList<CatalogueSheet> GlabelsTemplates::readStandardFolders(QStringList *problems)
{
    QList<CatalogueSheet> sheets;
    // Folders that do not exist are skipped. Within a folder, readable files matching either
    // pattern are read in name order, and their sheets are joined in that order with no repeats
    // removed.
    for (const QString &folder : standardFolders()) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        const QStringList files = dir.entryList({QStringLiteral("*-templates.xml"), QStringLiteral("*.template")},
                                                QDir::Files | QDir::Readable, QDir::Name);
        for (const QString &name : files) {
            auto read = readFile(dir.filePath(name));
            // A refused file contributes no sheet, and its message is kept only when problems is
            // not null.
            if (read)
                sheets += *read;
            else if (problems)
                problems->append(read.error().message);
        }
    }
    return sheets;
}

} // namespace lorvan::labels
