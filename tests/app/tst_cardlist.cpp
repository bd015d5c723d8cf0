// The card list without a screen: the query texts, the rows each filter finds in a real database,
// the grid's first order, and the Excel workbook read back by xlrd and LibreOffice (also from the
// command-line tool, and with 100,000 cards).

#include "CardFixture.h"
#include "XlsReaders.h"

#include "headless/cardlist/CardColumns.h"
#include "headless/cardlist/CardListWorkbook.h"
#include "headless/cardlist/CardQueries.h"
#include "support/ProgramRun.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Dataset.h"

#include <QFile>
#include <QSet>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;
using lorvan::test::SampleCard;

namespace {

// The tool runs on a program folder of its own, with a copy of the build's Firebird root (the
// engine refuses a linked one) and a database of its own holding the same sample cards: two
// engines with different lock folders must never share a file.
struct ToolFolder {
    // Only the Firebird root is copied into this folder in prepare. The database it holds is made
    // there too.
    test::TempProgramFolder folder;

    // Each step returns false on failure. The caller checks the result once.
    bool prepare()
    {
        if (!folder.copyFirebirdRoot())
            return false;
        if (test::createTestDatabase(folder.databasePath()).isEmpty())
            return false;
        db::Connection connection;
        db::ConnectionParams params;
        params.database = folder.databasePath();
        if (!connection.open(params))
            return false;
        db::Transaction tra(&connection);
        const bool filled = test::insertCards(&tra, test::sampleCards());
        connection.close();
        return filled;
    }

    test::ProgramRun run(const QStringList &args) const
    {
        // LORVAN_CLI_PATH must expand to a string literal naming the built command-line tool. The
        // tool runs in this folder's path.
        return test::ProgramRun::ofTool(QStringLiteral(LORVAN_CLI_PATH), folder.path(), args, 300000);
    }
};

} // namespace

class TestCardList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void queryTexts_data();
    void queryTexts();
    void searchPattern_data();
    void searchPattern();
    void filtersFindTheirCards_data();
    void filtersFindTheirCards();
    void typedWildcardsMatchLiterally_data();
    void typedWildcardsMatchLiterally();
    void firstOrderIsTurkish();
    void xlsFileName_data();
    void xlsFileName();
    void workbookReadBack();
    void commandLineWritesTheSameWorkbook_data();
    void commandLineWritesTheSameWorkbook();
    void commandLineRefusals_data();
    void commandLineRefusals();
    void commandLineSaysWhyTheDatabaseDidNotOpen_data();
    void commandLineSaysWhyTheDatabaseDidNotOpen();
    void largeListExport();

private:
    // Opens the query on the shared sample database and returns the ADI_SOYADI values, sorted so
    // that the comparison ignores the query's row order. A failed open is reported through qFail
    // and gives an empty list.
    QStringList namesOf(const QString &sql);

    // Holds the sample database that namesOf, firstOrderIsTurkish, workbookReadBack and the tool
    // comparison read. largeListExport also puts its own file here.
    test::TempProgramFolder m_folder;
    std::unique_ptr<ToolFolder> m_tool;
    db::Connection m_connection;
    db::Transaction *m_transaction = nullptr;
    // The wildcard cards go in a database of their own. It is opened lazily by the first
    // typedWildcardsMatchLiterally row and closed in cleanupTestCase.
    test::TempProgramFolder m_wildFolder;
    db::Connection m_wildConnection;
    db::Transaction *m_wildTransaction = nullptr;
};

void TestCardList::initTestCase()
{
    test::useBuildFirebird();
    QVERIFY(!test::createTestDatabase(m_folder.databasePath()).isEmpty());
    db::ConnectionParams params;
    params.database = m_folder.databasePath();
    QVERIFY(m_connection.open(params).ok());
    // The transaction has this test object as its parent, yet cleanupTestCase deletes it
    // explicitly before closing the connection.
    m_transaction = new db::Transaction(&m_connection, this);
    QVERIFY(test::insertCards(m_transaction, test::sampleCards()));
    m_tool = std::make_unique<ToolFolder>();
    QVERIFY(m_tool->prepare());
}

