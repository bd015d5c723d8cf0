/*
 * Connects CSV headers to KART columns and CSV rows to CardRecords. guess matches headers to
 * columns by a simplified spelling, readMapFile reads a saved "header=COLUMN" list that
 * mapFileText writes, and headerKey gives a short key for a header set. records applies the
 * resulting column list to parsed rows, converting dates and the S/F flag and noting faults;
 * exportRows turns cards back into caption-headed rows.
 */
#include "headless/cardio/CsvMapping.h"

#include "core/text/CardCaptions.h"
#include "core/text/Turkish.h"
#include "headless/cardio/CardStore.h"
#include "headless/cardlist/CardColumns.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>

namespace lorvan::cardio {

namespace {

// Letters and digits only, lower case, Turkish letters as their plain Latin ones.
QString plain(const QString &text)
{
    static const QHash<QChar, QChar> latin = {{QChar(0x00E7), QLatin1Char('c')}, {QChar(0x011F), QLatin1Char('g')},
                                              {QChar(0x0131), QLatin1Char('i')}, {QChar(0x00F6), QLatin1Char('o')},
                                              {QChar(0x015F), QLatin1Char('s')}, {QChar(0x00FC), QLatin1Char('u')}};
    QString out;
    // Lower-cases first, then keeps only ASCII letters and digits: "E-Posta" becomes "eposta".
    for (QChar c : text::Turkish::lower(text)) {
        c = latin.value(c, c);
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
    }
    return out;
}

QDate readDate(const QString &text)
{
    // Formats are tried in order and the first valid date wins: "05.03.1980" matches the first,
    // "1980-03-05" the third; anything else gives an invalid date.
    for (const QString &format :
         {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd"),
          QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate d = QDate::fromString(text.trimmed(), format);
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

const QStringList &CsvMapping::columns()
{
    static const QStringList list = [] {
        QStringList l;
        for (const text::CardCaption &entry : text::CardCaptions::all())
            l << entry.column;
        return l;
    }();
    return list;
}

QString CsvMapping::caption(const QString &column)
{
    // Own caption first, then the card list's caption, then the column name itself.
    if (const QString own = text::CardCaptions::of(column); !own.isEmpty())
        return own;
    const int listed = app::CardColumns::indexOf(column);
    return listed >= 0 ? app::CardColumns::all().at(listed).caption : column;
}

QString CsvMapping::guess(const QString &header)
{
    const QString key = plain(header);
    // A header with no letters or digits, such as "--", maps to nothing.
    if (key.isEmpty())
        return {};
    // A header matches by column name or caption after plain(); the other programs' names below
    // are tried only when none matches.
    for (const text::CardCaption &entry : text::CardCaptions::all())
        if (plain(entry.column) == key || plain(entry.caption) == key)
            return entry.column;
    // What other programs call them.
    static const QHash<QString, QString> others = {
        {QStringLiteral("ad"), QStringLiteral("ADI")},
        {QStringLiteral("isim"), QStringLiteral("ADI")},
        {QStringLiteral("firstname"), QStringLiteral("ADI")},
        {QStringLiteral("soyad"), QStringLiteral("SOYADI")},
        {QStringLiteral("lastname"), QStringLiteral("SOYADI")},
        {QStringLiteral("email"), QStringLiteral("MAIL")},
        {QStringLiteral("eposta"), QStringLiteral("MAIL")},
        {QStringLiteral("cep"), QStringLiteral("CEP_TEL_1")},
        {QStringLiteral("mobile"), QStringLiteral("CEP_TEL_1")},
        {QStringLiteral("firma"), QStringLiteral("UNVANI")},
        {QStringLiteral("company"), QStringLiteral("UNVANI")},
        {QStringLiteral("grup"), QStringLiteral("GRUP")},
        {QStringLiteral("not"), QStringLiteral("NOTLAR")},
        {QStringLiteral("tckimlikno"), QStringLiteral("TCKIMLIK")},
    };
    return others.value(key);
}

QStringList CsvMapping::guess(const QStringList &headers)
{
    QStringList fields;
    for (const QString &h : headers) {
        const QString f = guess(h);
        // A column is filled from one CSV column only: the first that names it.
        fields << (fields.contains(f) ? QString() : f);
    }
    return fields;
}

Result<QStringList> CsvMapping::readMapFile(const QString &path, const QStringList &headers)
{
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("%1 okunamadı: %2").arg(shown, file.errorString()), {}};
    // Files over 1 MiB are refused before reading.
    if (file.size() > 1024 * 1024)
        return Error{QStringLiteral("%1 eşleştirme dosyası için çok büyük.").arg(shown), {}};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QHash<QString, QString> byHeader;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The last "=" splits the line, so a header may contain "="; an empty column after it maps
        // the header to nothing.
        const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
        if (eq < 0)
            return Error{QStringLiteral("%1, satır %2: \"Başlık=KOLON\" bekleniyordu.").arg(shown).arg(i + 1), {}};
        const QString column = line.mid(eq + 1).trimmed().toUpper();
        if (!column.isEmpty() && !columns().contains(column))
            return Error{QStringLiteral("%1, satır %2: %3 diye bir kart alanı yok.").arg(shown).arg(i + 1).arg(column),
                         {}};
        // Headers are keyed trimmed; a later line for the same header replaces an earlier one.
        byHeader.insert(line.left(eq).trimmed(), column);
    }
    QStringList fields;
    for (const QString &h : headers) {
        // Every CSV header must be listed, and no column may take two headers; empty mappings may
        // repeat.
        if (!byHeader.contains(h.trimmed()))
            return Error{QStringLiteral("%1: \"%2\" sütunu eşleştirme dosyasında yok.").arg(shown, h), {}};
        const QString f = byHeader.value(h.trimmed());
        if (!f.isEmpty() && fields.contains(f))
            return Error{QStringLiteral("%1: %2 alanına iki sütun eşleştirilmiş.").arg(shown, f), {}};
        fields << f;
    }
    return fields;
}

QString CsvMapping::mapFileText(const QStringList &headers, const QStringList &fields)
{
    QString text;
    // A header without a field is written as "Header=", which readMapFile reads back as no column.
    for (int i = 0; i < headers.size(); ++i)
        text += headers.at(i).trimmed() + QLatin1Char('=') + fields.value(i) + QLatin1Char('\n');
    return text;
}

QString CsvMapping::headerKey(const QStringList &headers)
{
    // First 16 hex digits of the SHA-1 of the headers joined with U+001F, so ["ab","c"] and
    // ["a","bc"] get different keys.
    return QString::fromLatin1(
        QCryptographicHash::hash(headers.join(QChar(0x1F)).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

QList<CardRecord> CsvMapping::records(const QList<CsvFile::Row> &rows, const QStringList &fields)
{
    QList<CardRecord> out;
    out.reserve(rows.size());
    for (const CsvFile::Row &row : rows) {
        CardRecord r;
        r.sourceLine = row.line;
        // Cells past the last header are faults only when non-blank; a row shorter than the header
        // leaves the rest unset.
        if (row.fields.size() > fields.size())
            for (int i = static_cast<int>(fields.size()); i < row.fields.size(); ++i)
                if (!row.fields.at(i).trimmed().isEmpty())
                    r.faults << QStringLiteral("%1. sütun başlıkta yok (\"%2\")").arg(i + 1).arg(row.fields.at(i));
        for (int i = 0; i < fields.size() && i < row.fields.size(); ++i) {
            const QString &column = fields.at(i);
            const QString value = row.fields.at(i);
            // Unmapped columns and blank cells leave the field unset.
            if (column.isEmpty() || value.trimmed().isEmpty())
                continue;
            if (column == QLatin1String("DOGUM_TARIHI")) {
                const QDate d = readDate(value);
                if (d.isValid())
                    r.set(column, d);
                else
                    r.faults << QStringLiteral("DOGUM_TARIHI alanındaki \"%1\" tarih olarak okunamadı").arg(value);
            } else if (column == QLatin1String("FIRMA_SAHIS")) {
                const QString k = plain(value);
                // Any spelling that simplifies to s, sahis, f or firma is stored as the single
                // letter.
                if (k == QLatin1String("s") || k == QLatin1String("sahis"))
                    r.set(column, QStringLiteral("S"));
                else if (k == QLatin1String("f") || k == QLatin1String("firma"))
                    r.set(column, QStringLiteral("F"));
                else
                    r.faults << QStringLiteral("FIRMA_SAHIS alanı S ya da F olmalı, \"%1\" var").arg(value);
            } else {
                r.set(column, value);
            }
        }
        // A card with no FIRMA_SAHIS value set is taken as S; an unreadable value still leaves its
        // fault on the card.
        if (!r.has(QStringLiteral("FIRMA_SAHIS")))
            r.set(QStringLiteral("FIRMA_SAHIS"), QStringLiteral("S"));
        out << r;
    }
    return out;
}

QList<QStringList> CsvMapping::exportRows(const QList<CardRecord> &cards, const QStringList &fields)
{
    QList<QStringList> rows;
    QStringList header;
    for (const QString &f : fields)
        header << caption(f);
    rows << header;
    for (const CardRecord &c : cards) {
        QStringList row;
        for (const QString &f : fields) {
            const QVariant v = c.fields.value(f);
            // Dates are written as dd.MM.yyyy, the first format readDate tries, so an exported
            // file reads back with the same dates; other values use QVariant's string form.
            row << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("dd.MM.yyyy")) : v.toString());
        }
        rows << row;
    }
    return rows;
}

} // namespace lorvan::cardio
