#pragma once

#include "core/Result.h"
#include "headless/cardio/CardRecord.h"
#include "headless/cardio/CsvFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lorvan::cardio {

// Which card column each CSV column fills. A header names its columns; the mapping gives one KART
// column (or none: the column is not taken) for each. The first guess matches headers with the
// column names and the program's captions ("Adı", "Cep Tel 1", "E-Mail" …), letter case and
// Turkish letters aside.
class CsvMapping {
public:
    // The columns a CSV file may fill (everything but the picture) and their captions.
    static const QStringList &columns();
    static QString caption(const QString &column);
    // The column a header names, empty when none.
    static QString guess(const QString &header);
    static QStringList guess(const QStringList &headers);

    // A map file: one line per CSV column, "Başlık=KOLON" (an empty KOLON skips the column).
    // Unknown column names are refused with their line.
    static Result<QStringList> readMapFile(const QString &path, const QStringList &headers);
    static QString mapFileText(const QStringList &headers, const QStringList &fields);
    // The key under which a mapping is remembered for files with the same header line.
    static QString headerKey(const QStringList &headers);

    // The cards of the rows after the header. A date that cannot be read or a person/firm value
    // other than S/F makes the card's fault; nothing is changed to fit.
    static QList<CardRecord> records(const QList<CsvFile::Row> &rows, const QStringList &fields);

    // Rows for export: the captions, then each card's values of the columns (dates as dd.MM.yyyy).
    static QList<QStringList> exportRows(const QList<CardRecord> &cards, const QStringList &fields);
};

} // namespace lorvan::cardio