void TestCardList::cleanupTestCase()
{
    delete m_transaction;
    m_transaction = nullptr;
    m_connection.close();
    delete m_wildTransaction;
    m_wildTransaction = nullptr;
    m_wildConnection.close();
}

QStringList TestCardList::namesOf(const QString &sql)
{
    db::Dataset ds(m_transaction);
    ds.setSelectSql(sql);
    if (auto r = ds.open(); !r) {
        QTest::qFail(qPrintable(r.error().message), __FILE__, __LINE__);
        return {};
    }
    QStringList names;
    for (int r = 0; r < ds.rowCount(); ++r)
        names << ds.value(r, ds.fieldIndex(u"ADI_SOYADI"_qs)).toString();
    names.sort();
    return names;
}

void TestCardList::queryTexts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // The letter filter uppercases both the column and the letter. The digits filter is ten LIKE
    // clauses joined by "\nOR".
    QTest::newRow("Tümü") << CardQueries::all() << u"SELECT * FROM KART ORDER BY ADI"_qs;
    QTest::newRow("Ç") << CardQueries::letter(u"Ç"_qs)
                       << u"SELECT * FROM KART WHERE UPPER(ADI_SOYADI) LIKE UPPER('Ç%')"_qs;
    QTest::newRow("123") << CardQueries::digits()
                         << u"SELECT * FROM KART WHERE ADI_SOYADI LIKE '0%'\nOR ADI_SOYADI LIKE '1%'\n"
                            "OR ADI_SOYADI LIKE '2%'\nOR ADI_SOYADI LIKE '3%'\nOR ADI_SOYADI LIKE '4%'\n"
                            "OR ADI_SOYADI LIKE '5%'\nOR ADI_SOYADI LIKE '6%'\nOR ADI_SOYADI LIKE '7%'\n"
                            "OR ADI_SOYADI LIKE '8%'\nOR ADI_SOYADI LIKE '9%'"_qs;
    // search uppercases the text with Turkish rules, so "ali" becomes "ALİ". It matches either the
    // name or the title column.
    QTest::newRow("Bul ali") << CardQueries::search(
        u"ali"_qs) << u"SELECT * FROM KART WHERE UPPER(ADI_SOYADI) LIKE '%ALİ%' OR UPPER(UNVANI) LIKE '%ALİ%'"_qs;
    // A single quote is doubled inside the SQL literal: "o'neil" becomes 'O''NEİL'.
    QTest::newRow("quote doubled") << CardQueries::search(u"o'neil"_qs)
                                   << u"SELECT * FROM KART WHERE UPPER(ADI_SOYADI) LIKE '%O''NEİL%' OR UPPER(UNVANI) "
                                      "LIKE '%O''NEİL%'"_qs;
    // When the text holds a wildcard, each "%" or "_" is prefixed with a backslash and the clause
    // gains ESCAPE '\'. The "ali" row shows that plain text gets no ESCAPE clause.
    QTest::newRow("Bul with a wildcard: escaped")
        << CardQueries::search(u"%5_"_qs)
        << u"SELECT * FROM KART WHERE UPPER(ADI_SOYADI) LIKE '%\\%5\\_%' ESCAPE '\\' OR UPPER(UNVANI) LIKE "
           "'%\\%5\\_%' ESCAPE '\\'"_qs;
    // Text that is empty after trimming gives an empty query string, not a query that matches
    // everything.
    QTest::newRow("blanks only: no query") << CardQueries::search(u" \t  "_qs) << QString();
    QTest::newRow("empty: no query") << CardQueries::search(QString()) << QString();
}

void TestCardList::queryTexts()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(sql, expected);
}

