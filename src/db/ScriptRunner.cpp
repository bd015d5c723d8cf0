/*
 * Splits an SQL script into statements and runs them on a connection's attachment through the
 * Firebird API. split walks the text one character at a time, ignoring the terminator inside
 * quoted text and comments, consuming SET TERM and the ignored SET commands, and recording the
 * line where each statement starts. run executes the items in a single transaction, committing
 * with commitRetaining after each definition and at each COMMIT, and prefixes any error with the
 * line of the statement that failed.
 */
#include "db/ScriptRunner.h"

#include "core/text/Windows1254.h"
#include "db/Connection.h"
#include "db/FirebirdStatus.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <ibase.h>

using namespace Firebird;

namespace lorvan::db {

namespace {

// The statement's leading word in upper case, or empty when the statement does not start with a
// letter. For "  create table T" it is "CREATE".
QString firstWord(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z]+)"));
    return re.match(sql).captured(1).toUpper();
}

// Statements that change metadata; run commits after each one. SET here only matches SET
// statements that split did not consume.
bool isDefinition(const QString &sql)
{
    static const QStringList words = {QStringLiteral("CREATE"),   QStringLiteral("ALTER"),   QStringLiteral("DROP"),
                                      QStringLiteral("RECREATE"), QStringLiteral("DECLARE"), QStringLiteral("COMMENT"),
                                      QStringLiteral("GRANT"),    QStringLiteral("REVOKE"),  QStringLiteral("SET")};
    return words.contains(firstWord(sql));
}

} // namespace

ScriptRunner::ScriptRunner(Connection *connection) : m_connection(connection) { }

QList<ScriptRunner::Item> ScriptRunner::split(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ignored(QStringLiteral("^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<Item> items;
    // Changed by SET TERM. "SET TERM ^ ;" ends at the current ";" and makes "^" the terminator; a
    // later "SET TERM ; ^" ends at "^" and restores ";".
    QString terminator = QStringLiteral(";");
    QString current;
    int line = 1;
    // Line of the statement's first character that is not blank or comment; leading comments are
    // left out of the statement, so that error messages show the SQL itself.
    int startLine = 0;
    const qsizetype n = script.size();
    qsizetype i = 0;

    // Closes the statement collected so far. Text without a startLine held only blanks and
    // comments and is dropped.
    auto finish = [&] {
        const QString sql = current.trimmed();
        current.clear();
        const int at = startLine;
        startLine = 0;
        if (at == 0 || sql.isEmpty())
            return; // only comments
        if (const auto m = setTerm.match(sql); m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        if (ignored.match(sql).hasMatch())
            return;
        items.append({sql, at});
    };

    while (i < n) {
        const QChar c = script.at(i);
        // Quoted text is copied whole, with a doubled quote staying inside, so a terminator or
        // comment marker within it does not count. An unclosed quote takes the rest of the script,
        // and newlines inside the quote are still counted.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            if (!startLine)
                startLine = line;
            qsizetype j = i + 1;
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = std::min(j + 1, n);
            const QStringView part = QStringView(script).mid(i, end - i);
            line += int(part.count(QLatin1Char('\n')));
            current += part;
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = script.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            if (startLine)
                current += QStringView(script).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            const QStringView part = QStringView(script).mid(i, j - i);
            line += int(part.count(QLatin1Char('\n')));
            if (startLine)
                current += part;
            i = j;
        } else if (QStringView(script).mid(i).startsWith(terminator, Qt::CaseInsensitive)) {
            i += terminator.size();
            finish();
        } else {
            if (c == QLatin1Char('\n'))
                ++line;
            else if (!c.isSpace() && !startLine)
                startLine = line;
            if (startLine)
                current += c;
            ++i;
        }
    }
    // Text after the last terminator still becomes a statement.
    finish();
    return items;
}

Result<void> ScriptRunner::run(const QString &script)
{
    // A missing or closed connection fails before anything is split or run.
    if (!m_connection || !m_connection->isOpen())
        return FirebirdApi::notOpen();
    IAttachment *att = m_connection->attachment();
    const unsigned dialect = unsigned(m_connection->params().dialect);
    const QList<Item> items = split(script);

    FirebirdStatus st;
    ITransaction *tra = nullptr;
    int currentLine = 0;
    try {
        // All statements share this one transaction. The retaining commits and rollbacks keep it
        // open, so only the final commit ends it.
        tra = att->startTransaction(&st, 0, nullptr);
        for (const Item &item : items) {
            currentLine = item.line;
            const QString word = firstWord(item.sql);
            // COMMIT and ROLLBACK items are handled here and are never sent to the database as
            // statements.
            if (word == QLatin1String("COMMIT")) {
                tra->commitRetaining(&st);
                continue;
            }
            if (word == QLatin1String("ROLLBACK")) {
                tra->rollbackRetaining(&st);
                continue;
            }
            // Statements go to the database in Windows-1254. Text that this encoding cannot hold
            // stops the script and rolls back whatever is not yet committed.
            Result<QByteArray> text = text::Windows1254::encode(item.sql);
            if (!text) {
                tra->rollback(&st);
                return Error{QCoreApplication::translate("lorvan::db", "Betik satır %1: %2")
                                 .arg(item.line)
                                 .arg(text.error().message),
                             {}};
            }
            att->execute(&st, tra, unsigned(text.value().size()), text.value().constData(), dialect, nullptr, nullptr,
                         nullptr, nullptr);
            // A definition is committed at once so that later statements can use what it created.
            if (isDefinition(item.sql))
                tra->commitRetaining(&st);
        }
        tra->commit(&st);
    } catch (const FbException &e) {
        Error error = FirebirdApi::toError(e);
        error.message =
            QCoreApplication::translate("lorvan::db", "Betik satır %1: %2").arg(currentLine).arg(error.message);
        if (tra) {
            FirebirdStatus rollbackStatus;
            // If the rollback itself throws, the transaction handle is released instead.
            try {
                tra->rollback(&rollbackStatus);
            } catch (const FbException &) {
                tra->release();
            }
        }
        return error;
    }
    return success();
}

} // namespace lorvan::db
