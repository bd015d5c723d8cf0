/*
 * Reads every row of a select statement into packed in-memory rows, then moves over them, edits
 * them and writes them back through the insert, modify and delete statements that were set.
 * m_state (Inactive, Browse, Edit, Insert), m_currentRow and the pending values in d->edit and
 * d->old are shared by navigation, editing and field access: a row in Edit or Insert is posted
 * before the dataset leaves it. Each operation that reaches the database runs under BusyScope and
 * through retryAfterLoss, so a broken connection is attached again once and the operation
 * repeated. Signals from the connection close the dataset or re-read it after a reconnect, and a
 * detail dataset re-reads itself whenever its master scrolls, posts or is reset.
 */
#include "db/Dataset.h"

#include "core/text/Windows1254.h"
#include "db/Connection.h"
#include "db/FirebirdStatus.h"
#include "db/PackedRows.h"
#include "db/StatementPrivate.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>

#include <ibase.h>

#include <optional>

using namespace Firebird;

namespace lorvan::db {

namespace {

bool isNullValue(const QVariant &v) { return FieldCodec::isNull(v); }

// Marks a dataset busy with one of its own operations for as long as it lives.
class BusyScope {
public:
    // The previous value is kept and put back, not cleared, so nested scopes (reopen() calling
    // open()) leave the flag set until the outermost one ends.
    explicit BusyScope(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~BusyScope() { m_flag = m_was; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

// Runs an operation; when it failed because the connection broke just now (a connection already
// known as lost has been tried again by the transaction's start), attaches again once and repeats
// it. Under the commit rule nothing of the failed attempt was committed, so repeating is safe.
template <typename Operation> Result<void> retryAfterLoss(Connection *connection, Operation operation)
{
    // Read before the attempt: if the connection was already lost, the transaction's own start has
    // tried attaching again, so a failure now is not retried a second time.
    const bool knownLost = connection && connection->isLost();
    Result<void> result = operation();
    if (!result && !knownLost && connection && connection->isLost()) {
        // Only one retry is made; a failure of the repeated operation is returned as it is.
        if (Result<void> back = connection->reconnect(); !back)
            return back;
        return operation();
    }
    return result;
}

} // namespace

struct Dataset::Private {
    PackedRows rows;

    // Has one entry per column while in Edit or Insert; field() reads from here instead of the
    // stored row.
    QList<QVariant> edit; // pending values in Edit/Insert
    QList<QVariant> old; // values before editing
    // Position of the placeholder row that startNewRow() put into rows; cancel() removes exactly
    // this row.
    int insertedRow = -1;
    bool bof = true;
    bool eof = true;

    const QList<MessageColumn> &columns() const { return rows.columns(); }

    int columnIndex(const QString &name) const
    {
        const QList<MessageColumn> &cols = columns();
        for (int i = 0; i < cols.size(); ++i)
            if (cols.at(i).info.name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

Dataset::Dataset(Transaction *transaction, QObject *parent)
    : QObject(parent), m_transaction(transaction), d(std::make_unique<Private>())
{
    // The signals are connected only if the transaction already has a connection when the dataset
    // is built.
    if (transaction && transaction->connection()) {
        connect(transaction->connection(), &Connection::aboutToClose, this, &Dataset::close);
        connect(transaction->connection(), &Connection::reconnected, this, &Dataset::resumeAfterReconnect);
    }
}

Dataset::~Dataset() = default;

Transaction *Dataset::transaction() const { return m_transaction; }

void Dataset::setSelectSql(const QString &sql) { m_selectSql = sql; }
void Dataset::setInsertSql(const QString &sql) { m_insertSql = sql; }
void Dataset::setModifySql(const QString &sql) { m_modifySql = sql; }
void Dataset::setDeleteSql(const QString &sql) { m_deleteSql = sql; }
void Dataset::setRefreshSql(const QString &sql) { m_refreshSql = sql; }

void Dataset::setGenerator(const QString &generator, const QString &keyField)
{
    m_generator = generator;
    m_generatorField = keyField;
}

// The refresh statement does not count: a dataset with only select and refresh SQL is read-only.
bool Dataset::isReadOnly() const { return m_insertSql.isEmpty() && m_modifySql.isEmpty() && m_deleteSql.isEmpty(); }

void Dataset::setCommitStep(CommitStep step, bool afterDelete)
{
    m_commitStep = std::move(step);
    m_commitDeletes = afterDelete;
}

Connection *Dataset::connection() const { return m_transaction ? m_transaction->connection() : nullptr; }

// Names are kept upper case, so setParam("id") and param("ID") reach the same entry, and bindRow()
// finds it under that spelling.
void Dataset::setParam(const QString &name, const QVariant &value) { m_params.insert(name.toUpper(), value); }

QVariant Dataset::param(const QString &name) const { return m_params.value(name.toUpper()); }

// ---- opening ------------------------------------------------------------------------------------

Result<void> Dataset::open()
{
    // An open dataset is not read again; reopen() is the way to re-query.
    if (isOpen())
        return success();
    const BusyScope busy(m_busy);
    return retryAfterLoss(connection(), [this] { return openOnce(); });
}

Result<void> Dataset::openOnce()
{
    if (!m_transaction)
        return FirebirdApi::notOpen();
    if (m_master) {
        // Without an open master or a current master row the parameter becomes an invalid
        // QVariant, so the detail query runs with a null key.
        const QVariant key =
            m_master->isOpen() && m_master->currentRow() >= 0 ? m_master->field(m_masterField) : QVariant();
        setParam(m_masterParam, key);
    }

    Statement select(m_transaction, m_selectSql);
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        select.setParam(it.key(), it.value());
    Statement::Private *s = select.d.get();
    if (Result<void> opened = s->openCursor(); !opened)
        return opened;

    d->rows.setColumns(s->columns);
    FirebirdStatus st;
    try {
        unsigned char *buffer = s->outBuffer.data();
        // All rows are fetched at once into the packed store; nothing is read lazily except blobs
        // in value().
        while (s->resultSet->fetchNext(&st, buffer) == IStatus::RESULT_OK)
            d->rows.appendMessage(buffer);
    } catch (const FbException &e) {
        // A failed fetch leaves no partial rows behind, and the error passes through noteError()
        // so that a broken connection is marked lost and retryAfterLoss() can retry.
        d->rows.clear();
        const Error error = FirebirdApi::toError(e);
        return connection() ? connection()->noteError(error) : error;
    }
    s->closeCursor();
    d->rows.squeeze();

    // An empty result gives current row -1 and eof true; otherwise the first row is current.
    m_currentRow = d->rows.rowCount() == 0 ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.rowCount() == 0;
    m_modified = false;
    setState(State::Browse);
    emit rowsReset();
    emit currentRowChanged(m_currentRow);
    emit afterScroll();
    return success();
}

void Dataset::close()
{
    if (m_state == State::Inactive)
        return;
    // Parameters, SQL texts and the master link are kept, so a later open() runs the same query
    // again.
    d->rows.clear();
    d->edit.clear();
    d->old.clear();
    m_currentRow = -1;
    m_modified = false;
    setState(State::Inactive);
    emit rowsReset();
    emit currentRowChanged(-1);
    emit afterScroll();
}

bool Dataset::isOpen() const { return m_state != State::Inactive; }

Result<void> Dataset::reopen()
{
    // Pending edits are posted first; if the post is refused the dataset is not re-read and the
    // error comes back.
    if (m_state == State::Edit || m_state == State::Insert) {
        if (Result<void> posted = post(); !posted)
            return posted;
    }
    // Stay on the same record when it is still there.
    const int keyColumn = m_generatorField.isEmpty() ? 0 : fieldIndex(m_generatorField);
    // The key is taken from the generator field when one is set, otherwise from column 0; a
    // generator field missing from the columns gives no key.
    const QVariant key = m_currentRow >= 0 && keyColumn >= 0 ? value(m_currentRow, keyColumn) : QVariant();
    const int oldRow = m_currentRow;

    const BusyScope busy(m_busy);
    const bool wasOpen = isOpen();
    // A full copy of the rows is kept so that a failed open can put the dataset back exactly as it
    // was.
    Private kept = *d;
    const State keptState = m_state;
    if (wasOpen) {
        // Quietly: listeners hear one reset, not a close and an open.
        const QSignalBlocker blocker(this);
        close();
    }
    if (Result<void> opened = open(); !opened) {
        if (wasOpen) {
            // Back to the rows read before, as if nothing had been tried; the views never saw them go.
            *d = std::move(kept);
            m_currentRow = oldRow;
            m_state = keptState;
        }
        return opened;
    }
    // fieldName() checks that the key column still exists in the new result before searching by
    // it.
    if (key.isValid() && keyColumn >= 0 && fieldName(keyColumn).size()) {
        int found = -1;
        for (int r = 0; r < rowCount(); ++r)
            if (value(r, keyColumn) == key) {
                found = r;
                break;
            }
        // If the record has gone, the old position is kept, clamped to the new end: old row 5 with
        // 3 rows now gives row 2; an empty result gives -1 and nothing moves.
        if (found < 0 && oldRow >= 0)
            found = std::min(oldRow, rowCount() - 1);
        if (found >= 0 && found != m_currentRow) {
            m_currentRow = found;
            emit currentRowChanged(found);
            emit afterScroll();
        }
    }
    return success();
}

// ---- navigation ---------------------------------------------------------------------------------

int Dataset::rowCount() const { return d->rows.rowCount(); }

void Dataset::moveTo(int row, bool force)
{
    if (!isOpen())
        return;
    // An empty dataset clamps every row to -1; with 10 rows, row 15 becomes 9 and row -4 becomes
    // 0.
    row = std::clamp(row, rowCount() ? 0 : -1, rowCount() - 1);
    // force lets next() post a row in editing while staying on the same row.
    if (row == m_currentRow && !force)
        return;
    if (m_state == State::Edit || m_state == State::Insert) {
        // Leaving a row saves it, as a data-aware grid does; a refused save keeps the row.
        if (Result<void> posted = post(); !posted) {
            m_lastError = posted.error();
            emit errorOccurred(m_lastError);
            return;
        }
    }
    m_currentRow = row;
    emit currentRowChanged(row);
    emit afterScroll();
}

void Dataset::setCurrentRow(int row)
{
    // Flags are cleared before the move, which may still be refused by a failed post.
    d->bof = d->eof = false;
    moveTo(row);
}

void Dataset::first()
{
    moveTo(0);
    d->bof = true;
    d->eof = rowCount() == 0;
}

void Dataset::last()
{
    moveTo(rowCount() - 1);
    d->eof = true;
    d->bof = rowCount() == 0;
}

void Dataset::next()
{
    // At the last row next() does not move; a row being edited is still posted there through a
    // forced move.
    if (m_currentRow >= rowCount() - 1) {
        if (m_state == State::Edit || m_state == State::Insert)
            moveTo(m_currentRow, true);
        d->eof = true;
        return;
    }
    d->bof = false;
    moveTo(m_currentRow + 1);
}

void Dataset::prior()
{
    if (m_currentRow <= 0) {
        d->bof = true;
        return;
    }
    d->eof = false;
    moveTo(m_currentRow - 1);
}

// An empty dataset is at both bof and eof whatever the flags say.
bool Dataset::bof() const { return d->bof || rowCount() == 0; }
bool Dataset::eof() const { return d->eof || rowCount() == 0; }

bool Dataset::locate(const QString &field, const QVariant &wanted)
{
    const int col = fieldIndex(field);
    if (col < 0 || !isOpen())
        return false;
    for (int r = 0; r < rowCount(); ++r) {
        const QVariant v = value(r, col);
        // A null wanted value matches only null cells, and a non-null one never matches a null
        // cell; the first match in row order wins.
        const bool equal = isNullValue(wanted) ? isNullValue(v) : (!isNullValue(v) && v == wanted);
        if (equal) {
            d->bof = d->eof = false;
            moveTo(r);
            // False when the move was refused because the row being edited could not be posted.
            return m_currentRow == r;
        }
    }
    return false;
}

// ---- fields -------------------------------------------------------------------------------------

int Dataset::fieldCount() const { return int(d->columns().size()); }

QString Dataset::fieldName(int column) const
{
    return column >= 0 && column < d->columns().size() ? d->columns().at(column).info.name : QString();
}

int Dataset::fieldIndex(const QString &name) const { return d->columnIndex(name); }

FieldType Dataset::fieldType(int column) const
{
    return column >= 0 && column < d->columns().size() ? d->columns().at(column).info.type : FieldType::Unknown;
}

int Dataset::fieldLength(int column) const
{
    return column >= 0 && column < d->columns().size() ? d->columns().at(column).info.length : 0;
}

ColumnInfo Dataset::fieldInfo(int column) const
{
    return column >= 0 && column < d->columns().size() ? d->columns().at(column).info : ColumnInfo{};
}

QVariant Dataset::value(int row, int col) const
{
    // The callback reads a blob by its id within the dataset's transaction; failures are recorded
    // in m_lastError and reported as an empty optional, since value() itself returns no error.
    return d->rows.value(row, col, [this](const ISC_QUAD &id) -> std::optional<QByteArray> {
        // value() is const but has to record the error, hence the cast.
        auto *self = const_cast<Dataset *>(this);
        if (!m_transaction || !m_transaction->connection()) {
            self->m_lastError = FirebirdApi::notOpen();
            return std::nullopt;
        }
        if (Result<void> started = m_transaction->ensureStarted(); !started) {
            self->m_lastError = started.error();
            return std::nullopt;
        }
        FirebirdStatus st;
        try {
            return FirebirdApi::readBlob(&st, m_transaction->connection()->attachment(), m_transaction->handle(), id);
        } catch (const FbException &e) {
            const Error error = FirebirdApi::toError(e);
            self->m_lastError = self->connection() ? self->connection()->noteError(error) : error;
            return std::nullopt;
        }
    });
}

QVariant Dataset::field(int column) const
{
    // While editing or inserting, the pending value is returned, not the stored one.
    if ((m_state == State::Edit || m_state == State::Insert) && column >= 0 && column < d->edit.size())
        return d->edit.at(column);
    return value(m_currentRow, column);
}

QVariant Dataset::field(const QString &name) const { return field(fieldIndex(name)); }

QVariant Dataset::oldField(const QString &name) const
{
    const int col = fieldIndex(name);
    // Old values exist only in Edit; in Insert the stored placeholder row is read, which holds no
    // values.
    if (m_state == State::Edit && col >= 0 && col < d->old.size())
        return d->old.at(col);
    return value(m_currentRow, col);
}

qint64 Dataset::memoryUsage() const { return d->rows.memoryUsage(); }

// ---- editing ------------------------------------------------------------------------------------

void Dataset::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

Result<void> Dataset::append() { return startNewRow(rowCount()); }

// The new row goes before the current one, or at position 0 when there is no current row.
Result<void> Dataset::insert() { return startNewRow(std::max(m_currentRow, 0)); }

Result<void> Dataset::startNewRow(int position)
{
    if (!isOpen())
        return Error{tr("Veri kümesi açık değil."), {}};
    if (m_insertSql.isEmpty())
        return Error{tr("Bu listeye kayıt eklenemez."), {}};
    if (m_state == State::Edit || m_state == State::Insert) {
        if (Result<void> posted = post(); !posted)
            return posted;
    }
    QList<QVariant> values(fieldCount());
    if (!m_generator.isEmpty()) {
        const int keyColumn = fieldIndex(m_generatorField);
        if (keyColumn < 0)
            return Error{tr("\"%1\" alanı bulunamadı.").arg(m_generatorField), {}};
        // The number is taken at once; a new row that is abandoned leaves a gap, as intended.
        Statement gen(m_transaction, QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(m_generator).arg(1));
        Result<QVariant> key = gen.scalar();
        if (!key)
            return key.error();
        values[keyColumn] = key.value();
    }
    position = std::clamp(position, 0, rowCount());
    d->edit = values;
    d->old = QList<QVariant>(fieldCount());
    // An empty placeholder row is stored so the views show the new row at once; its typed values
    // live in d->edit until post().
    d->rows.insert(position, QList<QVariant>(fieldCount()));
    d->insertedRow = position;
    m_currentRow = position;
    m_modified = false;
    d->bof = d->eof = false;
    setState(State::Insert);
    emit rowInserted(position);
    emit currentRowChanged(position);
    emit afterInsert();
    emit afterScroll();
    return success();
}

Result<void> Dataset::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return success();
    if (!isOpen())
        return Error{tr("Veri kümesi açık değil."), {}};
    if (m_modifySql.isEmpty())
        return Error{tr("Bu listedeki kayıtlar değiştirilemez."), {}};
    if (m_currentRow < 0)
        return Error{tr("Değiştirilecek kayıt yok."), {}};
    QList<QVariant> values;
    values.reserve(fieldCount());
    // Cleared first so that a blob read failing inside value() is seen here and stops the edit.
    m_lastError = {};
    for (int c = 0; c < fieldCount(); ++c)
        values.append(value(m_currentRow, c));
    if (!m_lastError.message.isEmpty())
        return m_lastError;
    d->edit = values;
    d->old = values;
    m_modified = false;
    setState(State::Edit);
    return success();
}

Result<void> Dataset::setField(const QString &name, const QVariant &input)
{
    const int col = fieldIndex(name);
    if (col < 0)
        return Error{tr("\"%1\" alanı bulunamadı.").arg(name), {}};
    // Setting a field on a browsed row starts editing it, as a data-aware control does.
    if (m_state == State::Browse) {
        if (Result<void> started = edit(); !started)
            return started;
    }
    if (m_state != State::Edit && m_state != State::Insert)
        return Error{tr("Veri kümesi açık değil."), {}};

    const ColumnInfo &info = d->columns().at(col).info;
    const QString field = info.name;
    QVariant v = input;
    // An empty string means null for every column that is not text: "" written to an Integer
    // column stores null.
    if (!isNullValue(v) && v.typeId() == QMetaType::QString && v.toString().isEmpty() && info.type != FieldType::Text
        && info.type != FieldType::TextBlob)
        v = QVariant();
    if (!isNullValue(v)) {
        bool ok = true;
        switch (info.type) {
        case FieldType::Text: {
            const QString s = v.toString();
            Result<QByteArray> encoded = text::Windows1254::encode(s);
            if (!encoded)
                return Error{tr("\"%1\" alanı: %2").arg(field, encoded.error().message), {}};
            // The limit is checked against the encoded bytes, while the message reports the number
            // of characters typed.
            if (info.length > 0 && encoded.value().size() > info.length)
                return Error{tr("\"%1\" alanına en fazla %2 karakter yazılabilir; girilen metin %3 karakter.")
                                 .arg(field)
                                 .arg(info.length)
                                 .arg(s.size()),
                             {}};
            v = s;
            break;
        }
        case FieldType::TextBlob: {
            const QString s = v.toString();
            if (Result<QByteArray> encoded = text::Windows1254::encode(s); !encoded)
                return Error{tr("\"%1\" alanı: %2").arg(field, encoded.error().message), {}};
            v = s;
            break;
        }
        case FieldType::BinaryBlob:
            v = v.toByteArray();
            break;
        case FieldType::Integer: {
            const qlonglong n = v.toLongLong(&ok);
            // Values outside the 32-bit range are refused: 3000000000 fails here, while -5 passes.
            ok = ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
            v = qint32(n);
            break;
        }
        case FieldType::BigInt:
            v = qint64(v.toLongLong(&ok));
            break;
        case FieldType::Double: {
            if (v.typeId() == QMetaType::QString)
                v = QString(v.toString()).replace(QLatin1Char(','), QLatin1Char('.'));
            v = v.toDouble(&ok);
            break;
        }
        case FieldType::DateTime:
            // A date alone becomes that day at midnight; a string must be ISO formatted, as
            // "2020-01-31T10:00:00".
            if (v.typeId() == QMetaType::QDate)
                v = QDateTime(v.toDate(), QTime(0, 0));
            else if (v.typeId() == QMetaType::QString)
                v = QDateTime::fromString(v.toString(), Qt::ISODate);
            else
                v = v.toDateTime();
            ok = v.toDateTime().isValid();
            break;
        case FieldType::Date:
            v = v.toDate();
            ok = v.toDate().isValid();
            break;
        case FieldType::Time:
            v = v.toTime();
            ok = v.toTime().isValid();
            break;
        case FieldType::Boolean:
            v = v.toBool();
            break;
        case FieldType::Unknown:
            break;
        }
        if (!ok)
            return Error{tr("\"%1\" alanına yazılan değer geçerli değil: %2").arg(field, input.toString()), {}};
    }
    d->edit[col] = v;
    // The dataset counts as modified even when the new value equals the old one.
    m_modified = true;
    emit fieldChanged(field);
    return success();
}

namespace {

// Fills a statement's parameters: ":COLUMN" from the values, ":OLD_COLUMN" from the old values,
// anything else from the dataset's own parameters.
template <typename ValueOf>
void bindRow(Statement &statement, const Dataset &dataset, const QHash<QString, QVariant> &params, ValueOf valueOf)
{
    for (const QString &name : statement.paramNames()) {
        // An exact column name is tried first, so a column actually named OLD_X wins over the OLD_
        // prefix.
        int col = dataset.fieldIndex(name);
        if (col >= 0) {
            statement.setParam(name, valueOf(col, false));
            continue;
        }
        if (name.startsWith(QLatin1String("OLD_"))) {
            col = dataset.fieldIndex(name.mid(4));
            if (col >= 0) {
                statement.setParam(name, valueOf(col, true));
                continue;
            }
        }
        // A name matching neither a column nor a parameter is bound to an invalid QVariant.
        statement.setParam(name, params.value(name));
    }
}

} // namespace

Result<void> Dataset::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return success();
    const bool inserting = m_state == State::Insert;
    const BusyScope busy(m_busy);
    // The Turkish comment on post(): nothing in the dataset changes until the statement succeeded,
    // so a refused save can be retried as is.
    if (Result<void> stored = retryAfterLoss(connection(), [&] { return storeRow(inserting); }); !stored)
        return stored; // state and typed values stay for the user to correct, repeat or cancel

    // In Insert the current row is the placeholder, so the typed values replace it in place.
    d->rows.replace(m_currentRow, d->edit);
    d->edit.clear();
    d->old.clear();
    d->insertedRow = -1;
    m_modified = false;
    setState(State::Browse);
    emit rowChanged(m_currentRow);
    emit afterPost();
    return success();
}

Result<void> Dataset::storeRow(bool inserting)
{
    Statement statement(m_transaction, inserting ? m_insertSql : m_modifySql);
    bindRow(statement, *this, m_params,
            [&](int col, bool old) { return old && !inserting ? d->old.value(col) : d->edit.value(col); });
    Result<int> done = statement.execute();
    if (!done)
        return takeBack(done.error());
    // The check is limited to update statements, whose affected-row count is meaningful here;
    // other statement types are not checked.
    if (!inserting && done.value() == 0 && statement.d->statementType == isc_info_sql_stmt_update) {
        // Someone else deleted the record meanwhile: say so rather than drop the user's changes.
        return Error{tr("Kayıt bu arada başka bir kullanıcı tarafından silinmiş; değişiklikler kaydedilemedi. "
                        "Vazgeçip listeyi yenileyiniz."),
                     {}};
    }
    // The commit step runs after the change itself; a failing step rolls the change back through
    // takeBack().
    if (m_commitStep) {
        if (Result<void> committed = m_commitStep(this); !committed)
            return takeBack(committed.error());
    }
    return success();
}

Error Dataset::takeBack(const Error &error)
{
    // Under the commit rule the transaction holds nothing but this change: taking everything back
    // leaves the database as it was, and no later commit can carry the change along.
    if (m_commitStep && m_transaction)
        (void)m_transaction->undo();
    return error;
}

void Dataset::cancel()
{
    if (m_state == State::Insert) {
        const int row = d->insertedRow;
        d->rows.remove(row);
        d->edit.clear();
        d->insertedRow = -1;
        m_modified = false;
        // The row after the removed placeholder becomes current, or the new last row: removing row
        // 3 of 4 leaves row 2 current.
        m_currentRow = std::min(row, rowCount() - 1);
        setState(State::Browse);
        emit rowRemoved(row);
        emit currentRowChanged(m_currentRow);
        emit afterScroll();
    } else if (m_state == State::Edit) {
        d->edit.clear();
        d->old.clear();
        m_modified = false;
        setState(State::Browse);
        // rowChanged() lets views repaint the row with its stored values instead of the discarded
        // ones.
        emit rowChanged(m_currentRow);
    }
}

Result<void> Dataset::remove()
{
    // A row not yet posted is only dropped from the list; no delete statement runs.
    if (m_state == State::Insert) {
        cancel();
        return success();
    }
    // Pending changes to the row are thrown away before it is deleted.
    if (m_state == State::Edit)
        cancel();
    if (!isOpen())
        return Error{tr("Veri kümesi açık değil."), {}};
    if (m_deleteSql.isEmpty())
        return Error{tr("Bu listeden kayıt silinemez."), {}};
    if (m_currentRow < 0)
        return Error{tr("Silinecek kayıt yok."), {}};
    const int row = m_currentRow;
    {
        // The scope ends before the signals below are sent, so their handlers see the dataset no
        // longer busy.
        const BusyScope busy(m_busy);
        if (Result<void> removed = retryAfterLoss(connection(), [&] { return removeRow(row); }); !removed)
            return removed; // the row stays, in the list and in the database
    }
    d->rows.remove(row);
    m_currentRow = std::min(row, rowCount() - 1);
    emit rowRemoved(row);
    emit afterDelete();
    emit currentRowChanged(m_currentRow);
    emit afterScroll();
    return success();
}

Result<void> Dataset::removeRow(int row)
{
    Statement statement(m_transaction, m_deleteSql);
    // Both plain and OLD_ parameter names get the stored values of the row.
    bindRow(statement, *this, m_params, [&](int col, bool) { return value(row, col); });
    Result<int> done = statement.execute();
    if (!done)
        return takeBack(done.error());
    if (m_commitStep && m_commitDeletes) {
        if (Result<void> committed = m_commitStep(this); !committed)
            return takeBack(committed.error());
    }
    return success();
}

Result<void> Dataset::refresh()
{
    if (!isOpen())
        return Error{tr("Veri kümesi açık değil."), {}};
    if (m_state != State::Browse)
        return Error{tr("Düzenlenmekte olan kayıt yenilenemez; önce kaydedin ya da vazgeçin."), {}};
    if (m_currentRow < 0)
        return success();
    // Without a refresh statement the whole dataset is read again, staying on the same record if
    // it still exists.
    if (m_refreshSql.isEmpty())
        return reopen();
    const BusyScope busy(m_busy);
    const int row = m_currentRow;
    Statement statement(m_transaction, m_refreshSql);
    bindRow(statement, *this, m_params, [&](int col, bool) { return value(row, col); });
    if (Result<void> opened = statement.open(); !opened)
        return opened;
    if (!statement.next()) {
        // fetchError() tells a failed read apart from a result with no row.
        if (!statement.fetchError().message.isEmpty())
            return statement.fetchError();
        // Someone else deleted it: the row goes from the list too.
        d->rows.remove(row);
        m_currentRow = std::min(row, rowCount() - 1);
        emit rowRemoved(row);
        emit currentRowChanged(m_currentRow);
        emit afterScroll();
        return success();
    }
    QList<QVariant> values;
    values.reserve(fieldCount());
    for (int c = 0; c < fieldCount(); ++c) {
        const int sc = statement.columnIndex(fieldName(c));
        // Columns missing from the refresh result keep the stored value.
        values.append(sc >= 0 ? statement.value(sc) : value(row, c));
    }
    statement.close();
    d->rows.replace(row, values);
    emit rowChanged(row);
    emit afterScroll();
    return success();
}

void Dataset::resumeAfterReconnect()
{
    // A row in editing keeps its typed values for the next post; a detail follows its master's
    // re-read.
    if (m_busy || m_state != State::Browse)
        return;
    // An open master re-reads itself and its rowsReset() signal re-reads this detail, so a second
    // reopen here is skipped.
    if (m_master && m_master->isOpen())
        return;
    if (Result<void> reopened = reopen(); !reopened) {
        m_lastError = reopened.error();
        emit errorOccurred(m_lastError);
    }
}

// ---- master link --------------------------------------------------------------------------------

void Dataset::setMasterLink(Dataset *master, const QString &masterField, const QString &paramName)
{
    if (m_master) {
        disconnect(m_masterScroll);
        disconnect(m_masterReset);
        // All three links to the former master are removed before a new one is made.
        disconnect(m_master, &Dataset::afterPost, this, nullptr);
    }
    m_master = master;
    m_masterField = masterField;
    // Upper case to match the names setParam() stores.
    m_masterParam = paramName.toUpper();
    if (!master)
        return;
    m_masterScroll = connect(master, &Dataset::afterScroll, this, &Dataset::followMaster);
    m_masterReset = connect(master, &Dataset::rowsReset, this, [this] {
        if (!m_master->isOpen()) {
            close();
            return;
        }
        // Dropping the stored key makes followMaster() see a change and re-read even if the
        // master's key is the same.
        m_params.remove(m_masterParam); // a re-opened master always re-queries its details
        followMaster();
    });
    connect(master, &Dataset::afterPost, this, &Dataset::followMaster);
}

void Dataset::followMaster()
{
    // A closed detail is not opened by its master's moves.
    if (!m_master || !isOpen())
        return;
    const QVariant key =
        m_master->isOpen() && m_master->currentRow() >= 0 ? m_master->field(m_masterField) : QVariant();
    // The null comparison keeps a null key and a non-null one that compare equal as QVariants from
    // being taken for the same key.
    if (m_params.contains(m_masterParam) && m_params.value(m_masterParam) == key
        && isNullValue(m_params.value(m_masterParam)) == isNullValue(key))
        return;
    setParam(m_masterParam, key);
    if (Result<void> reopened = reopen(); !reopened) {
        m_lastError = reopened.error();
        emit errorOccurred(m_lastError);
    }
}

} // namespace lorvan::db