void TestCardList::searchPattern_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pattern");
    // Dotted and dotless i map as in Turkish: "i" becomes "İ" and "ı" becomes "I". Surrounding
    // tabs and line breaks are trimmed.
    QTest::newRow("i becomes İ") << u"ali"_qs << u"%ALİ%"_qs;
    QTest::newRow("ı becomes I, trimmed") << u"  ılık\t\r\n"_qs << u"%ILIK%"_qs;
    QTest::newRow("Turkish letters") << u"çağrı şöför üzüm"_qs << u"%ÇAĞRI ŞÖFÖR ÜZÜM%"_qs;
    QTest::newRow("inner blanks kept") << u" Ali  Veli "_qs << u"%ALİ  VELİ%"_qs;
    // Each "%", "_" and "\" gets a backslash, so "a%b_c\d" becomes "%A\%B\_C\\D%" once the outer
    // wildcards are added.
    QTest::newRow("wildcards and the escape character escaped") << u"a%b_c\\d"_qs << u"%A\\%B\\_C\\\\D%"_qs;
    // Per this row, "â" is not uppercased and stays as typed.
    QTest::newRow("accented small letter stays") << u"â"_qs << u"%â%"_qs;
    QTest::newRow("blanks only") << u"   "_qs << QString();
}

void TestCardList::searchPattern()
{
    QFETCH(QString, typed);
    QFETCH(QString, pattern);
    QCOMPARE(CardQueries::searchPattern(typed), pattern);
}

void TestCardList::filtersFindTheirCards_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");

    QStringList all;
    // The expected list for the "Tümü" row is built from every sample card's full name, so adding
    // a sample card needs no edit here.
    for (const SampleCard &c : test::sampleCards())
        all << test::fullName(c);
    all.sort();
    QTest::newRow("Tümü") << CardQueries::all() << all;
    QTest::newRow("A") << CardQueries::letter(u"A"_qs) << QStringList{u"A1 Market"_qs, u"Ali Veli"_qs};
    // In the letter filter, each plain letter and its Turkish counterpart are different first
    // letters.
    QTest::newRow("C is not Ç") << CardQueries::letter(u"C"_qs) << QStringList{u"Cem Demir"_qs};
    QTest::newRow("Ç") << CardQueries::letter(u"Ç"_qs) << QStringList{u"Çağla Şen"_qs};
    QTest::newRow("I is not İ") << CardQueries::letter(u"I"_qs) << QStringList{u"Irmak Su"_qs};
    QTest::newRow("İ") << CardQueries::letter(u"İ"_qs) << QStringList{u"İsmail Kaya"_qs};
    QTest::newRow("S is not Ş") << CardQueries::letter(u"S"_qs) << QStringList{u"Sema Ur"_qs};
    QTest::newRow("Ş") << CardQueries::letter(u"Ş"_qs) << QStringList{u"Şule Ak"_qs};
    QTest::newRow("Ö") << CardQueries::letter(u"Ö"_qs) << QStringList{u"Ömer Öz"_qs};
    QTest::newRow("W: none") << CardQueries::letter(u"W"_qs) << QStringList{};
    // "A1 Market" also contains a digit, but only a leading digit counts.
    QTest::newRow("123: leading digit only") << CardQueries::digits() << QStringList{u"3M Türkiye"_qs};
    QTest::newRow("ali in name and title")
        << CardQueries::search(u"ali"_qs) << QStringList{u"Ali Veli"_qs, u"Kalite Ltd."_qs};
    QTest::newRow("upper-case search") << CardQueries::search(u"ALİ"_qs)
                                       << QStringList{u"Ali Veli"_qs, u"Kalite Ltd."_qs};
    // "öz gıda" appears only in the title "Öz Gıda A.Ş.", yet the row still reports the card's
    // ADI_SOYADI.
    QTest::newRow("title only") << CardQueries::search(u"öz gıda"_qs) << QStringList{u"Ömer Öz"_qs};
    QTest::newRow("quote in text") << CardQueries::search(u"o'neil"_qs) << QStringList{u"Dursun O'Neil"_qs};
}

void TestCardList::filtersFindTheirCards()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    names.sort();
    QCOMPARE(namesOf(sql), names);
}

