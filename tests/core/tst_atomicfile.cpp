// Writing files in one step: the target holds the old content or the complete new one, whatever
// happens on the way (a full disk, a killed process), and nothing of a failed write stays behind.

#include "support/FullDisk.h"

#include "core/files/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>
#include <unistd.h>

using lorvan::files::AtomicFile;
namespace test = lorvan::test;

namespace {

// Returns an empty array for a file that cannot be opened, so a vanished target fails the
// comparisons instead of aborting the helper.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes directly, not through AtomicFile, to lay down old content and fake temporaries. It
// returns false if opening fails, the write is short or the flush fails.
bool writePlain(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.flush();
}

// Everything in the folder but the given names: what a write left behind.
QStringList leftovers(const QString &folder, const QStringList &expected)
{
    // Hidden and System entries are listed too, so a temporary named as a hidden file still shows
    // up as a leftover.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : expected)
        names.removeAll(n);
    return names;
}

// A process id that was in use and is gone now.
qint64 deadPid()
{
    // Starts the true command and waits for it to exit, so the id it had was real and its process
    // is gone; if no id is reported, a fixed large id is used instead.
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    return p.processId() > 0 ? p.processId() : 999999;
}

} // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT

private slots:
    void replacesTargetAndKeepsItsMode();
    void failedWritesLeaveTheOldFile_data();
    void failedWritesLeaveTheOldFile();
    void fullDiskIsReported();
    void killedWriterLeavesOldFileAndNextRunCleansUp();
    void staleTemporariesOfLiveProcessesStay();
    void reservedNameForWritersThatCreateTheFile();
};

void TestAtomicFile::replacesTargetAndKeepsItsMode()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Ayar.ini"));
    QVERIFY(writePlain(target, "eski"));
    // The old file is owner-only. The checks after commit show that the new content keeps this
    // mode rather than getting one of its own.
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    AtomicFile file(target);
    QVERIFY(file.open());
    // The temporary must sit beside the target, in the same folder; the leftovers check at the end
    // then covers it as well.
    QCOMPARE(QFileInfo(file.temporaryPath()).absolutePath(), QFileInfo(target).absolutePath());
    // write counts bytes, not characters: the text has 11 characters but 12 bytes, because ç takes
    // two in UTF-8.
    QCOMPARE(file.write("yeni içerik"), qint64(QByteArray("yeni içerik").size()));
    // Until the commit, readers see the old file.
    QCOMPARE(readAll(target), QByteArray("eski"));
    QVERIFY2(file.commit(), qPrintable(file.errorString()));
    QCOMPARE(readAll(target), QByteArray("yeni içerik"));
    const auto others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Not a single group or other bit may be set after the replace.
    QCOMPARE(QFileInfo(target).permissions() & others, QFileDevice::Permissions());
    QVERIFY(QFileInfo(target).permissions() & QFileDevice::WriteOwner);
    // Only the target remains, so the commit used up the temporary.
    QCOMPARE(leftovers(dir.path(), {QStringLiteral("Ayar.ini")}), QStringList());
}

void TestAtomicFile::failedWritesLeaveTheOldFile_data()
{
    QTest::addColumn<int>("how");
    // how picks the failure: 0 discards explicitly, 1 lets the AtomicFile go out of scope without
    // a commit, and 2 forbids replacing and then commits over the existing target.
    QTest::newRow("discarded") << 0;
    QTest::newRow("dropped without commit") << 1;
    QTest::newRow("target appeared, replacing not allowed") << 2;
}

void TestAtomicFile::failedWritesLeaveTheOldFile()
{
    QFETCH(int, how);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Liste.xls"));
    QVERIFY(writePlain(target, "iyi dosya"));
    {
        // The scope closes before the checks in all three cases, so the destructor has run. For
        // case 1 the destructor is the only thing that ends the write.
        AtomicFile file(target);
        QVERIFY(file.open());
        file.write("yarım");
        if (how == 0)
            file.discard();
        if (how == 2) {
            // Set after open and write, so the refusal has to come at commit time.
            file.setReplaceExisting(false);
            QVERIFY(!file.commit());
            QVERIFY2(file.errorString().contains(QStringLiteral("zaten var")), qPrintable(file.errorString()));
        }
    }
    QCOMPARE(readAll(target), QByteArray("iyi dosya"));
    // None of the three ways leaves the temporary behind.
    QCOMPARE(leftovers(dir.path(), {QStringLiteral("Liste.xls")}), QStringList());
}

void TestAtomicFile::fullDiskIsReported()
{
    test::FullDisk dir;
    // The 8 blocks of 16 KiB written below, 128 KiB in all, are meant to overflow this small file
    // system.
    QVERIFY2(dir.mount(8 * 1024), "cannot mount a small tmpfs (the tests run as root)");

    const QString target = dir.filePath(QStringLiteral("Rapor.pdf"));
    QVERIFY(writePlain(target, "önceki iyi dosya"));
    AtomicFile file(target);
    QVERIFY(file.open());
    const QByteArray block(16 * 1024, 'x');
    // None of these writes is checked, so the disk-full failure has to be kept until commit
    // reports it.
    for (int i = 0; i < 8; ++i)
        file.write(block); // QPdfWriter does not look at what write() returns either
    QVERIFY(!file.commit());
    QVERIFY2(file.errorString().contains(QStringLiteral("space"), Qt::CaseInsensitive), qPrintable(file.errorString()));
    QCOMPARE(readAll(target), QByteArray("önceki iyi dosya"));
    // Besides the target, only the name dolgu is accepted, so any temporary the failed commit left
    // would show up here.
    QCOMPARE(leftovers(dir.path(), {QStringLiteral("Rapor.pdf"), QStringLiteral("dolgu")}), QStringList());
}

