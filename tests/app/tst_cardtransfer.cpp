// The card page's import and export commands over a real database: a vCard import through its
// preview, taking it back, a CSV import whose mapping is changed in the preview and remembered for
// the next file with the same header, and exports of what the grid shows (its filter and order, its
// visible columns) read back by Python's csv module and vobject.

#include "AppFixture.h"
#include "CardFixture.h"

#include "app/cards/CardImportDialog.h"
#include "app/cards/CardTransfer.h"
#include "app/data/TDM.h"
#include "app/main/CardPage.h"
#include "core/text/ColumnFilter.h"
#include "db/Statement.h"
#include "support/ProgramRun.h"
#include "ui/FileChooser.h"
#include "ui/GridSortProxy.h"
#include "ui/ReadOnlyGrid.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;

namespace {
// Runs the script from the source folder through python3 and parses its standard output as a JSON
// array. A non-zero exit logs the script's stderr and gives an empty array, and so does output
// that is not a JSON array. Either way the callers' size and content checks then fail instead of
// the test hanging or crashing.
QJsonArray runPython(const QString &script, const QStringList &args)
{
    const test::ProgramRun read =
        test::ProgramRun::of(u"/usr/bin/python3"_qs, QStringList{test::sourceFolder() + script} + args, 120000);
    if (read.code != 0) {
        qWarning().noquote() << read.err;
        return {};
    }
    return QJsonDocument::fromJson(read.out.toUtf8()).array();
}
} // namespace

class TestCardTransfer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void vcardImportAndUndo();
    void cancelledPreviewAddsNothing();
    void csvImportWithChangedMappingIsRemembered();
    void exportsWhatTheGridShows();

private:
    int count(const QString &sql);
    QString writeFile(const QString &name, const QByteArray &content);

    // Lives for the whole test case, so the database it creates is shared by every test below and
    // keeps whatever a test leaves in it.
    std::unique_ptr<test::AppFixture> m_fx;
    // Recreated in init and destroyed in cleanup, so each test gets a fresh connection to the same
    // database.
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<QWidget> m_window;
    // Both raw pointers are created in init with m_window passed in. They are not used after
    // cleanup resets the window.
    CardPage *m_page = nullptr;
    CardTransfer *m_transfer = nullptr;
    // One temporary folder for all tests with fixed file names. The export test writes its
    // liste.csv over the file the CSV import test read.
    QTemporaryDir m_files;
};

void TestCardTransfer::initTestCase()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    db::Connection c;
    db::ConnectionParams p;
    p.database = m_fx->folder.databasePath();
    QVERIFY(c.open(p).ok());
    db::Transaction t(&c);
    QVERIFY(test::insertCards(&t, test::sampleCards()));
    db::Transaction g(&c);
    // Advances generator GEN_KART_ID by 100 in a second transaction, which is committed on its
    // own.
    db::Statement gen(&g, u"SELECT GEN_ID(GEN_KART_ID, 100) FROM RDB$DATABASE"_qs);
    QVERIFY(gen.scalar().ok());
    QVERIFY(g.commit().ok());
}

void TestCardTransfer::init()
{
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    m_window = std::make_unique<QWidget>();
    m_page = new CardPage(m_dm.get(), m_window.get());
    m_transfer = new CardTransfer(m_dm.get(), m_page, m_window.get());
    m_window->resize(1000, 600);
    m_window->show();
    // Called before shown is cleared, so any message it produces does not count against a test's
    // message checks.
    m_page->TumuClick();
    m_fx->shown.clear();
}

void TestCardTransfer::cleanup()
{
    // The window goes first because the page and the transfer object were built around m_dm.
    m_window.reset();
    m_dm.reset();
    // Both responders capture test locals by reference. Clearing them stops a later test from
    // calling a lambda whose captured variables are gone.
    ui::FileChooser::clearResponder();
    CardImportDialog::clearResponder();
}

void TestCardTransfer::cleanupTestCase() { m_fx.reset(); }

int TestCardTransfer::count(const QString &sql)
{
    (void)m_dm->VMTS.commitRetaining();
    db::Statement s(&m_dm->VMTS, sql);
    Result<QVariant> v = s.scalar();
    // A failed query yields -1, which never equals an expected count.
    return v ? v.value().toInt() : -1;
}

QString TestCardTransfer::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = m_files.filePath(name);
    QFile f(path);
    // An open failure or a short write gives an empty path rather than a half-written file.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return {};
    return path;
}