void TestCardList::typedWildcardsMatchLiterally_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    // Each typed text would find every card (or the wrong ones) if its "%", "_" or "\\" acted as a
    // pattern character.
    QTest::newRow("%") << CardQueries::search(u"%"_qs) << QStringList{u"%50 İndirim"_qs, u"Oran \\%5"_qs};
    // If the wildcards acted as patterns, "%50" would also match "Yüzde 50". The escaping keeps it
    // to the literal "%50".
    QTest::newRow("%50") << CardQueries::search(u"%50"_qs) << QStringList{u"%50 İndirim"_qs};
    QTest::newRow("_") << CardQueries::search(u"_"_qs) << QStringList{u"Alt_Çizgi"_qs};
    // "AltXÇizgi" would match if "_" stood for any single character.
    QTest::newRow("t_ç is not tXç") << CardQueries::search(u"t_ç"_qs) << QStringList{u"Alt_Çizgi"_qs};
    QTest::newRow("escape character alone")
        << CardQueries::search(u"\\"_qs) << QStringList{u"Oran \\%5"_qs, u"Ters\\Bölü"_qs};
    QTest::newRow("escape character and %") << CardQueries::search(u"\\%"_qs) << QStringList{u"Oran \\%5"_qs};
    QTest::newRow("quote") << CardQueries::search(u"'"_qs) << QStringList{u"Tırnak O'Neil"_qs};
    // No card holds a quote directly followed by a percent sign, so nothing matches.
    QTest::newRow("quote and %") << CardQueries::search(u"'%"_qs) << QStringList{};
    QTest::newRow("plain text still found")
        << CardQueries::search(u"çizgi"_qs) << QStringList{u"AltXÇizgi"_qs, u"Alt_Çizgi"_qs};
    // The letter filter escapes its text too. "%" finds only the name that starts with a percent
    // sign, and "_" finds nothing.
    QTest::newRow("letter %") << CardQueries::letter(u"%"_qs) << QStringList{u"%50 İndirim"_qs};
    QTest::newRow("letter _") << CardQueries::letter(u"_"_qs) << QStringList{};
}

void TestCardList::typedWildcardsMatchLiterally()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    if (!m_wildTransaction) {
        // Cards of their own, so that the other filters keep the sample set.
        QVERIFY(!test::createTestDatabase(m_wildFolder.databasePath()).isEmpty());
        db::ConnectionParams params;
        params.database = m_wildFolder.databasePath();
        QVERIFY(m_wildConnection.open(params).ok());
        m_wildTransaction = new db::Transaction(&m_wildConnection, this);
        // The full name joins the first two fields with a space. For example, card 7 becomes "Oran
        // \%5" and card 1 becomes "%50 İndirim".
        const QList<SampleCard> cards = {
            {1, u"%50"_qs, u"İndirim"_qs, {}, u"F"_qs, {}, {}}, {2, u"Yüzde"_qs, u"50"_qs, {}, u"F"_qs, {}, {}},
            {3, u"Alt_Çizgi"_qs, {}, {}, u"S"_qs, {}, {}},      {4, u"AltXÇizgi"_qs, {}, {}, u"S"_qs, {}, {}},
            {5, u"Ters\\Bölü"_qs, {}, {}, u"S"_qs, {}, {}},     {6, u"Tırnak"_qs, u"O'Neil"_qs, {}, u"S"_qs, {}, {}},
            {7, u"Oran"_qs, u"\\%5"_qs, {}, u"S"_qs, {}, {}},
        };
        QVERIFY(test::insertCards(m_wildTransaction, cards));
    }
    names.sort();
    db::Dataset ds(m_wildTransaction);
    ds.setSelectSql(sql);
    Result<void> opened = ds.open();
    QVERIFY2(opened.ok(), qPrintable(opened.error().message));
    QStringList found;
    for (int r = 0; r < ds.rowCount(); ++r)
        found << ds.value(r, ds.fieldIndex(u"ADI_SOYADI"_qs)).toString();
    found.sort();
    QCOMPARE(found, names);
}

void TestCardList::firstOrderIsTurkish()
{
    db::Dataset ds(m_transaction);
    ds.setSelectSql(CardQueries::all());
    QVERIFY(ds.open().ok());
    QStringList shown;
    // defaultOrder returns row indices sorted with Turkish collation, not the query's ORDER BY.
    // Digits come first, and Ç, İ, Ö and Ş each follow C, I, O and S.
    for (int row : CardListWorkbook::defaultOrder(ds))
        shown << ds.value(row, ds.fieldIndex(u"ADI_SOYADI"_qs)).toString();
    QCOMPARE(shown, (QStringList{u"3M Türkiye"_qs, u"A1 Market"_qs, u"Ali Veli"_qs, u"Cem Demir"_qs, u"Çağla Şen"_qs,
                                 u"Dursun O'Neil"_qs, u"Irmak Su"_qs, u"İsmail Kaya"_qs, u"Kalite Ltd."_qs,
                                 u"Oya Ün"_qs, u"Ömer Öz"_qs, u"Sema Ur"_qs, u"Şule Ak"_qs}));
}

