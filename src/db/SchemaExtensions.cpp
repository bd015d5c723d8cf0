#include "db/SchemaExtensions.h"

#include "db/Connection.h"
#include "db/ScriptRunner.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace lorvan::db {

namespace {

struct Column {
    const char *name;
    const char *type;
};

struct Table {
    const char *name;
    Column key; // created with the table
    QList<Column> columns; // added one by one, in this order, when missing
};

const QList<Table> &tables()
{
    static const QList<Table> list = {
        {"SABLON_OLCU",
         {"SABLON_ID", "INTEGER NOT NULL PRIMARY KEY"},
         {{"SOL_BOSLUK", "INTEGER"},
          {"SAG_BOSLUK", "INTEGER"},
          {"UST_BOSLUK", "INTEGER"},
          {"ALT_BOSLUK", "INTEGER"},
          {"SAYFA_ENI", "INTEGER"},
          {"SAYFA_BOYU", "INTEGER"},
          {"ETIKET_ENI", "INTEGER"},
          {"ETIKET_BOYU", "INTEGER"},
          {"YATAY_MESAFE", "INTEGER"},
          {"DIKEY_MESAFE", "INTEGER"},
          {"URUN", "VARCHAR(120)"},
          {"KAYMA_X", "INTEGER"},
          {"KAYMA_Y", "INTEGER"}}},
        // A label item's own text style, NULL drawing the item as before these columns; then what makes
        // an item a barcode.
        {"ALANLAR",
         {"ALANLAR_ID", "INTEGER NOT NULL PRIMARY KEY"},
         {{"FONT_ADI", "VARCHAR(100)"},
          {"RENK", "INTEGER"},
          {"YATAY_HIZA", "INTEGER"},
          {"SIGDIR", "INTEGER"},
          {"EN_KUCUK_FONT", "INTEGER"},
          {"ADRES_BLOGU", "INTEGER"},
          // Barcode items: NULL in the rows of text items.
          {"BARKOD_TURU", "INTEGER"},
          {"BARKOD_ICERIK", "INTEGER"}}},
    };
    return list;
}

Result<bool> exists(Connection &connection, const QString &table, const QString &column = {})
{
    Transaction transaction(&connection);
    Statement query(&transaction,
                    column.isEmpty()
                        ? QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME=:T")
                        : QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:T "
                                         "AND RDB$FIELD_NAME=:C"));
    query.setParam(QStringLiteral("T"), table);
    if (!column.isEmpty())
        query.setParam(QStringLiteral("C"), column);
    auto count = query.scalar();
    (void)transaction.commit();
    if (!count)
        return count.error();
    return count->toInt() > 0;
}

// Runs the definition unless the thing is there; a definition that fails because another program
// made the same addition meanwhile counts as done.
Result<void> add(Connection &connection, const QString &table, const QString &column, const QString &definition)
{
    auto there = exists(connection, table, column);
    if (!there)
        return there.error();
    if (*there)
        return success();
    if (auto run = ScriptRunner(&connection).run(definition + QLatin1Char(';')); !run) {
        if (auto now = exists(connection, table, column); now && *now)
            return success();
        return Error{QStringLiteral("Veritabanı güncellenemedi (%1): %2")
                         .arg(column.isEmpty() ? table : table + QLatin1Char('.') + column, run.error().message),
                     run.error().codes};
    }
    return success();
}

Result<void> applyOn(Connection &connection)
{
    for (const Table &table : tables()) {
        const QString name = QString::fromLatin1(table.name);
        if (auto made = add(connection, name, {},
                            QStringLiteral("CREATE TABLE %1 (%2 %3)")
                                .arg(name, QString::fromLatin1(table.key.name), QString::fromLatin1(table.key.type)));
            !made)
            return made;
        for (const Column &column : table.columns) {
            const QString columnName = QString::fromLatin1(column.name);
            if (auto added = add(
                    connection, name, columnName,
                    QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(name, columnName, QString::fromLatin1(column.type)));
                !added)
                return added;
        }
    }
    return success();
}

} // namespace

Result<void> SchemaExtensions::apply(Connection &connection)
{
    // The checks and additions run on an attachment of their own, closed before the caller goes on. The
    // engine's metadata reads on the caller's attachment made its later detach crash inside the engine
    // once a write to the file had failed (a full disk, a read-only file).
    Connection own;
    if (Result<void> opened = own.open(connection.params()); !opened)
        return opened;
    Result<void> applied = applyOn(own);
    own.close();
    return applied;
}

} // namespace lorvan::db