void TestCardTransfer::vcardImportAndUndo()
{
    const QString path =
        writeFile(u"rehber.vcf"_qs,
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Yıldız;Gökçe;;;\r\nTEL;TYPE=CELL:0532 999 88 77\r\n"
                  "CATEGORIES:Tedarikçi\r\nEND:VCARD\r\n"
                  "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=96zt=C3=BCrk;Nil\r\n"
                  "END:VCARD\r\n"
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Петров;Иван;;;\r\nEND:VCARD\r\n");
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &r) {
        // Only an open-file request gets the path; any other kind of request gets an empty string.
        return r.kind == ui::FileChooser::Kind::OpenFile ? path : QString();
    });
    QString summary;
    QStringList previewNames;
    // The responder's return value decides whether the preview is accepted. Here it accepts
    // exactly when the dialog has enabled its import button, after recording the summary and the
    // first column of every preview row.
    CardImportDialog::setResponder([&](CardImportDialog &d) {
        summary = d.summary();
        for (int r = 0; r < d.preview()->model()->rowCount(); ++r)
            previewNames << d.preview()->model()->index(r, 0).data().toString();
        return d.importButton()->isEnabled();
    });
    const int before = count(u"SELECT COUNT(*) FROM KART"_qs);
    m_transfer->importVCard();
    QVERIFY2(summary.startsWith(u"2 kart eklenecek, 1 kart atlanacak: 3. kart (satır 11) \"Иван Петров\""_qs),
             qPrintable(summary));
    // The preview lists all three cards, the skipped one included. Column 0 holds the given name
    // from the second part of each N value.
    QCOMPARE(previewNames, (QStringList{u"Gökçe"_qs, u"Nil"_qs, u"Иван"_qs}));
    // Exactly one message is shown, the count of cards actually added.
    QCOMPARE(m_fx->shownTexts(), QStringList{u"2 kart eklendi."_qs});
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART"_qs), before + 2);
    // The CATEGORIES value becomes one new group row.
    QCOMPARE(count(u"SELECT COUNT(*) FROM GRUP WHERE GRUP_ADI = 'Tedarikçi'"_qs), 1);
    // The grid is refreshed after the import, so the new card's full name is among column 1's
    // values.
    QVERIFY(m_page->grid()->proxy()->distinctValues(1).contains(u"Nil Öztürk"_qs));
    QVERIFY(m_transfer->canUndo());

    // "Hayır" keeps them; "Evet" takes the whole import back, the new group with it.
    m_fx->shown.clear();
    // The fixture's message box takes its answers from this list in order. With No, only the
    // question is shown and the card count does not change.
    m_fx->answers = {ui::MessageBox::Answer::No};
    m_transfer->undoLastImport();
    QCOMPARE(m_fx->shownTexts(), QStringList{u"Son aktarımda eklenen 2 kart silinsin mi?"_qs});
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART"_qs), before + 2);
    m_fx->answers = {ui::MessageBox::Answer::Yes};
    m_transfer->undoLastImport();
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART"_qs), before);
    // Undo also removes the group that the import created.
    QCOMPARE(count(u"SELECT COUNT(*) FROM GRUP WHERE GRUP_ADI = 'Tedarikçi'"_qs), 0);
    QVERIFY(!m_transfer->canUndo());
    QVERIFY(!m_page->grid()->proxy()->distinctValues(1).contains(u"Nil Öztürk"_qs));
}

void TestCardTransfer::cancelledPreviewAddsNothing()
{
    const QString path = writeFile(u"tek.vcf"_qs, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Tek;Kart;;;\r\nEND:VCARD\r\n");
    // Any request, of any kind, gets the path.
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) { return path; });
    // Returning false cancels the preview. No card is written, no message is shown, and nothing is
    // left to undo.
    CardImportDialog::setResponder([](CardImportDialog &) { return false; });
    const int before = count(u"SELECT COUNT(*) FROM KART"_qs);
    m_transfer->importVCard();
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART"_qs), before);
    QVERIFY(m_fx->shown.isEmpty());
    QVERIFY(!m_transfer->canUndo());
}