void TestCardList::xlsFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // Only the last suffix of the file name is replaced with .xls. A dot in a folder name is left
    // alone, and ".xlsx" also becomes ".xls".
    QTest::newRow("other extension") << u"/tmp/liste.txt"_qs << u"/tmp/liste.xls"_qs;
    QTest::newRow("no extension") << u"/tmp/liste"_qs << u"/tmp/liste.xls"_qs;
    QTest::newRow("already .xls") << u"/tmp/liste.xls"_qs << u"/tmp/liste.xls"_qs;
    QTest::newRow("only the last extension") << u"/tmp/kart.listesi.csv"_qs << u"/tmp/kart.listesi.xls"_qs;
    QTest::newRow("dot in a folder") << u"/tmp/v1.2/liste"_qs << u"/tmp/v1.2/liste.xls"_qs;
    QTest::newRow("Turkish name") << u"/tmp/Müşteri Listesi.xlsx"_qs << u"/tmp/Müşteri Listesi.xls"_qs;
}

void TestCardList::xlsFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(CardListWorkbook::xlsFileName(chosen), written);
}

void TestCardList::workbookReadBack()
{
    db::Dataset ds(m_transaction);
    ds.setSelectSql(CardQueries::all());
    QVERIFY(ds.open().ok());
    const QString path = m_folder.filePath(u"kartlar.xls"_qs);
    QFile::remove(path);
    // The file is created empty beforehand, so a successful write proves that an existing file
    // gets replaced.
    QVERIFY(QFile(path).open(QIODevice::WriteOnly)); // an existing file is replaced
    QVERIFY(
        CardListWorkbook::write(path, ds, CardListWorkbook::defaultOrder(ds), CardListWorkbook::defaultColumns()).ok());

    // Each xlrd cell is a pair of type and value. Row 0 is the header, and the rows after it
    // follow defaultOrder, so row 1 is "3M Türkiye" and row 11 is "Ömer Öz".
    const QJsonObject book = test::readWithXlrd(path);
    const QJsonArray sheets = book.value(u"sheets"_qs).toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonArray rows = sheets.at(0).toObject().value(u"rows"_qs).toArray();
    QCOMPARE(rows.size(), 1 + test::sampleCards().size());
    QStringList header;
    for (const QJsonValue &c : rows.at(0).toArray())
        header << c.toArray().at(1).toString();
    QCOMPARE(header, (QStringList{u"S/F"_qs, u"Adı Soyadı"_qs, u"Ünvanı"_qs, u"Doğum Yeri"_qs, u"Doğum Tarihi"_qs}));

    // Rows in the grid's order; xlrd types: 1 text, 3 date, 0 empty.
    auto cell = [&](int row, int column) { return rows.at(row).toArray().at(column).toArray(); };
    QCOMPARE(cell(1, 1).at(1).toString(), u"3M Türkiye"_qs);
    QCOMPARE(cell(1, 0).at(1).toString(), u"F"_qs);
    QCOMPARE(cell(3, 1).at(1).toString(), u"Ali Veli"_qs);
    QCOMPARE(cell(3, 4).at(0).toInt(), 3);
    QCOMPARE(cell(3, 4).at(1).toString(), u"1970-03-14T00:00:00"_qs);
    QCOMPARE(cell(5, 1).at(1).toString(), u"Çağla Şen"_qs);
    QCOMPARE(cell(5, 3).at(1).toString(), u"İzmir"_qs);
    QCOMPARE(cell(9, 2).at(1).toString(), u"Kalite Ltd."_qs);
    QCOMPARE(cell(11, 2).at(1).toString(), u"Öz Gıda A.Ş."_qs);
    QCOMPARE(cell(11, 0).at(0).toInt(), 0); // no S/F value, no cell content
    // Row 2 is "A1 Market", which has no birth date.
    QCOMPARE(cell(2, 4).at(0).toInt(), 0);

    const auto office = test::readWithLibreOffice(path);
    QCOMPARE(office.size(), 1);
    const QList<QStringList> &csv = office.first();
    QCOMPARE(csv.size(), 1 + test::sampleCards().size());
    QCOMPARE(csv.at(0), header);
    // LibreOffice's CSV must agree with xlrd on every name in column 1, row for row.
    for (int r = 1; r < csv.size(); ++r)
        QCOMPARE(csv.at(r).value(1), cell(r, 1).at(1).toString());
    QCOMPARE(csv.at(3).value(4), u"14.03.1970"_qs); // a date, shown through the date format
}

