#include "db/Statement.h"

#include "core/text/Windows1254.h"
#include "db/Connection.h"
#include "db/FirebirdStatus.h"
#include "db/StatementPrivate.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>

#include <ibase.h>

#include <cmath>
#include <cstring>

using namespace Firebird;

namespace lorvan::db {

namespace {

constexpr int kJulianDayOfIscEpoch = 2400001; // 1858-11-17, day 0 of ISC_DATE

bool isTextType(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }

} // namespace

// ---- message helpers --------------------------------------------------------------------------

FieldType fieldTypeOf(unsigned sqlType, int subType, int scale)
{
    switch (sqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
        return FieldType::Text;
    case SQL_SHORT:
    case SQL_LONG:
        return scale < 0 ? FieldType::Double : FieldType::Integer;
    case SQL_INT64:
        return scale < 0 ? FieldType::Double : FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Double;
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_BLOB:
        return subType == 1 ? FieldType::TextBlob : FieldType::BinaryBlob;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    default:
        return FieldType::Unknown;
    }
}

QList<MessageColumn> describeMessage(ThrowStatusWrapper *st, IMessageMetadata *meta)
{
    QList<MessageColumn> columns;
    if (!meta)
        return columns;
    const unsigned count = meta->getCount(st);
    columns.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        MessageColumn c;
        c.type = meta->getType(st, i) & ~1u;
        c.subType = meta->getSubType(st, i);
        c.scale = meta->getScale(st, i);
        c.length = meta->getLength(st, i);
        c.charSet = meta->getCharSet(st, i);
        c.offset = meta->getOffset(st, i);
        c.nullOffset = meta->getNullOffset(st, i);
        const char *alias = meta->getAlias(st, i);
        const char *field = meta->getField(st, i);
        c.info.name = QString::fromUtf8(alias && *alias ? alias : field);
        c.info.relation = QString::fromUtf8(meta->getRelation(st, i));
        c.info.type = fieldTypeOf(c.type, c.subType, c.scale);
        c.info.length = isTextType(c.type) ? FirebirdApi::charLength(c.length, c.charSet) : 0;
        c.info.nullable = meta->isNullable(st, i);
        columns.append(c);
    }
    return columns;
}

QDateTime decodeTimestamp(const ISC_TIMESTAMP &ts)
{
    const QDate date = QDate::fromJulianDay(qint64(ts.timestamp_date) + kJulianDayOfIscEpoch);
    const int ms = int(ts.timestamp_time / 10);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(ms));
}

ISC_TIMESTAMP encodeTimestamp(const QDateTime &dt)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kJulianDayOfIscEpoch);
    ts.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
    return ts;
}

