/*
 * Creates a test database from the embedded schema script, then opens it once to apply the schema
 * extensions, failing the running QTest at the first step that goes wrong. Callers get the path
 * back on success and an empty string otherwise, which is how AppFixture::createDatabase tells the
 * two apart.
 */
#include "support/TestDatabase.h"

#include "support/TempProgramFolder.h"

#include "db/Connection.h"
#include "db/FirebirdEnvironment.h"
#include "db/Schema.h"
#include "db/SchemaExtensions.h"

#include <QTest>

namespace lorvan::test {

void useBuildFirebird() { db::FirebirdEnvironment::useProgramFolder(buildProgramFolder()); }

QString createTestDatabase(const QString &path)
{
    const QString script = db::Schema::sql();
    if (script.isEmpty()) {
        QTest::qFail("the embedded schema is empty", __FILE__, __LINE__);
        return {};
    }
    Result<void> created = db::Connection::createDatabase(path, script);
    if (!created) {
        QTest::qFail(qPrintable(QStringLiteral("creating %1: %2").arg(path, created.error().message)), __FILE__,
                     __LINE__);
        return {};
    }
    // Completed as every program completes the database it connects to.
    db::Connection connection;
    db::ConnectionParams params;
    params.database = path;
    Result<void> completed = connection.open(params);
    // Extensions are applied only when the open succeeded, so either error reaches the single
    // failure message below.
    if (completed)
        completed = db::SchemaExtensions::apply(connection);
    if (!completed) {
        QTest::qFail(qPrintable(QStringLiteral("completing %1: %2").arg(path, completed.error().message)), __FILE__,
                     __LINE__);
        return {};
    }
    return path;
}

} // namespace lorvan::test
