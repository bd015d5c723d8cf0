/*
 * Builds the SQL text for AJANDA's insert, update and select from one alphabetical column list,
 * binds an event's fields to statement parameters, and turns a row back into an event. bind() and
 * read() mirror each other: a zero parent, a negative occurrence number and empty text or bytes go
 * in as NULL and come back as 0, -1 and empty. A select built by selectList() carries each of the
 * three blob columns twice, as a short cast text and as the blob, and read(statement) chooses
 * between them on each row. A row can come from an open statement, a dataset or any name-to-value
 * function.
 */
#include "headless/agenda/AjandaColumns.h"

#include "db/Dataset.h"
#include "db/Statement.h"

#include <QList>

namespace lorvan::agenda {

namespace {

// Invalid times and empty strings are written as NULL; CAPTION and LOCATION are bound directly by
// bind() and so keep an empty string.
QVariant orNull(const QDateTime &t) { return t.isValid() ? QVariant(t) : QVariant(); }
QVariant orNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// A value that arrives as a DATE reads as 00:00 of that day, so it still gives a valid time.
QDateTime timeOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// The blobs, with the type their short content comes in within the row (see selectList): WIN1254
// has one byte a character, so the length in bytes is the length in characters that the cast needs;
// the binary blob comes as octets, untouched by any character set.
struct BlobCast {
    QString column;
    QString type;
};

const QList<BlobCast> &blobCasts()
{
    // Each cast holds ShortTextBytes, 4000: VARCHAR(4000) for the two texts, and VARCHAR(4000)
    // CHARACTER SET OCTETS for the binary REMINDERRESOURCES.
    static const QList<BlobCast> casts{
        {QStringLiteral("RECURRENCEINFO"), QStringLiteral("VARCHAR(%1)").arg(AjandaColumns::ShortTextBytes)},
        {QStringLiteral("MESSAGE"), QStringLiteral("VARCHAR(%1)").arg(AjandaColumns::ShortTextBytes)},
        {QStringLiteral("REMINDERRESOURCES"),
         QStringLiteral("VARCHAR(%1) CHARACTER SET OCTETS").arg(AjandaColumns::ShortTextBytes)},
    };
    return casts;
}

// Read for every column of every row: three comparisons cost less than hashing the name.
const BlobCast *blobCastOf(const QString &column)
{
    for (const BlobCast &b : blobCasts())
        if (b.column == column)
            return &b;
    return nullptr;
}

} // namespace

const QStringList &AjandaColumns::insertList()
{
    // 21 names in alphabetical order. insertSql(), updateSql() and selectList() all follow this
    // list, and bind() sets each parameter by name, so a column added here also needs its setParam
    // in bind().
    static const QStringList columns =
        QStringLiteral("ACTUALFINISH ACTUALSTART AJANDA_ID CAPTION FINIS LABELCOLOR LOCATION MESSAGE OPTIONS "
                       "PARENTID RECURRENCEINDEX RECURRENCEINFO REMINDERDATE REMINDERMINUTES REMINDERRESOURCES "
                       "RESOURCEID SPORTID START1 STATE SYNCID TYPE")
            .split(QLatin1Char(' '));
    return columns;
}

QString AjandaColumns::insertSql()
{
    QStringList params;
    for (const QString &c : insertList())
        params << QLatin1Char(':') + c;
    return QStringLiteral("insert into AJANDA\n  (%1)\nvalues\n  (%2)")
        .arg(insertList().join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

QString AjandaColumns::updateSql()
{
    QStringList sets;
    // Every column is set, AJANDA_ID included, while the row is found by :OLD_AJANDA_ID, so the
    // same statement can also rewrite the key.
    for (const QString &c : insertList())
        sets << QStringLiteral("  %1 = :%1").arg(c);
    return QStringLiteral("update AJANDA\nset\n%1\nwhere\n  AJANDA_ID = :OLD_AJANDA_ID")
        .arg(sets.join(QStringLiteral(",\n")));
}

QString AjandaColumns::selectList()
{
    // Built on the first call and then kept. For MESSAGE it gives "CASE WHEN OCTET_LENGTH(MESSAGE)
    // <= 4000 THEN CAST(MESSAGE AS VARCHAR(4000)) END AS MESSAGE_TEXT, MESSAGE". The CASE has no
    // ELSE, so a longer or NULL blob leaves MESSAGE_TEXT NULL.
    static const QString list = [] {
        QStringList items;
        for (const QString &c : insertList()) {
            const BlobCast *blob = blobCastOf(c);
            if (!blob) {
                items << c;
                continue;
            }
            items << QStringLiteral("CASE WHEN OCTET_LENGTH(%1) <= %2 THEN CAST(%1 AS %3) END AS %1_TEXT")
                         .arg(c)
                         .arg(ShortTextBytes)
                         .arg(blob->type);
            // The blob itself costs nothing until it is read, which read() does only for a long one.
            items << c;
        }
        return items.join(QStringLiteral(", "));
    }();
    return list;
}

void AjandaColumns::bind(db::Statement &s, const AgendaEvent &e)
{
    s.setParam(QStringLiteral("AJANDA_ID"), qint32(e.id));
    // A parentId of 0 and a negative recurrenceIndex mean the row is outside a series and are
    // written as NULL; read() turns those NULLs back into 0 and -1.
    s.setParam(QStringLiteral("PARENTID"), e.parentId != 0 ? QVariant(qint32(e.parentId)) : QVariant());
    s.setParam(QStringLiteral("TYPE"), qint32(e.type));
    s.setParam(QStringLiteral("START1"), orNull(e.start));
    s.setParam(QStringLiteral("FINIS"), orNull(e.finish));
    s.setParam(QStringLiteral("OPTIONS"), qint32(e.options));
    s.setParam(QStringLiteral("CAPTION"), e.caption);
    s.setParam(QStringLiteral("RECURRENCEINDEX"),
               e.recurrenceIndex >= 0 ? QVariant(qint32(e.recurrenceIndex)) : QVariant());
    s.setParam(QStringLiteral("RECURRENCEINFO"), orNull(e.recurrenceInfo));
    s.setParam(QStringLiteral("RESOURCEID"), e.resourceId);
    s.setParam(QStringLiteral("LOCATION"), e.location);
    s.setParam(QStringLiteral("MESSAGE"), orNull(e.message));
    s.setParam(QStringLiteral("REMINDERDATE"), orNull(e.reminderDate));
    s.setParam(QStringLiteral("REMINDERMINUTES"), qint32(e.reminderMinutes));
    s.setParam(QStringLiteral("STATE"), qint32(e.state));
    s.setParam(QStringLiteral("LABELCOLOR"), qint32(e.labelColor));
    s.setParam(QStringLiteral("ACTUALSTART"), orNull(e.actualStart));
    s.setParam(QStringLiteral("ACTUALFINISH"), orNull(e.actualFinish));
    s.setParam(QStringLiteral("SYNCID"), e.syncId);
    s.setParam(QStringLiteral("SPORTID"), e.sportId);
    s.setParam(QStringLiteral("REMINDERRESOURCES"),
               e.reminderResources.isEmpty() ? QVariant() : QVariant(e.reminderResources));
}

AgendaEvent AjandaColumns::read(const std::function<QVariant(const QString &)> &value)
{
    AgendaEvent e;
    e.id = value(QStringLiteral("AJANDA_ID")).toInt();
    e.parentId = value(QStringLiteral("PARENTID")).toInt();
    e.type = EventType(value(QStringLiteral("TYPE")).toInt());
    e.start = timeOf(value(QStringLiteral("START1")));
    e.finish = timeOf(value(QStringLiteral("FINIS")));
    e.options = value(QStringLiteral("OPTIONS")).toInt();
    e.caption = value(QStringLiteral("CAPTION")).toString();
    const QVariant index = value(QStringLiteral("RECURRENCEINDEX"));
    // A missing column (invalid QVariant) and a NULL both give -1.
    e.recurrenceIndex = index.isNull() || !index.isValid() ? -1 : index.toInt();
    e.recurrenceInfo = value(QStringLiteral("RECURRENCEINFO")).toString();
    e.resourceId = value(QStringLiteral("RESOURCEID"));
    e.location = value(QStringLiteral("LOCATION")).toString();
    e.message = value(QStringLiteral("MESSAGE")).toString();
    e.reminderDate = timeOf(value(QStringLiteral("REMINDERDATE")));
    e.reminderMinutes = value(QStringLiteral("REMINDERMINUTES")).toInt();
    const QVariant state = value(QStringLiteral("STATE"));
    // A missing or NULL STATE reads as busy, not as 0 (free).
    e.state = state.isValid() && !state.isNull() ? state.toInt() : int(EventState::Busy);
    e.labelColor = value(QStringLiteral("LABELCOLOR")).toInt();
    e.actualStart = timeOf(value(QStringLiteral("ACTUALSTART")));
    e.actualFinish = timeOf(value(QStringLiteral("ACTUALFINISH")));
    e.syncId = value(QStringLiteral("SYNCID"));
    e.sportId = value(QStringLiteral("SPORTID"));
    e.reminderResources = value(QStringLiteral("REMINDERRESOURCES")).toByteArray();
    return e;
}

AgendaEvent AjandaColumns::read(const db::Statement &statement, QList<int> &positions)
{
    // read() asks for the columns in the same order on every row: their positions are found on the
    // first row and then taken in turn.
    const bool first = positions.isEmpty();
    // asked counts the lookups made on this row and indexes positions. A column the statement
    // lacks is recorded as -1 and reads as an invalid QVariant.
    qsizetype asked = 0;
    auto positionOf = [&](const QString &name) {
        if (first)
            positions.append(statement.columnIndex(name));
        const int at = asked < positions.size() ? positions.at(asked) : -1;
        ++asked;
        return at;
    };
    auto valueOf = [&](const QString &name) {
        const int at = positionOf(name);
        return at >= 0 ? statement.value(at) : QVariant();
    };
    return read([&](const QString &name) {
        // A short blob comes within the row (see selectList); only a long one is read as a blob.
        if (blobCastOf(name)) {
            // A blob column takes two positions, first the _TEXT one and then the blob's. When the
            // statement has no _TEXT column the text is invalid, which counts as null, so a select
            // not built by selectList() reads the blob directly.
            const QVariant text = valueOf(name + QLatin1String("_TEXT"));
            const int blobAt = positionOf(name);
            return text.isNull() && blobAt >= 0 ? statement.value(blobAt) : text;
        }
        return valueOf(name);
    });
}

AgendaEvent AjandaColumns::read(const db::Dataset &dataset, int row)
{
    return read([&](const QString &name) {
        // The field is looked up by name on every call. A column the dataset lacks reads as
        // invalid, which read() maps to 0, -1, empty or busy.
        const int column = dataset.fieldIndex(name);
        return column >= 0 ? dataset.value(row, column) : QVariant();
    });
}

} // namespace lorvan::agenda
