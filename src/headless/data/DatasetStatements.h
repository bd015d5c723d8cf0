#pragma once

#include <QString>
#include <QStringList>

namespace lorvan::app {

// The five statements of a table's editable dataset, laid out line by line the way every
// dataset of the program writes them: insert and update name the columns of the insert list,
// update also sets the key, update and delete find the row by the key's old value
// (":OLD_<KEY>"), refresh lists the table's columns in their own order.
struct DatasetStatements {
    QString select;
    QString insert;
    QString modify;
    QString remove;
    QString refresh;

    static DatasetStatements build(const QString &table, const QString &key, const QStringList &insertColumns,
                                   const QStringList &refreshColumns);
};

// Column lists of the tables: insert lists (alphabetical) and the tables' own column order.
namespace columns {
QStringList kartInsert(bool withSec);
QStringList kartInOrder(bool withSec);
QStringList grupInsert();
QStringList grupInOrder();
QStringList notlarInsert();
QStringList notlarInOrder();
QStringList ajandaInsert();
QStringList ajandaInOrder();
QStringList sablonInsert();
QStringList sablonInOrder();
QStringList alanlarInsert();
QStringList alanlarInOrder();
} // namespace columns

} // namespace lorvan::app
