#pragma once

#include "core/Result.h"
#include "db/FieldType.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace lorvan::db {

class Connection;
class Transaction;

// An editable dataset over a select, in the manner of a classic data-aware dataset:
// the rows of the select are read into memory at open (packed compactly, decoded on access,
// blobs read on demand), one row is current, and it is edited through append/insert/edit,
// setField, post or cancel, remove. Insert and modify statements take ":COLUMN" parameters,
// modify/delete/refresh take ":OLD_<KEY>" for the key's value before the edit.
// A dataset with only a select is a read-only query.
// Committing is the data module's business: it hands its commit rule in as the commit step.
// When the connection is lost the rows stay as they are; after the next attachment a browsing
// dataset re-reads itself on the same record, and a row in editing keeps its typed values until
// it is stored or cancelled.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit Dataset(Transaction *transaction, QObject *parent = nullptr);
    ~Dataset() override;

    Transaction *transaction() const;

    void setSelectSql(const QString &sql);
    void setInsertSql(const QString &sql);
    void setModifySql(const QString &sql);
    void setDeleteSql(const QString &sql);
    void setRefreshSql(const QString &sql);
    QString selectSql() const { return m_selectSql; }
    // On append/insert the key field takes GEN_ID(generator, 1) at once.
    void setGenerator(const QString &generator, const QString &keyField);
    bool isReadOnly() const;

    // The commit rule, run after a store (and, when wanted, a deletion) has reached the database and
    // before the dataset takes it as done. When the statement or this step fails, the change is
    // taken back in the transaction (which under the rule holds nothing else), a store keeps the row
    // in editing with the typed values and a deletion keeps the row, and nothing of it can be
    // committed later along with another change.
    using CommitStep = std::function<Result<void>(Dataset *)>;
    void setCommitStep(CommitStep step, bool afterDelete);

    // Parameters of the select.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;

    Result<void> open();
    void close();
    bool isOpen() const;
    // Re-runs the select, keeping the current row on the same key when the key is still there.
    // When the select fails the rows read before stay (a list the database cannot give now is not
    // an empty list).
    Result<void> reopen();

    // Navigation.
    int rowCount() const;
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    void first();
    void last();
    void next();
    void prior();
    bool isEmpty() const { return rowCount() == 0; }
    bool bof() const;
    bool eof() const;
    // Moves to the first row whose field equals the value (text compared case-sensitively).
    bool locate(const QString &field, const QVariant &value);

    // Fields.
    int fieldCount() const;
    QString fieldName(int column) const;
    int fieldIndex(const QString &name) const; // -1 if none, case-insensitive
    FieldType fieldType(int column) const;
    int fieldLength(int column) const; // characters, 0 for non-text
    ColumnInfo fieldInfo(int column) const;
    // The stored value of a cell.
    QVariant value(int row, int column) const;
    // The current row's value; in Edit/Insert the pending one.
    QVariant field(const QString &name) const;
    QVariant field(int column) const;
    // In Edit: the value before editing.
    QVariant oldField(const QString &name) const;

    // Editing.
    State state() const { return m_state; }
    Result<void> append();
    Result<void> insert();
    Result<void> edit();
    // Refuses text the code page cannot hold and text longer than the column (Turkish message
    // naming the field); the row stays in editing either way. Starts editing when browsing.
    Result<void> setField(const QString &name, const QVariant &value);
    Result<void> post();
    void cancel();
    Result<void> remove();
    Result<void> refresh();
    bool isModified() const { return m_modified; }

    // Detail of a master: re-queries with paramName set from the master's field whenever the
    // master's current row changes or it re-opens.
    void setMasterLink(Dataset *master, const QString &masterField, const QString &paramName);
    Dataset *master() const { return m_master; }

    // The last error of an operation that cannot return one (a detail re-query, a blob read).
    const Error &lastError() const { return m_lastError; }

    // Bytes held by the rows in memory (row buffers only).
    qint64 memoryUsage() const;

signals:
    void stateChanged(lorvan::db::Dataset::State state);
    void afterInsert();
    void afterPost();
    void afterDelete();
    void afterScroll();
    void currentRowChanged(int row);
    void fieldChanged(const QString &name);
    void rowsReset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    // A detail re-query or a read failed.
    void errorOccurred(const lorvan::Error &error);

private:
    struct Private;
    friend struct Private;

    Connection *connection() const;
    Result<void> openOnce();
    Result<void> storeRow(bool inserting);
    Result<void> removeRow(int row);
    Error takeBack(const Error &error);
    void resumeAfterReconnect();
    Result<void> startNewRow(int position);
    void setState(State state);
    void moveTo(int row, bool force = false);
    void followMaster();

    QPointer<Transaction> m_transaction;
    QString m_selectSql;
    QString m_insertSql;
    QString m_modifySql;
    QString m_deleteSql;
    QString m_refreshSql;
    QString m_generator;
    QString m_generatorField;
    QHash<QString, QVariant> m_params;
    State m_state = State::Inactive;
    int m_currentRow = -1;
    bool m_modified = false;
    QPointer<Dataset> m_master;
    QString m_masterField;
    QString m_masterParam;
    QMetaObject::Connection m_masterScroll;
    QMetaObject::Connection m_masterReset;
    Error m_lastError;
    CommitStep m_commitStep;
    bool m_commitDeletes = false;
    bool m_busy = false; // inside one of its own operations: a reconnect meanwhile does not re-read it
    std::unique_ptr<Private> d;
};

} // namespace lorvan::db
