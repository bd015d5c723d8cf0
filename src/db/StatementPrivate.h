#pragma once

// Internal to the data layer: what a Statement holds, shared with Dataset, which reads the raw
// message buffer to pack rows without building a QVariant per cell.

#include "db/FieldCodec.h"
#include "db/FirebirdApi.h"
#include "db/Statement.h"

#include <QHash>
#include <QPointer>

#include <vector>

namespace lorvan::db {

class Transaction;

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
    // The timestamps of the open result, by their bytes in the message (see Statement::value).
    QHash<quint64, QVariant> timestamps;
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
