#pragma once

#include "core/Result.h"
#include "core/agenda/Occurrence.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace lorvan::agenda {

// The agenda as an Excel 97 workbook ("Excel'e->"): one sheet, and for each event in order a block
// of nine rows in two columns: "Olay <n>" (numbered from 0), the seven captions with their values,
// an empty row. Each occurrence of a series counts as an event of its own.
class AgendaWorkbook {
public:
    static constexpr int RowsPerEvent = 9;

    // The fixed period of the export: events starting from 1 January 2000 up to, not including,
    // 1 January 2050.
    static QDateTime periodStart() { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); }
    static QDateTime periodEnd() { return QDateTime(QDate(2050, 1, 1), QTime(0, 0)); }

    // The chosen name with its extension replaced by ".xls", or ".xls" added when it has none.
    static QString xlsFileName(const QString &chosen);

    // The occurrences the export writes, from what the period's query gave: those starting inside
    // the period, in order of start.
    static QList<Occurrence> exported(const QList<Occurrence> &occurrences);

    // Writes the blocks; the file replaces an existing one only when it is complete. Returns the
    // number of events written.
    static Result<int> write(const QString &path, const QList<Occurrence> &occurrences);

    // What the program shows afterwards, also after a failure (the error then follows it).
    static QString completionMessage() { return QStringLiteral("Excele gönderme işlemi tamamlandı.."); }
    static QString sheetName() { return QStringLiteral("Ajanda"); }
};

} // namespace lorvan::agenda
