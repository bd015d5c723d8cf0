/*
 * Wraps a Firebird statement prepared on a Transaction. Named ":NAME" parameters are rewritten to
 * "?" markers, values are bound by position through FieldCodec, and rows are fetched from a cursor
 * into one output buffer that value decodes column by column. The state lives in
 * Statement::Private: the prepared statement, its input and output metadata, the cursor and the
 * current-row flag. A statement is prepared lazily by execute, open or prepare, and prepared again
 * when the transaction's attachment has changed; setSql drops the prepared state. API errors pass
 * through failed to the connection, and a failing fetch or read is kept in fetchError.
 */
#include "db/Statement.h"

#include "core/text/Windows1254.h"
#include "db/Connection.h"
#include "db/FirebirdStatus.h"
#include "db/StatementPrivate.h"
#include "db/Transaction.h"

#include <QCoreApplication>

#include <ibase.h>

#include <cstring>

using namespace Firebird;

namespace lorvan::db {

// ---- Statement::Private -----------------------------------------------------------------------

Statement::Private::~Private() { releaseStatement(); }

// Null when there is no transaction or the transaction has no connection; callers treat that case
// as not open.
IAttachment *Statement::Private::attachment() const
{
    if (!transaction || !transaction->connection())
        return nullptr;
    return transaction->connection()->attachment();
}

ITransaction *Statement::Private::transactionHandle() const { return transaction ? transaction->handle() : nullptr; }

// Converts the exception to an Error and, when there is a connection, returns what the
// connection's noteError gives back for it.
Error Statement::Private::failed(const FbException &e) const
{
    const Error error = FirebirdApi::toError(e);
    if (!transaction || !transaction->connection())
        return error;
    return transaction->connection()->noteError(error);
}

// Also clears the current-row flag and the timestamp cache, so value reads nothing once the cursor
// is closed. If closing the cursor throws, the handle is released instead, and resultSet is
// cleared either way.
void Statement::Private::closeCursor()
{
    onRow = false;
    timestamps.clear();
    if (!resultSet)
        return;
    FirebirdStatus st;
    try {
        resultSet->close(&st);
    } catch (const FbException &) {
        resultSet->release();
    }
    resultSet = nullptr;
}

// The cursor is closed first, since it belongs to the statement. Afterwards preparedOn is null, so
// the next prepare starts over.
void Statement::Private::releaseStatement()
{
    closeCursor();
    if (inMeta)
        inMeta->release();
    if (outMeta)
        outMeta->release();
    if (statement)
        statement->release();
    inMeta = outMeta = nullptr;
    statement = nullptr;
    preparedOn = nullptr;
    columns.clear();
    outBuffer.clear();
}

Result<void> Statement::Private::prepare()
{
    if (!transaction)
        return FirebirdApi::notOpen();
    // Starting comes first: after a lost connection it attaches again.
    if (Result<void> started = transaction->ensureStarted(); !started)
        return started;
    IAttachment *att = attachment();
    if (!att)
        return FirebirdApi::notOpen();
    // A statement prepared on the same attachment is reused. After a reconnect the attachment
    // differs, so the old handles are dropped and the SQL is prepared again.
    if (statement && preparedOn == att)
        return success();
    releaseStatement();
    FirebirdStatus st;
    try {
        // The SQL with "?" markers, encoded in Windows-1254; text this encoding cannot hold fails
        // before anything is prepared.
        Result<QByteArray> encoded = text::Windows1254::encode(firebirdSql);
        if (!encoded) {
            releaseStatement();
            return encoded.error();
        }
        const QByteArray &text = encoded.value();
        statement =
            att->prepare(&st, transaction->handle(), unsigned(text.size()), text.constData(),
                         unsigned(transaction->connection()->params().dialect), IStatement::PREPARE_PREFETCH_METADATA);
        statementType = statement->getType(&st);
        inMeta = statement->getInputMetadata(&st);
        outMeta = statement->getOutputMetadata(&st);
        // The output columns and the size of one output message come from the metadata, so next
        // can fetch each row into outBuffer.
        columns = FieldCodec::describe(&st, outMeta);
        outBuffer.assign(outMeta->getMessageLength(&st), 0);
    } catch (const FbException &e) {
        Error error = failed(e);
        releaseStatement();
        return error;
    }
    preparedOn = att;
    return success();
}

Result<void> Statement::Private::bind(ThrowStatusWrapper *st, Input &input)
{
    // Binds the stored values to the "?" markers in order and fills input with the metadata and
    // the message to send. With no markers, input stays empty and callers pass the statement's own
    // input metadata instead.
    const unsigned count = inMeta->getCount(st);
    if (count == 0)
        return success();

    // Everything that can be refused is refused before anything goes to the database.
    QList<QVariant> values;
    QList<QByteArray> bytes;
    values.reserve(count);
    bytes.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        // Markers are matched by position to the names translateParams collected, so a name used
        // twice gets the same value in both places. A name never set, or a marker without a name,
        // binds the default QVariant from params.value.
        const QString name = i < unsigned(placeholders.size()) ? placeholders.at(i) : QString();
        const QVariant v = params.value(name);
        values.append(v);
        // All values are encoded before any blob is written or metadata is built, so a value that
        // cannot be encoded fails with nothing sent.
        if (FieldCodec::isNull(v))
            continue;
        Result<QByteArray> encoded = FieldCodec::bytesOf(v);
        if (!encoded)
            return encoded.error();
        bytes[i] = encoded.value();
    }