void TestCardList::commandLineWritesTheSameWorkbook_data()
{
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<QString>("sql");
    QTest::newRow("every card") << QStringList{} << CardQueries::all();
    QTest::newRow("--search ali") << QStringList{u"--search"_qs, u"ali"_qs} << CardQueries::search(u"ali"_qs);
    QTest::newRow("--letter Ç") << QStringList{u"--letter"_qs, u"Ç"_qs} << CardQueries::letter(u"Ç"_qs);
    QTest::newRow("--letter 123") << QStringList{u"--letter"_qs, u"123"_qs} << CardQueries::digits();
}

void TestCardList::commandLineWritesTheSameWorkbook()
{
    QFETCH(QStringList, filter);
    QFETCH(QString, sql);
    QVERIFY(m_tool->folder.isValid());

    // The typed name's extension is replaced, as the button does it.
    const QString typed = m_tool->folder.filePath(u"cli.txt"_qs);
    // The typed name ends in .txt. The tool writes cli.xls beside it and never creates the .txt
    // file.
    const test::ProgramRun r = m_tool->run(QStringList{u"export-xls"_qs, typed} + filter);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(!QFile::exists(typed));

    // The same filter is run in-process on the shared sample database. It holds the same sample
    // cards as the tool's database, so the two workbooks' rows must be equal.
    db::Dataset ds(m_transaction);
    ds.setSelectSql(sql);
    QVERIFY(ds.open().ok());
    const QString mine = m_tool->folder.filePath(u"mine.xls"_qs);
    QVERIFY(
        CardListWorkbook::write(mine, ds, CardListWorkbook::defaultOrder(ds), CardListWorkbook::defaultColumns()).ok());

    const QJsonObject fromTool = test::readWithXlrd(m_tool->folder.filePath(u"cli.xls"_qs));
    QVERIFY(!fromTool.isEmpty());
    QCOMPARE(fromTool.value(u"sheets"_qs).toArray().at(0).toObject().value(u"rows"_qs),
             test::readWithXlrd(mine).value(u"sheets"_qs).toArray().at(0).toObject().value(u"rows"_qs));
}

void TestCardList::commandLineRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Exit code 2 marks a usage refusal. Code 1 marks a failure while running, here a target
    // folder that does not exist.
    QTest::newRow("blank search") << QStringList{u"export-xls"_qs, u"x.xls"_qs, u"--search"_qs, u"   "_qs} << 2
                                  << u"aranacak metin boş"_qs;
    QTest::newRow("unknown option") << QStringList{u"export-xls"_qs, u"x.xls"_qs, u"--harf"_qs, u"A"_qs} << 2
                                    << u"Kullanım"_qs;
    QTest::newRow("no file") << QStringList{u"export-xls"_qs} << 2 << u"Kullanım"_qs;
    QTest::newRow("folder missing") << QStringList{u"export-xls"_qs, u"/yok/klasor/x.xls"_qs} << 1 << u"Hata"_qs;
}

