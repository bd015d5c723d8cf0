// The worker of scripts/killtest.sh: random edits of the card table through the data layer, each
// transaction logged (and synced) before its commit and again once the commit returned, so that a
// later check knows what must be in the database after the process was killed at any moment.
//   killtest_worker PROGRAM_DIR DATABASE LOG run SEED EDITS
//   killtest_worker PROGRAM_DIR DATABASE LOG check
// Log lines: "S id value" (the rows the worker saw when it started), "T n" (a transaction begins),
// "I|U|D n id value" (its edits), "C n" (its commit returned success).

#include "db/Connection.h"
#include "db/FirebirdEnvironment.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>

#include <cstdio>
#include <unistd.h>

using namespace lorvan;
using namespace lorvan::db;

namespace {

using Rows = QMap<int, QString>;
constexpr int kIds = 300;

Result<Rows> readRows(Connection *connection)
{
    Transaction t(connection);
    Statement select(&t, QStringLiteral("SELECT KART_ID, ADI FROM KART ORDER BY KART_ID"));
    if (auto opened = select.open(); !opened)
        return opened.error();
    Rows rows;
    while (select.next())
        rows.insert(select.value(0).toInt(), select.value(1).toString());
    select.close();
    (void)t.commit();
    return rows;
}

class Log {
public:
    explicit Log(const QString &path) : m_file(path) { m_file.open(QIODevice::Append); }
    void line(const QString &text) { m_file.write(text.toUtf8() + '\n'); }
    // On the disk before the next step, so that a kill right after it cannot lose it.
    void sync()
    {
        m_file.flush();
        ::fdatasync(m_file.handle());
    }

private:
    QFile m_file;
};

int run(Connection *connection, const QString &logPath, quint32 seed, int edits)
{
    auto seen = readRows(connection);
    if (!seen) {
        std::fprintf(stderr, "%s\n", qPrintable(seen.error().message));
        return 1;
    }
    Rows rows = seen.value();
    Log log(logPath);
    log.line(QStringLiteral("R %1").arg(seed));
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        log.line(QStringLiteral("S %1 %2").arg(it.key()).arg(it.value()));
    log.sync();

    QRandomGenerator random(seed);
    int done = 0;
    for (int n = 1; done < edits; ++n) {
        const QString tag = QStringLiteral("%1.%2").arg(seed).arg(n);
        Transaction t(connection);
        log.line(QStringLiteral("T %1").arg(tag));
        Rows after = rows;
        const int size = 1 + int(random.bounded(3));
        bool failed = false;
        for (int k = 0; k < size && !failed; ++k, ++done) {
            const int id = 1 + int(random.bounded(kIds));
            const QString value = QStringLiteral("v%1x%2").arg(tag).arg(k);
            Statement st(&t, QString());
            QChar op;
            if (!after.contains(id)) {
                op = u'I';
                st.setSql(QStringLiteral("INSERT INTO KART (KART_ID, ADI) VALUES (:ID, :ADI)"));
                after.insert(id, value);
            } else if (random.bounded(4) == 0) {
                op = u'D';
                st.setSql(QStringLiteral("DELETE FROM KART WHERE KART_ID = :ID"));
                after.remove(id);
            } else {
                op = u'U';
                st.setSql(QStringLiteral("UPDATE KART SET ADI = :ADI WHERE KART_ID = :ID"));
                after.insert(id, value);
            }
            st.setParam(QStringLiteral("ID"), id);
            if (op != u'D')
                st.setParam(QStringLiteral("ADI"), value);
            log.line(QStringLiteral("%1 %2 %3 %4").arg(op).arg(tag).arg(id).arg(value));
            failed = !st.execute();
        }
        log.sync();
        if (failed || !t.commit()) {
            (void)t.rollback();
            std::fprintf(stderr, "transaction %s failed\n", qPrintable(tag));
            return 1;
        }
        log.line(QStringLiteral("C %1").arg(tag));
        log.sync();
        rows = after;
    }
    return 0;
}

// Replays the log: every committed transaction must be there, nothing else; the one transaction a
// kill interrupted may be there whole or not at all, and the rows the next start saw show which.
int check(Connection *connection, const QString &logPath)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    Rows committed;
    Rows pending; // committed plus the transaction in flight
    bool inFlight = false;
    Rows snapshot;
    bool snapshotOpen = false;
    int rounds = 0;
    int interrupted = 0;
    // A start's view of the rows settles the transaction the kill before it interrupted.
    const auto closeSnapshot = [&]() {
        if (!snapshotOpen)
            return true;
        snapshotOpen = false;
        if (inFlight)
            ++interrupted;
        const bool wasInFlight = inFlight;
        inFlight = false;
        if (snapshot == committed)
            return true;
        if (wasInFlight && snapshot == pending) {
            committed = pending;
            return true;
        }
        std::printf("round %d: the rows at its start differ from the log\n", rounds);
        return false;
    };
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(u' ');
        const QString kind = f.at(0);
        if (kind == u"R") {
            if (!closeSnapshot())
                return 1;
            snapshot.clear();
            snapshotOpen = true;
            ++rounds;
        } else if (kind == u"S" && f.size() == 3) {
            snapshot.insert(f.at(1).toInt(), f.at(2));
        } else if (kind == u"T") {
            if (!closeSnapshot())
                return 1;
            pending = committed;
            inFlight = true;
        } else if ((kind == u"I" || kind == u"U") && f.size() == 4) {
            pending.insert(f.at(2).toInt(), f.at(3));
        } else if (kind == u"D" && f.size() >= 3) {
            pending.remove(f.at(2).toInt());
        } else if (kind == u"C") {
            committed = pending;
            inFlight = false;
        }
    }
    if (!closeSnapshot())
        return 1;
    auto now = readRows(connection);
    if (!now) {
        std::printf("%s\n", qPrintable(now.error().message));
        return 1;
    }
    const bool ok = now.value() == committed || (inFlight && now.value() == pending);
    std::printf("%d rounds, %d killed inside a transaction, %lld rows: %s\n", rounds, interrupted,
                qint64(now.value().size()), ok ? "the database matches the log" : "MISMATCH");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: killtest_worker PROGRAM_DIR DATABASE LOG run SEED EDITS | check\n");
        return 2;
    }
    FirebirdEnvironment::useProgramFolder(args.at(1));
    Connection connection;
    ConnectionParams params;
    params.database = args.at(2);
    if (auto opened = connection.open(params); !opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error().message));
        return 1;
    }
    if (args.at(4) == QStringLiteral("run") && args.size() == 7)
        return run(&connection, args.at(3), args.at(5).toUInt(), args.at(6).toInt());
    if (args.at(4) == QStringLiteral("check"))
        return check(&connection, args.at(3));
    return 2;
}