    QList<MessageColumn> fields;
    fields.reserve(count);
    IMetadataBuilder *builder = inMeta->getBuilder(st);
    try {
        for (unsigned i = 0; i < count; ++i) {
            MessageColumn declared;
            // The low bit of a Firebird SQL type only marks a nullable column, so it is cleared
            // here.
            declared.type = inMeta->getType(st, i) & ~1u;
            declared.subType = inMeta->getSubType(st, i);
            declared.scale = inMeta->getScale(st, i);
            declared.length = inMeta->getLength(st, i);
            declared.charSet = inMeta->getCharSet(st, i);
            // FieldCodec may choose a type for the value other than the declared one, and the
            // builder is told that type. NULL values and blobs keep the declared type. A VARCHAR
            // gets a character set, while a timestamp gets neither a character set nor a scale.
            const MessageColumn field = FieldCodec::parameterField(declared, values.at(i), bytes.at(i));
            if (!FieldCodec::isNull(values.at(i)) && field.type != SQL_BLOB) {
                builder->setType(st, i, field.type);
                builder->setLength(st, i, field.length);
                if (field.type == SQL_VARYING)
                    builder->setCharSet(st, i, field.charSet);
                else if (field.type != SQL_TIMESTAMP)
                    builder->setScale(st, i, field.scale);
            }
            fields.append(field);
        }
        input.meta = builder->getMetadata(st);
        builder->release();
    } catch (...) {
        builder->release();
        throw;
    }

    input.buffer.assign(input.meta->getMessageLength(st), 0);
    // Blob values are written in the statement's own transaction, and encode stores the ids they
    // receive.
    const FieldCodec::BlobWriter writeBlob = [&](const QByteArray &data) {
        return FirebirdApi::writeBlob(st, attachment(), transactionHandle(), data);
    };
    // Offsets are read from the built metadata, since its layout can differ from the declared one.
    for (unsigned i = 0; i < count; ++i) {
        MessageColumn &field = fields[i];
        field.offset = input.meta->getOffset(st, i);
        field.nullOffset = input.meta->getNullOffset(st, i);
        FieldCodec::encode(field, values.at(i), bytes.at(i), input.buffer.data(), writeBlob);
    }
    return success();
}

Result<void> Statement::Private::openCursor()
{
    closeCursor();
    // fetchError is reset only here, so an error from an earlier cursor stays readable until the
    // next open.
    fetchError = {};
    if (Result<void> prepared = prepare(); !prepared)
        return prepared;
    FirebirdStatus st;
    try {
        Input input;
        if (Result<void> bound = bind(&st, input); !bound)
            return bound;
        // With no parameters, the prepared input metadata and a null buffer are passed.
        resultSet = statement->openCursor(&st, transactionHandle(), input.meta ? input.meta : inMeta,
                                          input.buffer.empty() ? nullptr : input.buffer.data(), outMeta, 0);
    } catch (const FbException &e) {
        resultSet = nullptr;
        return failed(e);
    }
    return success();
}

// ---- Statement --------------------------------------------------------------------------------

Statement::Statement(Transaction *transaction, const QString &sql) : d(std::make_unique<Private>())
{
    d->transaction = transaction;
    setSql(sql);
}

Statement::~Statement() = default;

void Statement::setSql(const QString &sql)
{
    // Changing the SQL drops any prepared statement and its cursor, and the placeholders are
    // collected again from the new text.
    d->releaseStatement();
    d->sql = sql;
    d->firebirdSql = translateParams(sql, &d->placeholders);
}

QString Statement::sql() const { return d->sql; }

QStringList Statement::paramNames() const
{
    // The names in the order of their first use, each listed once: ":A, :B, :A" gives A, B.
    QStringList names;
    for (const QString &n : d->placeholders)
        if (!names.contains(n))
            names.append(n);
    return names;
}

// translateParams and setParam both store names in upper case, so parameter names match in any
// case.
bool Statement::hasParam(const QString &name) const { return d->placeholders.contains(name.toUpper()); }

void Statement::setParam(const QString &name, const QVariant &value) { d->params.insert(name.toUpper(), value); }

// Clears the values only; the names found in the SQL remain.
void Statement::clearParams() { d->params.clear(); }

