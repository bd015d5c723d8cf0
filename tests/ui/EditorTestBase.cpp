/*
 * Builds the shared fixtures for the editor tests. MessageLog records each message-box request and
 * answers it with a fixed reply. EditorDatabase creates a database file in a temporary folder and
 * opens one connection with one transaction. From that transaction it builds datasets over three
 * tables, each with generated select, insert, modify, delete and refresh statements. create must
 * succeed first, because the datasets, wipe, the add helpers and scalar all use the transaction it
 * makes.
 */
#include "EditorTestBase.h"

#include "support/TestDatabase.h"

#include "db/Statement.h"

#include <QTest>

namespace lorvan::test {

using ui::MessageBox;

// Installs a responder that lives as long as this log. The lambda captures this, so the destructor
// has to clear it before the object goes away. Each request is appended to shown and answered with
// whatever answer holds at that moment, so a test may change the reply between boxes.
MessageLog::MessageLog(MessageBox::Answer a) : answer(a)
{
    MessageBox::setResponder([this](const MessageBox::Request &r) {
        shown << r;
        return answer;
    });
}

MessageLog::~MessageLog() { MessageBox::clearResponder(); }

// Returns only the text of each recorded request, in the order the boxes were shown. The list is
// empty when nothing was shown.
QStringList MessageLog::texts() const
{
    QStringList out;
    for (const auto &r : shown)
        out << r.text;
    return out;
}

bool EditorDatabase::create(const QString &name)
{
    useBuildFirebird();
    const QString path = createTestDatabase(m_dir.filePath(name + QStringLiteral(".fdb")));
    // An empty path means the database could not be created; create then returns false without
    // opening anything.
    if (path.isEmpty())
        return false;
    db::ConnectionParams params;
    params.database = path;
    // A failed open is reported to Qt Test as a failure here with the open error's message, and
    // transaction stays unset.
    if (Result<void> opened = connection.open(params); !opened) {
        QTest::qFail(qPrintable(opened.error().message), __FILE__, __LINE__);
        return false;
    }
    // The transaction is bound to the connection; every dataset and statement made later runs in
    // it.
    transaction = std::make_unique<db::Transaction>(&connection);
    return true;
}

namespace {
// Builds statements from the table, the key and the non-key columns. For GRUP with key GRUP_ID and
// column GRUP_ADI this gives "INSERT INTO GRUP (GRUP_ID, GRUP_ADI) VALUES (:GRUP_ID, :GRUP_ADI)"
// and "UPDATE GRUP SET GRUP_ADI = :GRUP_ADI WHERE GRUP_ID = :OLD_GRUP_ID". Modify, delete and
// refresh find the row by the key's :OLD_ parameter, and select orders rows by the key.
std::unique_ptr<db::Dataset> configure(db::Transaction *tra, const QString &table, const QString &key,
                                       const QStringList &columns, const QString &generator)
{
    auto ds = std::make_unique<db::Dataset>(tra);
    QStringList params;
    QStringList sets;
    for (const QString &c : columns) {
        params << QLatin1Char(':') + c;
        sets << c + QStringLiteral(" = :") + c;
    }
    ds->setSelectSql(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
    ds->setInsertSql(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:%2, %4)")
                         .arg(table, key, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    ds->setModifySql(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3").arg(table, sets.join(QStringLiteral(", ")), key));
    ds->setDeleteSql(QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(table, key));
    ds->setRefreshSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :OLD_%2").arg(table, key));
    ds->setGenerator(generator, key);
    return ds;
}
} // namespace

std::unique_ptr<db::Dataset> EditorDatabase::kart()
{
    return configure(transaction.get(), QStringLiteral("KART"), QStringLiteral("KART_ID"),
                     {QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("UNVANI"), QStringLiteral("GRUP"),
                      QStringLiteral("NOTLAR"), QStringLiteral("DOGUM_TARIHI"), QStringLiteral("KAYIT_TARIHI"),
                      QStringLiteral("KART_RESMI"), QStringLiteral("FIRMA_SAHIS")},
                     QStringLiteral("GEN_KART_ID"));
}

std::unique_ptr<db::Dataset> EditorDatabase::grup()
{
    return configure(transaction.get(), QStringLiteral("GRUP"), QStringLiteral("GRUP_ID"), {QStringLiteral("GRUP_ADI")},
                     QStringLiteral("GEN_GRUP_ID"));
}

std::unique_ptr<db::Dataset> EditorDatabase::notlar()
{
    return configure(
        transaction.get(), QStringLiteral("NOTLAR"), QStringLiteral("NOTLAR_ID"),
        {QStringLiteral("KAYIT_TARIHI"), QStringLiteral("DURUM"), QStringLiteral("ACIKLAMA"), QStringLiteral("KONU")},
        QStringLiteral("GEN_NOTLAR_ID"));
}

void EditorDatabase::wipe()
{
    // Deletes every row of the three tables and commits. A failing statement or commit fails the
    // current test, and QVERIFY returns from wipe at once.
    for (const char *table : {"KART", "GRUP", "NOTLAR"}) {
        db::Statement st(transaction.get(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        QVERIFY(st.execute().ok());
    }
    QVERIFY(transaction->commit().ok());
}

// The keys of values are column names. Returns -1 if opening, appending, any field assignment,
// posting or committing fails. The key is read before post, right after append and the
// assignments.
int EditorDatabase::addKart(const QVariantMap &values)
{
    auto ds = kart();
    if (!ds->open() || !ds->append())
        return -1;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!ds->setField(it.key(), it.value()))
            return -1;
    const int id = ds->field(QStringLiteral("KART_ID")).toInt();
    // commitRetaining keeps the transaction running, so datasets built on it afterwards still see
    // the committed row.
    if (!ds->post() || !transaction->commitRetaining())
        return -1;
    return id;
}

int EditorDatabase::addGrup(const QString &name)
{
    auto ds = grup();
    if (!ds->open() || !ds->append() || !ds->setField(QStringLiteral("GRUP_ADI"), name))
        return -1;
    const int id = ds->field(QStringLiteral("GRUP_ID")).toInt();
    if (!ds->post() || !transaction->commitRetaining())
        return -1;
    return id;
}

QVariant EditorDatabase::scalar(const QString &sql)
{
    // Returns a null QVariant when the statement fails, so a failure looks the same as a NULL
    // result.
    db::Statement st(transaction.get(), sql);
    Result<QVariant> v = st.scalar();
    return v ? v.value() : QVariant();
}

} // namespace lorvan::test
