// The second program of the two-programs test: opens the same database file through its own
// embedded engine, listens for YENINOT and answers commands read line by line from stdin:
//   insert   adds a note and commits retaining ("done" or "error <text>")
//   count    prints "count <n>" of the notes it sees
//   quit     leaves
// Events arrive as "event <name> <count>".

#include "db/Connection.h"
#include "db/EventListener.h"
#include "db/FirebirdEnvironment.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using namespace lorvan;
using namespace lorvan::db;

namespace {

// The flush sends each line at once: stdout into a pipe is otherwise block-buffered, and the
// driving test waits line by line.
void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A usage error exits with 2; a failure to open or to listen exits with 1.
    if (argc < 3) {
        say(QStringLiteral("usage: db_peer PROGRAM_DIR DATABASE"));
        return 2;
    }
    // Called before the connection is created and opened.
    FirebirdEnvironment::useProgramFolder(QString::fromLocal8Bit(argv[1]));
    Connection connection;
    ConnectionParams params;
    params.database = QString::fromLocal8Bit(argv[2]);
    if (Result<void> opened = connection.open(params); !opened) {
        say(QStringLiteral("error ") + opened.error().message);
        return 1;
    }
    // One transaction serves every command; commitRetaining commits an insert and keeps the
    // transaction open for the next one.
    Transaction transaction(&connection);
    EventListener listener(&connection);
    QObject::connect(&listener, &EventListener::eventReceived, &app,
                     [](const QString &name, int count) { say(QStringLiteral("event %1 %2").arg(name).arg(count)); });
    if (Result<void> listening = listener.listen({QStringLiteral("YENINOT"), QStringLiteral("AJANDA")}); !listening) {
        say(QStringLiteral("error ") + listening.error().message);
        return 1;
    }

    // A read can end in the middle of a line, so any bytes after the last newline wait here for
    // the next read.
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input or a read error ends the program, so closing stdin works like "quit".
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        // One read may hold several commands; each full line is handled in turn.
        while ((end = pending.indexOf('\n')) >= 0) {
            // trimmed also drops a trailing "\r". An unknown command gets no reply.
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "quit") {
                app.quit();
            } else if (command == "insert") {
                // GEN_ID(GEN_NOTLAR_ID, 1) takes the next value of the generator as the id, and
                // 'NOW' is stored as the current timestamp.
                Statement insert(&transaction, QStringLiteral("INSERT INTO NOTLAR (NOTLAR_ID, KONU, KAYIT_TARIHI) "
                                                              "VALUES (GEN_ID(GEN_NOTLAR_ID, 1), :KONU, 'NOW')"));
                insert.setParam("KONU", QStringLiteral("Öteki programdan not"));
                Result<int> done = insert.execute();
                // The commit runs only after a successful insert; otherwise the insert's error is
                // passed on unchanged.
                Result<void> committed = done ? transaction.commitRetaining() : Result<void>(done.error());
                say(committed ? QStringLiteral("done") : QStringLiteral("error ") + committed.error().message);
            } else if (command == "count") {
                Statement count(&transaction, QStringLiteral("SELECT COUNT(*) FROM NOTLAR"));
                Result<QVariant> rows = count.scalar();
                say(rows ? QStringLiteral("count %1").arg(rows.value().toInt())
                         : QStringLiteral("error ") + rows.error().message);
            }
        }
    });
    // Tells the driving test that the connection is open and the events are registered, so it can
    // start sending commands.
    say(QStringLiteral("ready"));
    const int rc = app.exec();
    // After the event loop ends, the listener is stopped before the final commit and the close.
    listener.stop();
    (void)transaction.commit();
    connection.close();
    return rc;
}
