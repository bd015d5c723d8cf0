#pragma once

#include "core/agenda/AgendaEvent.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace lorvan::db {
class Dataset;
class Statement;
} // namespace lorvan::db

namespace lorvan::agenda {

// The mapping between an event and the columns of AJANDA, the same in both programs: AJANDA_ID id,
// PARENTID parentId, TYPE type, START1 start, FINIS finish, OPTIONS options, CAPTION caption,
// RECURRENCEINDEX recurrenceIndex, RECURRENCEINFO recurrenceInfo, RESOURCEID, LOCATION location,
// MESSAGE message, REMINDERDATE reminderDate, REMINDERMINUTES reminderMinutes, STATE state,
// LABELCOLOR labelColor, ACTUALSTART actualStart, ACTUALFINISH actualFinish, SYNCID and SPORTID
// (carried unchanged), REMINDERRESOURCES reminderResources. What the values mean is written down
// where the storage is defined (AgendaStorage.h).
class AjandaColumns {
public:
    // The insert list, in the order every statement of the table names it.
    static const QStringList &insertList();
    // The statements the storage writes with (":<COLUMN>" parameters; update and delete find the
    // row by ":OLD_AJANDA_ID").
    static QString insertSql();
    static QString updateSql();
    // The select list of every column, for "SELECT <list> FROM AJANDA ...". A blob up to
    // ShortTextBytes comes within the row in a column of its own ("<COLUMN>_TEXT"; the binary
    // REMINDERRESOURCES as octets); reading a blob costs a round trip per row, which for a month of
    // series costs more than all the rest of the row. read(statement) reads the blob column only
    // when that text is NULL.
    static QString selectList();
    static constexpr int ShortTextBytes = 4000;

    // Sets every column's parameter from the event (empty values as NULL).
    static void bind(db::Statement &statement, const AgendaEvent &event);

    // An event from a row, whatever gives the row: value(column name) returns the column's value.
    static AgendaEvent read(const std::function<QVariant(const QString &)> &value);
    // The current row of an open statement; positions starts empty for each statement and keeps the
    // column positions found on its first row.
    static AgendaEvent read(const db::Statement &statement, QList<int> &positions);
    // A row of an open dataset (the companion's AjandaTB over "SELECT * FROM AJANDA").
    static AgendaEvent read(const db::Dataset &dataset, int row);
};

} // namespace lorvan::agenda
