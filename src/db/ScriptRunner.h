#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

namespace lorvan::db {

class Connection;

// Runs an SQL script the way isql does: statements end at the terminator (";" until a
// "SET TERM x ;" changes it), comments and quoted text are respected, "COMMIT;" commits,
// SET SQL DIALECT and SET NAMES are ignored (the connection already fixes both).
class ScriptRunner {
public:
    explicit ScriptRunner(Connection *connection);

    // Runs the statements in order. As isql's AUTODDL does, each definition is committed as it
    // runs (later statements depend on it); other statements are committed at COMMIT and at the
    // end. The error carries the database's text and names the statement's line.
    Result<void> run(const QString &script);

    struct Item {
        QString sql; // without the terminator
        int line = 0; // 1-based line where the statement starts
    };
    // The statements to run, in order; "COMMIT" and "ROLLBACK" stay as items, SET TERM,
    // SET SQL DIALECT and SET NAMES are consumed.
    static QList<Item> split(const QString &script);

private:
    Connection *m_connection;
};

} // namespace lorvan::db
