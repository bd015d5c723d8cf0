#pragma once

// Internal to the data layer: what a Statement holds, shared with Dataset, which reads the raw
// message buffer to pack rows without building a QVariant per cell.

#include "db/FirebirdApi.h"
#include "db/Statement.h"

#include <QHash>
#include <QPointer>

#include <vector>

namespace lorvan::db {

class Transaction;

// One column of an output message.
struct MessageColumn {
    ColumnInfo info;
    unsigned type = 0; // SQL_* without the null bit
    int subType = 0;
    int scale = 0;
    unsigned length = 0; // bytes in the message
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Reads a column list from message metadata.
QList<MessageColumn> describeMessage(Firebird::ThrowStatusWrapper *status, Firebird::IMessageMetadata *meta);

FieldType fieldTypeOf(unsigned sqlType, int subType, int scale);

// The value of one field of a message buffer; blobs are read through the attachment.
QVariant decodeField(const MessageColumn &column, const unsigned char *data, Firebird::ThrowStatusWrapper *status,
                     Firebird::IAttachment *attachment, Firebird::ITransaction *transaction);

// Dialect 1 timestamps.
QDateTime decodeTimestamp(const ISC_TIMESTAMP &ts);
ISC_TIMESTAMP encodeTimestamp(const QDateTime &dt);

struct Statement::Private {
    QPointer<Transaction> transaction;
    QString sql;
    QString firebirdSql;
    QStringList placeholders; // one name per "?"
    QHash<QString, QVariant> params;

    Firebird::IAttachment *preparedOn = nullptr;
    Firebird::IStatement *statement = nullptr;
    Firebird::IMessageMetadata *inMeta = nullptr;
    Firebird::IMessageMetadata *outMeta = nullptr;
    unsigned statementType = 0;
    QList<MessageColumn> columns;
    std::vector<unsigned char> outBuffer;

    Firebird::IResultSet *resultSet = nullptr;
    bool onRow = false;
    Error fetchError;

    ~Private();
    void releaseStatement();
    void closeCursor();
    // Prepares when not prepared yet on the transaction's current attachment.
    Result<void> prepare();
    Firebird::IAttachment *attachment() const;
    Firebird::ITransaction *transactionHandle() const;
    // A Firebird error as the caller gets it; a lost connection is noted on the connection.
    Error failed(const Firebird::FbException &e) const;

    // Builds the input message from the parameter values. Text is checked against the code page
    // first, so a refused value sends nothing (not even a blob).
    struct Input {
        Firebird::IMessageMetadata *meta = nullptr;
        std::vector<unsigned char> buffer;
        ~Input()
        {
            if (meta)
                meta->release();
        }
    };
    Result<void> bind(Firebird::ThrowStatusWrapper *status, Input &input);

    // Opens a cursor with the current parameters (used by Statement::open and Dataset).
    Result<void> openCursor();
};

} // namespace lorvan::db