Result<int> Statement::execute()
{
    d->closeCursor();
    if (Result<void> prepared = d->prepare(); !prepared)
        return prepared.error();
    // A SELECT is opened and closed at once, so it runs without reading any rows and reports 0.
    if (d->statementType == isc_info_sql_stmt_select || d->statementType == isc_info_sql_stmt_select_for_upd) {
        if (Result<void> opened = d->openCursor(); !opened)
            return opened.error();
        d->closeCursor();
        return 0;
    }
    FirebirdStatus st;
    try {
        Private::Input input;
        if (Result<void> bound = d->bind(&st, input); !bound)
            return bound.error();
        // outBuffer receives the output message of statements that return one row, which value
        // then reads.
        d->statement->execute(&st, d->transactionHandle(), input.meta ? input.meta : d->inMeta,
                              input.buffer.empty() ? nullptr : input.buffer.data(), d->outMeta,
                              d->outBuffer.empty() ? nullptr : d->outBuffer.data());
        d->onRow = !d->columns.isEmpty(); // EXECUTE PROCEDURE hands back one row
        return int(d->statement->getAffectedRecords(&st));
    } catch (const FbException &e) {
        return d->failed(e);
    }
}

Result<void> Statement::prepare() { return d->prepare(); }

Result<void> Statement::open() { return d->openCursor(); }

bool Statement::next()
{
    // Reaching the end of the rows and a failed fetch both close the cursor and return false; only
    // fetchError tells them apart.
    d->onRow = false;
    if (!d->resultSet)
        return false;
    FirebirdStatus st;
    try {
        if (d->resultSet->fetchNext(&st, d->outBuffer.data()) == IStatus::RESULT_OK) {
            d->onRow = true;
            return true;
        }
    } catch (const FbException &e) {
        d->fetchError = d->failed(e);
    }
    d->closeCursor();
    return false;
}

void Statement::close() { d->closeCursor(); }

bool Statement::isOpen() const { return d->resultSet != nullptr; }

const Error &Statement::fetchError() const { return d->fetchError; }

// Returns the first column of the first row. No row and no error gives an invalid QVariant, and a
// fetch error is returned as the error. In both failure cases next has already closed the cursor.
Result<QVariant> Statement::scalar()
{
    if (Result<void> opened = open(); !opened)
        return opened.error();
    QVariant v;
    if (next())
        v = value(0);
    else if (!d->fetchError.message.isEmpty())
        return d->fetchError;
    close();
    return v;
}

int Statement::columnCount() const { return int(d->columns.size()); }

ColumnInfo Statement::column(int index) const
{
    return index >= 0 && index < d->columns.size() ? d->columns.at(index).info : ColumnInfo{};
}

QList<ColumnInfo> Statement::columns() const
{
    QList<ColumnInfo> list;
    for (const MessageColumn &c : d->columns)
        list.append(c.info);
    return list;
}

int Statement::columnIndex(const QString &name) const
{
    for (int i = 0; i < d->columns.size(); ++i)
        if (d->columns.at(i).info.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Statement::value(int column) const
{
    if (!d->onRow || column < 0 || column >= d->columns.size())
        return {};
    const MessageColumn &c = d->columns.at(column);
    if (c.type == SQL_TIMESTAMP) {
        // Making a local time asks the C library, which reads the time zone file each time, and the
        // rows of a result repeat their times (an event's span starts at its start): each time is
        // made once per result.
        const unsigned char *message = d->outBuffer.data();
        short isNull = 0;
        std::memcpy(&isNull, message + c.nullOffset, sizeof isNull);
        if (isNull)
            return {};
        quint64 bytes = 0;
        static_assert(sizeof(ISC_TIMESTAMP) == sizeof bytes);
        // The timestamp's 8 raw bytes are the cache key. The cache holds at most 4096 times and is
        // cleared whenever the cursor closes.
        std::memcpy(&bytes, message + c.offset, sizeof bytes);
        if (const auto it = d->timestamps.constFind(bytes); it != d->timestamps.constEnd())
            return *it;
        const QVariant made = FieldCodec::decodeFixed(c, message + c.offset);
        if (d->timestamps.size() < 4096)
            d->timestamps.insert(bytes, made);
        return made;
    }
    FirebirdStatus st;
    try {
        // Other types are decoded from the output message. A blob is read in the statement's
        // transaction, and a failed read sets fetchError and gives an invalid QVariant.
        return FieldCodec::decode(d->columns.at(column), d->outBuffer.data(), [&](const ISC_QUAD &id) {
            return FirebirdApi::readBlob(&st, d->attachment(), d->transactionHandle(), id);
        });
    } catch (const FbException &e) {
        d->fetchError = d->failed(e);
        return {};
    }
}

// An unknown name gives index -1, which value turns into an invalid QVariant.
QVariant Statement::value(const QString &name) const { return value(columnIndex(name)); }

// Makes a string literal with single quotes doubled: O'Neil becomes 'O''Neil'.
QString Statement::quoted(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// Replaces each ":name" outside quotes and comments with "?" and, when names is given, appends the
// name in upper case in the order found. For example, "A=:t AND B=:t" becomes "A=? AND B=?" with
// the names T and T. A colon not followed by a letter or an underscore is copied as it is.
QString Statement::translateParams(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    if (names)
        names->clear();
    const qsizetype n = sql.size();
    auto isStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isPart = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = std::min(j + 1, n);
            out += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            // A name continues through letters, digits, underscores and "$".
            while (j < n && isPart(sql.at(j)))
                ++j;
            if (names)
                names->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += QLatin1Char('?');
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace lorvan::db
