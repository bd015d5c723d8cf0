// "lorvan report": the shipped layouts run over the cards the menu commands would print, written to PDF
// and read back with poppler; wrong arguments and missing cards or layouts are refused in Turkish.

#include "CardFixture.h"
#include "support/PopplerPdf.h"
#include "support/ProgramRun.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QTest>

using namespace lorvan;
using lorvan::test::PopplerPdf;

// initTestCase prepares one program folder and database, and every row of both data-driven tests
// runs the tool against them.
class TstReportCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writesReport_data();
    void writesReport();
    void refused_data();
    void refused();

private:
    test::ProgramRun run(const QStringList &args) const;
    // Holds the temporary folder for the whole run; filePath and databasePath resolve inside it.
    test::TempProgramFolder m_folder;
};

void TstReportCli::initTestCase()
{
    // A Firebird root of its own (the engine refuses a linked one) and a database with the sample cards.
    QVERIFY(m_folder.copyFirebirdRoot());
    // Copies the shipped layouts that the report command reads.
    QVERIFY(m_folder.copyShippedFiles(QStringLiteral("Raporlar")));
    QVERIFY(!test::createTestDatabase(m_folder.databasePath()).isEmpty());
    db::Connection connection;
    db::ConnectionParams params;
    params.database = m_folder.databasePath();
    QVERIFY(connection.open(params).ok());
    db::Transaction tra(&connection);
    QVERIFY(test::insertCards(&tra, test::sampleCards()));
    // Cards 11 and 13 join a group whose name holds an apostrophe; the doubled quote in the SQL
    // literal stores it as a single one.
    db::Statement group(&tra, QStringLiteral("UPDATE KART SET GRUP = 'O''Neil Ailesi' WHERE KART_ID IN (11, 13)"));
    QVERIFY(group.execute().ok());
    // Card 1's title feeds the "directory by title" row.
    db::Statement title(&tra, QStringLiteral("UPDATE KART SET UNVANI = 'Mimar' WHERE KART_ID = 1"));
    QVERIFY(title.execute().ok());
    QVERIFY(tra.commit().ok());
    // The data is committed and the connection closed before any row starts the tool, which opens
    // the database on its own.
    connection.close();
}

test::ProgramRun TstReportCli::run(const QStringList &args) const
{
    // Runs the command-line tool found at the build-time path LORVAN_CLI_PATH against this folder;
    // the result carries the exit code and the error output.
    return test::ProgramRun::ofTool(QStringLiteral(LORVAN_CLI_PATH), m_folder.path(), args);
}

void TstReportCli::writesReport_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // Each row gives the arguments after "report" without an output file, the words that must
    // appear in the PDF and the words that must not.
    QTest::newRow("information form of one card")
        << QStringList{"BilgiFormu", "--card", "5"} << QStringList{"BİLGİ", "İsmail", "Kaya"} << QStringList{"Ali"};
    QTest::newRow("one-line list") << QStringList{"tekSatir"} << QStringList{"Ali", "Şule", "Oya", "1", "/"}
                                   << QStringList{};
    QTest::newRow("one group, quote in its name")
        << QStringList{"GrupLis", "--group", "O'Neil Ailesi"} << QStringList{"O'Neil", "Ailesi", "Dursun", "Oya"}
        << QStringList{"Grupsuzlar", "Ali"};
    QTest::newRow("all groups") << QStringList{"GrupLis", "--all-groups"} << QStringList{"Grupsuzlar", "Ali", "Dursun"}
                                << QStringList{};
    QTest::newRow("directory by title") << QStringList{"Rehber", "--order", "title"} << QStringList{"M", "K", "Ö"}
                                        << QStringList{"Ç"};
    QTest::newRow("directory by name") << QStringList{"Rehber"} << QStringList{"Ç", "Ş", "İ"} << QStringList{"M"};
}

void TstReportCli::writesReport()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    const QString out = m_folder.filePath(QStringLiteral("cikti.pdf"));
    // Removing any earlier output keeps a PDF written by a previous row from letting this one
    // pass.
    QFile::remove(out);
    QStringList full = args;
    // The output path goes right after the layout name, so {"Rehber"} runs as "report Rehber
    // <folder>/cikti.pdf".
    full.insert(1, out);
    QCOMPARE(run(QStringList{QStringLiteral("report")} + full).code, 0);
    PopplerPdf pdf(out);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QStringList words;
    // Words come from poppler's text extraction and are compared whole, so "Ali" matches only a
    // word that is exactly "Ali".
    for (const auto &w : pdf.words())
        words << w.text;
    for (const QString &w : present)
        QVERIFY2(words.contains(w), qPrintable(w + QStringLiteral(" in ") + words.join(u' ')));
    for (const QString &w : absent)
        QVERIFY2(!words.contains(w), qPrintable(w));
}

void TstReportCli::refused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    // Argument errors exit with 2 and a card that does not exist exits with 1; message only has to
    // be part of the error output.
    QTest::newRow("unknown report") << QStringList{"Etiketler", "x.pdf"} << 2 << QStringLiteral("bilinmeyen rapor");
    QTest::newRow("no output") << QStringList{"TekSatir"} << 2 << QStringLiteral("PDF dosyası gerekli");
    QTest::newRow("group and all groups")
        << QStringList{"GrupLis", "x.pdf", "--group", "A", "--all-groups"} << 2 << QStringLiteral("birlikte verilemez");
    QTest::newRow("bad order") << QStringList{"Rehber", "x.pdf", "--order", "date"} << 2
                               << QStringLiteral("\"name\" ya da \"title\"");
    QTest::newRow("card not there") << QStringList{"BilgiFormu", "x.pdf", "--card", "999"} << 1
                                    << QStringLiteral("999 numaralı kart yok");
    QTest::newRow("group option on another list")
        << QStringList{"TekSatir", "x.pdf", "--all-groups"} << 2 << QStringLiteral("yalnız GrupLis ile");
    QTest::newRow("card not a number") << QStringList{"BilgiFormu", "x.pdf", "--card", "beş"} << 2
                                       << QStringLiteral("sayı olmalı");
}

void TstReportCli::refused()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);

    const test::ProgramRun r = run(QStringList{QStringLiteral("report")} + args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A refused run must leave no x.pdf in the program folder.
    QVERIFY(!QFile::exists(m_folder.filePath(QStringLiteral("x.pdf"))));
}

QTEST_MAIN(TstReportCli)
#include "tst_reportcli.moc"