namespace {

double scaled(qint64 value, int scale) { return double(value) / std::pow(10.0, -scale); }

template <typename T> T load(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

QVariant decodeField(const MessageColumn &c, const unsigned char *data, ThrowStatusWrapper *st, IAttachment *att,
                     ITransaction *tra)
{
    if (load<short>(data + c.nullOffset))
        return {};
    const unsigned char *p = data + c.offset;
    switch (c.type) {
    case SQL_VARYING: {
        const auto len = load<ISC_USHORT>(p);
        return text::Windows1254::decode(reinterpret_cast<const char *>(p + 2), len);
    }
    case SQL_TEXT: {
        qsizetype len = c.length;
        while (len > 0 && p[len - 1] == ' ')
            --len;
        return text::Windows1254::decode(reinterpret_cast<const char *>(p), len);
    }
    case SQL_SHORT: {
        const auto v = load<short>(p);
        return c.scale < 0 ? QVariant(scaled(v, c.scale)) : QVariant(qint32(v));
    }
    case SQL_LONG: {
        const auto v = load<ISC_LONG>(p);
        return c.scale < 0 ? QVariant(scaled(v, c.scale)) : QVariant(qint32(v));
    }
    case SQL_INT64: {
        const auto v = load<ISC_INT64>(p);
        return c.scale < 0 ? QVariant(scaled(v, c.scale)) : QVariant(qint64(v));
    }
    case SQL_FLOAT:
        return double(load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return load<double>(p);
    case SQL_TIMESTAMP:
        return decodeTimestamp(load<ISC_TIMESTAMP>(p));
    case SQL_TYPE_DATE:
        return QDate::fromJulianDay(qint64(load<ISC_DATE>(p)) + kJulianDayOfIscEpoch);
    case SQL_TYPE_TIME:
        return QTime::fromMSecsSinceStartOfDay(int(load<ISC_TIME>(p) / 10));
    case SQL_BOOLEAN:
        return bool(*p);
    case SQL_BLOB: {
        const QByteArray bytes = FirebirdApi::readBlob(st, att, tra, load<ISC_QUAD>(p));
        if (c.subType == 1)
            return text::Windows1254::decode(bytes);
        return bytes;
    }
    default:
        return {};
    }
}

// ---- Statement::Private -----------------------------------------------------------------------

Statement::Private::~Private() { releaseStatement(); }

IAttachment *Statement::Private::attachment() const
{
    if (!transaction || !transaction->connection())
        return nullptr;
    return transaction->connection()->attachment();
}

ITransaction *Statement::Private::transactionHandle() const { return transaction ? transaction->handle() : nullptr; }

void Statement::Private::closeCursor()
{
    onRow = false;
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
    IAttachment *att = attachment();
    if (!att)
        return FirebirdApi::notOpen();
    if (Result<void> started = transaction->ensureStarted(); !started)
        return started;
    if (statement && preparedOn == att)
        return success();
    releaseStatement();
    FirebirdStatus st;
    try {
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
        columns = describeMessage(&st, outMeta);
        outBuffer.assign(outMeta->getMessageLength(&st), 0);
    } catch (const FbException &e) {
        Error error = FirebirdApi::toError(e);
        releaseStatement();
        return error;
    }
    preparedOn = att;
    return success();
}

Result<void> Statement::Private::bind(ThrowStatusWrapper *st, Input &input)
{
    const unsigned count = inMeta->getCount(st);
    if (count == 0)
        return success();

    // Everything that can be refused is refused before anything goes to the database.
    QList<QVariant> values;
    QList<QByteArray> bytes;
    values.reserve(count);
    bytes.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        const QString name = i < unsigned(placeholders.size()) ? placeholders.at(i) : QString();
        const QVariant v = params.value(name);
        values.append(v);
        if (v.isValid() && !v.isNull() && v.typeId() == QMetaType::QString) {
            Result<QByteArray> encoded = text::Windows1254::encode(v.toString());
            if (!encoded)
                return encoded.error();
            bytes[i] = encoded.value();
        } else if (v.typeId() == QMetaType::QByteArray) {
            bytes[i] = v.toByteArray();
        }
    }

    IMetadataBuilder *builder = inMeta->getBuilder(st);
    try {
        for (unsigned i = 0; i < count; ++i) {
            const QVariant &v = values.at(i);
            if (!v.isValid() || v.isNull())
                continue;
            const unsigned original = inMeta->getType(st, i) & ~1u;
            if (original == SQL_BLOB)
                continue; // written as a blob below
            switch (v.typeId()) {
            case QMetaType::QString:
            case QMetaType::QByteArray:
                builder->setType(st, i, SQL_VARYING);
                builder->setLength(st, i, unsigned(std::max<qsizetype>(1, bytes.at(i).size())));
                builder->setCharSet(st, i, isTextType(original) ? inMeta->getCharSet(st, i) : 0);
                break;
            case QMetaType::Bool:
                if (original == SQL_BOOLEAN)
                    break;
                Q_FALLTHROUGH();
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
                builder->setType(st, i, SQL_INT64);
                builder->setLength(st, i, sizeof(ISC_INT64));
                builder->setScale(st, i, 0);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                builder->setType(st, i, SQL_DOUBLE);
                builder->setLength(st, i, sizeof(double));
                builder->setScale(st, i, 0);
                break;
            case QMetaType::QDateTime:
            case QMetaType::QDate:
                builder->setType(st, i, SQL_TIMESTAMP);
                builder->setLength(st, i, sizeof(ISC_TIMESTAMP));
                break;
            case QMetaType::QTime:
                builder->setType(st, i, SQL_VARYING);
                builder->setLength(st, i, 12);
                builder->setCharSet(st, i, 0);
                break;
            default:
                builder->setType(st, i, SQL_VARYING);
                builder->setLength(st, i, unsigned(std::max<qsizetype>(1, v.toString().toUtf8().size())));
                builder->setCharSet(st, i, 0);
                break;
            }
        }
        input.meta = builder->getMetadata(st);
        builder->release();
    } catch (...) {
        builder->release();
        throw;
    }

    input.buffer.assign(input.meta->getMessageLength(st), 0);
    unsigned char *buf = input.buffer.data();
    for (unsigned i = 0; i < count; ++i) {
        const QVariant &v = values.at(i);
        auto *nullFlag = reinterpret_cast<short *>(buf + input.meta->getNullOffset(st, i));
        if (!v.isValid() || v.isNull()) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        unsigned char *p = buf + input.meta->getOffset(st, i);
        const unsigned type = input.meta->getType(st, i) & ~1u;
        switch (type) {
        case SQL_VARYING: {
            QByteArray b = bytes.at(i);
            if (v.typeId() == QMetaType::QTime)
                b = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
            else if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
                b = v.toString().toUtf8();
            const auto len = ISC_USHORT(b.size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + 2, b.constData(), size_t(b.size()));
            break;
        }
        case SQL_INT64: {
            const ISC_INT64 n = v.toLongLong();
            std::memcpy(p, &n, sizeof n);
            break;
        }
        case SQL_BOOLEAN:
            *p = v.toBool() ? 1 : 0;
            break;
        case SQL_DOUBLE: {
            const double d = v.toDouble();
            std::memcpy(p, &d, sizeof d);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
            const ISC_TIMESTAMP ts = encodeTimestamp(dt);
            std::memcpy(p, &ts, sizeof ts);
            break;
        }
        case SQL_BLOB: {
            QByteArray data = bytes.at(i);
            if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray)
                data = v.toString().toUtf8();
            const ISC_QUAD id = FirebirdApi::writeBlob(st, attachment(), transactionHandle(), data);
            std::memcpy(p, &id, sizeof id);
            break;
        }
        default:
            *nullFlag = -1;
            break;
        }
    }
    return success();
}

Result<void> Statement::Private::openCursor()
{
    closeCursor();
    fetchError = {};
    if (Result<void> prepared = prepare(); !prepared)
        return prepared;
    FirebirdStatus st;
    try {
        Input input;
        if (Result<void> bound = bind(&st, input); !bound)
            return bound;
        resultSet = statement->openCursor(&st, transactionHandle(), input.meta ? input.meta : inMeta,
                                          input.buffer.empty() ? nullptr : input.buffer.data(), outMeta, 0);
    } catch (const FbException &e) {
        resultSet = nullptr;
        return FirebirdApi::toError(e);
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
    d->releaseStatement();
    d->sql = sql;
    d->firebirdSql = translateParams(sql, &d->placeholders);
}

QString Statement::sql() const { return d->sql; }

QStringList Statement::paramNames() const
{
    QStringList names;
    for (const QString &n : d->placeholders)
        if (!names.contains(n))
            names.append(n);
    return names;
}

bool Statement::hasParam(const QString &name) const { return d->placeholders.contains(name.toUpper()); }

void Statement::setParam(const QString &name, const QVariant &value) { d->params.insert(name.toUpper(), value); }

void Statement::clearParams() { d->params.clear(); }

Result<int> Statement::execute()
{
    d->closeCursor();
    if (Result<void> prepared = d->prepare(); !prepared)
        return prepared.error();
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
        d->statement->execute(&st, d->transactionHandle(), input.meta ? input.meta : d->inMeta,
                              input.buffer.empty() ? nullptr : input.buffer.data(), d->outMeta,
                              d->outBuffer.empty() ? nullptr : d->outBuffer.data());
        d->onRow = !d->columns.isEmpty(); // EXECUTE PROCEDURE hands back one row
        return int(d->statement->getAffectedRecords(&st));
    } catch (const FbException &e) {
        return FirebirdApi::toError(e);
    }
}

Result<void> Statement::prepare() { return d->prepare(); }

Result<void> Statement::open() { return d->openCursor(); }

bool Statement::next()
{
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
        d->fetchError = FirebirdApi::toError(e);
    }
    d->closeCursor();
    return false;
}

void Statement::close() { d->closeCursor(); }

bool Statement::isOpen() const { return d->resultSet != nullptr; }

const Error &Statement::fetchError() const { return d->fetchError; }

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
    FirebirdStatus st;
    try {
        return decodeField(d->columns.at(column), d->outBuffer.data(), &st, d->attachment(), d->transactionHandle());
    } catch (const FbException &e) {
        d->fetchError = FirebirdApi::toError(e);
        return {};
    }
}

QVariant Statement::value(const QString &name) const { return value(columnIndex(name)); }

QString Statement::quoted(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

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