void TestAtomicFile::killedWriterLeavesOldFileAndNextRunCleansUp()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Etiket.pdf"));
    QVERIFY(writePlain(target, "önceki iyi dosya"));

    // A child of this test writes on and on; it is killed in the middle.
    QProcess child;
    // The test binary starts itself. main sees --write-forever and runs writeForever instead of
    // the test slots.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-forever"), target});
    QVERIFY(child.waitForStarted());
    // The child prints its line only after its first block has been flushed, so its temporary
    // exists before the path is computed.
    QVERIFY(child.waitForReadyRead(10000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("yazıyor"));
    // The temporary's name depends on the writer's process id, so the child's id is needed to find
    // it.
    const QString temporary = AtomicFile::temporaryPathFor(target, child.processId());
    // A size over 100000 bytes needs at least two 64 KiB blocks (131072 bytes), so the child is
    // really in the middle of writing.
    QTRY_VERIFY(QFileInfo(temporary).size() > 100000);
    ::kill(pid_t(child.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the child's AtomicFile gets no chance to commit or to remove
    // its temporary.
    QVERIFY(child.waitForFinished());

    QCOMPARE(readAll(target), QByteArray("önceki iyi dosya"));
    // The killed run's temporary is still on disk; only a later writer of the same target removes
    // it.
    QVERIFY(QFile::exists(temporary));

    // The next write of the same target removes what the killed run left.
    AtomicFile next(target);
    QVERIFY(next.open());
    // open has already removed it, before this writer wrote anything.
    QVERIFY(!QFile::exists(temporary));
    next.write("yeni");
    QVERIFY(next.commit());
    QCOMPARE(readAll(target), QByteArray("yeni"));
    QCOMPARE(leftovers(dir.path(), {QStringLiteral("Etiket.pdf")}), QStringList());
}

void TestAtomicFile::staleTemporariesOfLiveProcessesStay()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Formlar.ini"));
    const QString dead = AtomicFile::temporaryPathFor(target, deadPid());
    // The parent of the test process is alive while the test runs, so this temporary belongs to a
    // live writer.
    const QString live = AtomicFile::temporaryPathFor(target, qint64(::getppid()));
    const QString other = AtomicFile::temporaryPathFor(dir.filePath(QStringLiteral("Başka.ini")), deadPid());
    for (const QString &path : {dead, live, other})
        QVERIFY(writePlain(path, "x"));
    // The call returns how many files it removed. Only one qualifies: the temporary of this target
    // whose process is gone.
    QCOMPARE(AtomicFile::removeStaleTemporaries(target), 1);
    QVERIFY(!QFile::exists(dead));
    QVERIFY(QFile::exists(live)); // another process may still be writing it
    QVERIFY(QFile::exists(other)); // another target's
}

void TestAtomicFile::reservedNameForWritersThatCreateTheFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Lorvan20.fdb"));
    {
        // The writer never made the file: nothing appears under the target's name.
        AtomicFile file(target);
        // Unlike open, reserve only fixes the temporary's name; no file is created there.
        QVERIFY(file.reserve());
        QVERIFY(!QFile::exists(file.temporaryPath()));
        // Nothing was written at the reserved path, so commit fails and no target appears.
        QVERIFY(!file.commit());
        QVERIFY(!QFile::exists(target));
    }
    AtomicFile file(target);
    // Replacing is off, but the target does not exist yet, so the commit below is allowed.
    file.setReplaceExisting(false);
    QVERIFY(file.reserve());
    // A plain QFile, not AtomicFile, fills the reserved path, as a tool that must create the file
    // itself would.
    QVERIFY(writePlain(file.temporaryPath(), "veritabanı"));
    QVERIFY2(file.commit(), qPrintable(file.errorString()));
    QCOMPARE(readAll(target), QByteArray("veritabanı"));
    QCOMPARE(leftovers(dir.path(), {QStringLiteral("Lorvan20.fdb")}), QStringList());
}

// The child of killedWriterLeavesOldFileAndNextRunCleansUp: writes until it is killed.
static int writeForever(const QString &target)
{
    AtomicFile file(target);
    if (!file.open())
        return 1;
    const QByteArray block(64 * 1024, 'p');
    file.write(block);
    // device() is cast to QFile to reach flush. Each block is flushed so the size the parent polls
    // really grows on disk.
    static_cast<QFile *>(file.device())->flush();
    // This line goes out only after the first block is on disk, and the parent waits for it before
    // looking for the temporary.
    QTextStream(stdout) << "yazıyor" << Qt::endl;
    // This loop never ends; the child stops only when the parent sends SIGKILL.
    for (;;) {
        file.write(block);
        static_cast<QFile *>(file.device())->flush();
        ::usleep(20000);
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Only exactly two arguments, the first of them --write-forever, select the child role; any
    // other command line runs the tests.
    if (argc == 3 && QByteArray(argv[1]) == "--write-forever")
        return writeForever(QFile::decodeName(argv[2]));
    TestAtomicFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_atomicfile.moc"