void TestCardList::commandLineRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    const test::ProgramRun r = m_tool->run(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

void TestCardList::commandLineSaysWhyTheDatabaseDidNotOpen_data()
{
    QTest::addColumn<QByteArray>("content"); // of VMData/Lorvan20.fdb; empty: no file
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << u"Veritabanı dosyası bulunamadı: "_qs;
    // 64 KiB of the letter x, where the tool expects the database file.
    QTest::newRow("not a database") << QByteArray(65536, 'x') << u"Dosya bir veritabanı değil: "_qs;
}

void TestCardList::commandLineSaysWhyTheDatabaseDidNotOpen()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // prepare is not called, so this folder has the Firebird root but no database unless the data
    // row writes a file.
    ToolFolder empty;
    QVERIFY(empty.folder.copyFirebirdRoot());
    if (!content.isEmpty())
        QVERIFY(empty.folder.writeFile(u"VMData/Lorvan20.fdb"_qs, content));
    const test::ProgramRun r = empty.run({u"export-xls"_qs, empty.folder.filePath(u"x.xls"_qs)});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.startsWith(u"Hata: veritabanı açılamadı: "_qs + reason), qPrintable(r.err));
    // The message carries only the tool's own wording; the word "error" must not appear in it in
    // any case.
    QVERIFY2(!r.err.contains(u"error"_qs, Qt::CaseInsensitive), qPrintable(r.err));
    // A failed open leaves no workbook behind.
    QVERIFY(!QFile::exists(empty.folder.filePath(u"x.xls"_qs)));
}

void TestCardList::largeListExport()
{
    const int cards = 100000;
    // A database file of its own, so the 100,000 cards never reach the shared sample set.
    const QString path = m_folder.filePath(u"VMData/buyuk.fdb"_qs);
    QVERIFY(!test::createTestDatabase(path).isEmpty());
    db::Connection connection;
    db::ConnectionParams params;
    params.database = path;
    QVERIFY(connection.open(params).ok());
    db::Transaction tra(&connection);
    QVERIFY(test::insertGeneratedCards(&tra, cards));

    db::Dataset ds(&tra);
    ds.setSelectSql(CardQueries::all());
    QVERIFY(ds.open().ok());
    QCOMPARE(ds.rowCount(), cards);
    const QList<int> order = CardListWorkbook::defaultOrder(ds);
    const QString xls = m_folder.filePath(u"buyuk.xls"_qs);
    QVERIFY(CardListWorkbook::write(xls, ds, order, CardListWorkbook::defaultColumns()).ok());
    const int name = ds.fieldIndex(u"ADI_SOYADI"_qs);
    auto nameAt = [&](int i) { return ds.value(order.at(i), name).toString(); };

    // 65,536 rows a sheet: header and 65,535 cards, then the rest under the same header.
    const QJsonObject book = test::readWithXlrd(xls, u"0,1,65535"_qs);
    const QJsonArray sheets = book.value(u"sheets"_qs).toArray();
    QCOMPARE(sheets.size(), 2);
    // 100,000 cards plus one header on each of the two sheets gives 100,002 rows.
    QCOMPARE(sheets.at(0).toObject().value(u"nrows"_qs).toInt() + sheets.at(1).toObject().value(u"nrows"_qs).toInt(),
             cards + 2);
    auto text = [&](int sheet, int row, int column) {
        return sheets.at(sheet)
            .toObject()
            .value(u"rows"_qs)
            .toArray()
            .at(row)
            .toArray()
            .at(column)
            .toArray()
            .at(1)
            .toString();
    };
    QCOMPARE(text(0, 0, 1), u"Adı Soyadı"_qs);
    QCOMPARE(text(0, 1, 1), nameAt(0));
    QCOMPARE(text(0, 2, 1), nameAt(65534));
    QCOMPARE(text(1, 0, 1), u"Adı Soyadı"_qs);
    // The second sheet picks up at the 65,536th card, which is nameAt(65535).
    QCOMPARE(text(1, 1, 1), nameAt(65535));

    const auto office = test::readWithLibreOffice(xls);
    QCOMPARE(office.size(), 2);
    QCOMPARE(office.at(0).size() + office.at(1).size(), cards + 2);
    QCOMPARE(office.at(0).at(1).value(1), nameAt(0));
    QCOMPARE(office.at(1).last().value(1), nameAt(cards - 1));
    // Column 3 of the last row is the birthplace of the last card in defaultOrder.
    QCOMPARE(office.at(1).last().value(3), u"İstanbul"_qs);
    (void)tra.rollback();
    connection.close();
}

QTEST_GUILESS_MAIN(TestCardList)
#include "tst_cardlist.moc"