void TestCardTransfer::csvImportWithChangedMappingIsRemembered()
{
    // Windows-1254 and semicolons; "Telefon" is guessed as nothing, "Not" as the notes.
    const QString path = writeFile(u"liste.csv"_qs, "Ad\xFD;Soyad\xFD;Telefon;Not\r\n\xDD"
                                                    "pek;Ka\xE7"
                                                    "ar;0555 123 45 67;"
                                                    "ilk\r\nEce;Sar\xFD;0555 765 43 21;ikinci\r\n");
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) { return path; });
    QStringList firstFields;
    // The initial mapping is recorded before it is edited. Wrong encoding or separator detection
    // returns false, so nothing is imported and the row check below fails.
    CardImportDialog::setResponder([&](CardImportDialog &d) {
        firstFields = d.fields();
        // Detected: Windows-1254, semicolon. Read as UTF-8 the names would not be Turkish.
        if (d.encodingBox()->currentText() != u"Windows-1254"_qs
            || d.separatorBox()->currentText() != u"Noktalı virgül"_qs)
            return false;
        // The Telefon column's box is pointed at the item whose data is CEP_TEL_1.
        d.fieldBox(2)->setCurrentIndex(d.fieldBox(2)->findData(u"CEP_TEL_1"_qs));
        d.fieldBox(3)->setCurrentIndex(0); // the notes are not taken
        // The dialog is accepted only if the edited mapping still reads both rows with none
        // skipped.
        return d.summary() == u"2 kart eklenecek, 0 kart atlanacak."_qs;
    });
    m_transfer->importCsv();
    QCOMPARE(firstFields, (QStringList{u"ADI"_qs, u"SOYADI"_qs, u""_qs, u"NOTLAR"_qs}));
    // One query checks three things at once: the Windows-1254 decoding of the name, the changed
    // phone mapping, and that the notes column was left empty.
    QCOMPARE(count(u"SELECT COUNT(*) FROM KART WHERE ADI_SOYADI = 'İpek Kaçar' AND CEP_TEL_1 = '0555 123 45 67' "
                   "AND NOTLAR IS NULL"_qs),
             1);

    // The next file with the same header starts from the changed mapping.
    const QString second = writeFile(u"liste2.csv"_qs, "Ad\xFD;Soyad\xFD;Telefon;Not\r\nAyla;Ta\xFE;1;x\r\n");
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) { return second; });
    QStringList secondFields;
    CardImportDialog::setResponder([&](CardImportDialog &d) {
        secondFields = d.fields();
        return false;
    });
    m_transfer->importCsv();
    // The same header brings back the edited mapping, not the guessed one recorded in firstFields.
    QCOMPARE(secondFields, (QStringList{u"ADI"_qs, u"SOYADI"_qs, u"CEP_TEL_1"_qs, u""_qs}));
    m_fx->answers = {ui::MessageBox::Answer::Yes};
    // Every test uses the same database. This answers Yes to take back the last committed import
    // before the test ends.
    m_transfer->undoLastImport();
}

void TestCardTransfer::exportsWhatTheGridShows()
{
    ui::ReadOnlyGrid *grid = m_page->grid();
    // Keeps only rows whose column 3 is exactly Muğla.
    grid->setColumnFilter(3, text::ColumnFilter::value(u"Muğla"_qs)); // even card numbers
    grid->setColumnShown(4, false); // no birth dates
    grid->sortBy(1, Qt::DescendingOrder);
    // Collects column 1 from the view's model, so the names come in the filtered, descending order
    // the user sees.
    const QStringList shown = [&] {
        QStringList names;
        for (int r = 0; r < grid->view()->model()->rowCount(); ++r)
            names << grid->view()->model()->index(r, 1).data().toString();
        return names;
    }();
    QCOMPARE(shown.size(), 6);

    const QString csv = m_files.filePath(u"liste.csv"_qs);
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) { return csv; });
    // Exporting produces no message box on success.
    m_transfer->exportShownCsv();
    QVERIFY(m_fx->shown.isEmpty());
    // The file is read as UTF-8 with an optional BOM and semicolon separators, the format the
    // export is expected to write.
    const QJsonArray rows = runPython(u"/tests/headless/read_csv.py"_qs, {csv, u"utf-8-sig"_qs, u";"_qs});
    QCOMPARE(rows.size(), 7);
    // The header has four columns, not five, because the birth date column was hidden and hidden
    // columns are left out.
    QCOMPARE(rows.at(0).toArray(), (QJsonArray{u"S/F"_qs, u"Adı Soyadı"_qs, u"Ünvanı"_qs, u"Doğum Yeri"_qs}));
    QStringList names;
    for (int i = 1; i < rows.size(); ++i) {
        names << rows.at(i).toArray().at(1).toString();
        QCOMPARE(rows.at(i).toArray().at(3).toString(), u"Muğla"_qs);
    }
    // Same names in the same order proves the export kept both the filter and the sort.
    QCOMPARE(names, shown);

    const QString vcf = m_files.filePath(u"liste.vcf"_qs);
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) { return vcf; });
    m_transfer->exportShownVCard();
    const QJsonArray cards = runPython(u"/tests/headless/read_vcf.py"_qs, {vcf});
    QStringList fn;
    for (const QJsonValue &c : cards)
        fn << c.toObject().value(u"FN"_qs).toArray().at(0).toObject().value(u"value"_qs).toString();
    QCOMPARE(fn, shown);
}

QTEST_MAIN(TestCardTransfer)
#include "tst_cardtransfer.moc"
