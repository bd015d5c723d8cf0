// The printed card lists against a real database and the shipped layouts: every report is written to PDF
// and read back with poppler; the card query is checked after each command as the main list would see it.

#include "AppFixture.h"
#include "CardFixture.h"
#include "support/PopplerPdf.h"

#include "app/data/TDM.h"
#include "app/reports/CardReportCommands.h"
#include "app/reports/ReportShow.h"
#include "app/reports/TGrupLisForm.h"
#include "app/reports/TRehberForm.h"
#include "core/report/PdfExport.h"
#include "core/report/Report.h"
#include "db/Statement.h"
#include "headless/cardlist/CardQueries.h"
#include "headless/cardreports/CardReports.h"
#include "ui/report/DesignerWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;
using lorvan::test::PopplerPdf;

// Runs the card report commands against a fresh database in each test. The preview is replaced by
// a handler that prepares the layout and writes it to PDF, and PopplerPdf reads back its words,
// positions and pixels. init copies the shipped Raporlar layouts into a temporary folder, connects
// a TDM and inserts the sample cards. It also installs message-box and preview responders that
// append to m_events in the order they arrive, and cleanup removes the handlers before tearing
// down. Tests usually set KartQR to a letter filter first and check afterwards which query it
// holds, because some commands replace it with the full list in name order.
class TstCardReports : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bilgiFormuPrintsSelectedCard();
    void tekSatirliPrintsAllInNameOrder();
    void groupList_data();
    void groupList();
    void groupListPageNumbers();
    void groupListRestoresQueryAfterFailure();
    void groupWindowListsGroups();
    void directoryGroupsByFirstLetter_data();
    void directoryGroupsByFirstLetter();
    void missingDirectoryLayout();
    void previewWindowShowsPages();
    void shippedLayoutsOpenInDesigner_data();
    void shippedLayoutsOpenInDesigner();
    void brokenLayoutFile_data();
    void brokenLayoutFile();

private:
    // Runs one statement on VMTS and commits it. On failure it logs the database's message and
    // returns false without committing.
    bool exec(const QString &sql);
    // Runs what the command hands to the preview and reads the PDF back; empty when nothing was shown.
    std::unique_ptr<PopplerPdf> lastPdf();
    QStringList allWords() const;

    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
    QStringList m_events; // messages and previews in the order they came
    // How many times the preview handler ran, whether or not a PDF was written.
    int m_previews = 0;
    // Whether the last layout handed to the preview had no content, as after a missing or
    // unreadable layout file.
    bool m_lastLayoutEmpty = false;
    // Where every preview writes its PDF. It is removed at the start of each preview, so a stale
    // file never passes for the current one.
    QString m_pdfPath;
    // Message of the last preparation failure; it stays empty as long as no preparation in the
    // test has failed.
    QString m_runError;
    std::unique_ptr<PopplerPdf> m_pdf;
};

void TstCardReports::init()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    // Copies the shipped layouts, so tests can delete or overwrite them without touching the
    // shipped files.
    QVERIFY(m_fx->folder.copyShippedFiles(QStringLiteral("Raporlar")));
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    QVERIFY(test::insertCards(&m_dm->VMTS, test::sampleCards()));

    m_events.clear();
    m_previews = 0;
    m_pdf.reset();
    m_runError.clear();
    m_pdfPath = m_fx->folder.filePath(QStringLiteral("rapor.pdf"));
    // Records every message box twice, as a request in m_fx->shown and as text in m_events, and
    // answers Ok without showing a dialog.
    ui::MessageBox::setResponder([this](const ui::MessageBox::Request &r) {
        m_fx->shown.append(r);
        m_events << QStringLiteral("mesaj: ") + r.text;
        return ui::MessageBox::Answer::Ok;
    });
    // Takes the preview window's place: it prepares the layout the command passes, then writes the
    // prepared report to m_pdfPath.
    ReportShow::setPreviewHandler([this](const report::Report &layout, const ui::PreviewWindow::Preparer &prepare) {
        ++m_previews;
        m_events << QStringLiteral("önizleme");
        m_lastLayoutEmpty = layout.isEmpty();
        // Removed first, so a failed preparation leaves no PDF and lastPdf returns null.
        QFile::remove(m_pdfPath);
        auto prepared = prepare(layout);
        if (!prepared) {
            // As the preview window does: the run error goes to the general error display.
            m_runError = prepared.error().message;
            ui::MessageBox::showError(prepared.error());
            return;
        }
        // A failing QVERIFY here returns from the lambda only; the test then notices the missing
        // PDF through lastPdf.
        QVERIFY(report::PdfExport::write(prepared.value(), m_pdfPath).ok());
    });
}

void TstCardReports::cleanup()
{
    // The handlers capture this and m_fx, so they are removed before the fixture goes.
    ReportShow::clearHandlers();
    m_pdf.reset();
    m_dm.reset();
    m_fx.reset();
}

bool TstCardReports::exec(const QString &sql)
{
    db::Statement st(&m_dm->VMTS, sql);
    if (auto r = st.execute(); !r) {
        qWarning() << r.error().message;
        return false;
    }
    return m_dm->VMTS.commit().ok();
}

std::unique_ptr<PopplerPdf> TstCardReports::lastPdf()
{
    // Returns null when no preview wrote a file or poppler cannot read it, so a single
    // QVERIFY(pdf) in the tests catches both cases.
    if (!QFile::exists(m_pdfPath))
        return nullptr;
    auto pdf = std::make_unique<PopplerPdf>(m_pdfPath);
    if (!pdf->isValid())
        return nullptr;
    return pdf;
}

namespace {

// Only the words' text, in the order words() returned them, for contains and count checks.
QStringList texts(const QList<PopplerPdf::Word> &words)
{
    QStringList out;
    for (const auto &w : words)
        out << w.text;
    return out;
}

// A 60 by 40 PNG in a single strong red, so any pixel inside the printed frame can be checked by
// its colour alone.
QByteArray redPicture()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(220, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void TstCardReports::bilgiFormuPrintsSelectedCard()
{
    // Card 5 gets a group and the picture, bound as a parameter, so the form's picture frame and
    // group field have something to print.
    db::Statement picture(&m_dm->VMTS,
                          QStringLiteral("UPDATE KART SET KART_RESMI = :R, GRUP = 'Dostlar' WHERE KART_ID = 5"));
    picture.setParam(QStringLiteral("R"), redPicture());
    QVERIFY(picture.execute().ok());
    QVERIFY(m_dm->VMTS.commit().ok());
    // The footer values come from this ini section. The test later finds them joined on one line,
    // with "Tel:" before the phone number.
    QVERIFY(
        m_fx->folder.writeFile(QStringLiteral("IniFile/Rapor.ini"),
                               "[Alt Bilgi]\nFirma=Deneme Ticaret\nTelefon=0312 999 88 77\nWeb=www.deneme.com.tr\n"));

    // A letter filter in the main list, and the second of its cards selected.
    const QString filter = CardQueries::letter(QStringLiteral("İ"));
    // locate makes card 5 the current row of the open filtered query, and bilgiFormu prints only
    // that row.
    m_dm->KartQR.setSelectSql(filter);
    QVERIFY(m_dm->KartQR.open().ok());
    QVERIFY(m_dm->KartQR.locate(QStringLiteral("KART_ID"), 5));

    CardReportCommands::bilgiFormu();
    QCOMPARE(m_previews, 1);
    QVERIFY2(m_runError.isEmpty(), qPrintable(m_runError));
    auto pdf = lastPdf();
    QVERIFY(pdf);
    QCOMPARE(pdf->pageCount(), 1);

    // The title centred across the printable width (10 mm to 200 mm).
    const auto bilgi = pdf->find(0, QStringLiteral("BİLGİ"));
    const auto formu = pdf->find(0, QStringLiteral("FORMU"));
    QCOMPARE(bilgi.size(), 1);
    QCOMPARE(formu.size(), 1);
    // Midpoint of the title: the left edge of BİLGİ plus the right edge of FORMU, halved, must lie
    // within 1 mm of 105, which is halfway between 10 and 200.
    QVERIFY(qAbs((bilgi[0].box.left() + formu[0].box.right()) / 2 - 105.0) < 1.0);
    // The title lies within the first 9 mm below the 10 mm top margin.
    QVERIFY(bilgi[0].box.top() > 10.0 && bilgi[0].box.bottom() < 19.0);

    // Values at their places: left edge 10 mm + column, top 10 mm + row (a 10 pt line fills most of 5 mm).
    struct Place {
        QString word;
        double left;
        double top;
    };
    // Expected left and top edges in mm, margin included. For example, İzmir sits at column 26 +
    // 10 = 36 and row 111 + 10 = 121.
    const QList<Place> places = {{QStringLiteral("İsmail"), 36, 19},
                                 {QStringLiteral("Dostlar"), 36, 31},
                                 {QStringLiteral("İzmir"), 36, 121},
                                 {QStringLiteral("Adı"), 10, 19},
                                 {QStringLiteral("Bağkur"), 110, 133}};
    for (const Place &p : places) {
        const auto found = pdf->find(0, p.word);
        QVERIFY2(found.size() == 1, qPrintable(p.word));
        if (p.word == QStringLiteral("Adı")) { // right-aligned caption: its colon ends at the 25 mm column's edge
            QVERIFY(pdf->lineAt(0, found[0].box.top()).startsWith(QStringLiteral("Adı Soyadı : İsmail Kaya")));
            bool colonAtEdge = false;
            // A colon counts when it is on the same line, within 1 mm, and its right edge is
            // within 1 mm of 35 mm, that is the 25 mm column plus the 10 mm margin.
            for (const auto &w : pdf->find(0, QStringLiteral(":")))
                colonAtEdge =
                    colonAtEdge || (qAbs(w.box.top() - found[0].box.top()) < 1 && qAbs(w.box.right() - 35.0) < 1.0);
            QVERIFY(colonAtEdge);
        } else if (p.word == QStringLiteral("Bağkur"))
            QVERIFY2(found[0].box.left() > p.left, qPrintable(p.word));
        else
            QVERIFY2(qAbs(found[0].box.left() - p.left) < 1.0, qPrintable(p.word));
        // The top may lie up to half a millimetre above the row and the bottom at most 5.5 mm
        // below it, which keeps the word inside its 5 mm row.
        QVERIFY2(found[0].box.top() >= p.top - 0.5 && found[0].box.bottom() <= p.top + 5.5, qPrintable(p.word));
    }
    QVERIFY(pdf->find(0, QStringLiteral("Veli")).isEmpty()); // only the selected card

    // The picture fills the middle of its frame (153 mm + 10 mm margin, 33 x 29 mm from 20 mm down).
    const QImage page = pdf->render(0, 72);
    const double px = 72 / 25.4;
    // The frame's centre is 163 + 33/2 = 179.5 mm across and 20 + 29/2 = 34.5 mm down.
    const QColor middle = page.pixelColor(int((163 + 16.5) * px), int((20 + 14.5) * px));
    // Red above 180 with green and blue below 60 accepts the picture's (220, 0, 0) after scaling
    // and smoothing.
    QVERIFY2(middle.red() > 180 && middle.green() < 60 && middle.blue() < 60, qPrintable(middle.name()));

    // The footer line from the ini file.
    const auto firm = pdf->find(0, QStringLiteral("Deneme"));
    QCOMPARE(firm.size(), 1);
    // The footer line lies below 280 mm.
    QVERIFY(firm[0].box.top() > 280);
    QVERIFY2(pdf->lineAt(0, firm[0].box.top())
                 .contains(QStringLiteral("Deneme Ticaret Tel: 0312 999 88 77 www.deneme.com.tr")),
             qPrintable(pdf->lineAt(0, firm[0].box.top())));

    // The main list keeps its filter and its card.
    QCOMPARE(m_dm->KartQR.selectSql(), filter);
    QCOMPARE(m_dm->KartQR.field(QStringLiteral("KART_ID")).toInt(), 5);
}

void TstCardReports::tekSatirliPrintsAllInNameOrder()
{
    // Starts from a letter filter, to show that the command replaces it.
    m_dm->KartQR.setSelectSql(CardQueries::letter(QStringLiteral("A")));
    QVERIFY(m_dm->KartQR.open().ok());

    CardReportCommands::tekSatirli();
    QVERIFY2(m_runError.isEmpty(), qPrintable(m_runError));
    auto pdf = lastPdf();
    QVERIFY(pdf);
    // The command leaves KartQR open on the full list ordered by ADI_SOYADI, with every sample
    // card.
    QCOMPARE(m_dm->KartQR.selectSql(), QStringLiteral("SELECT * FROM KART ORDER BY ADI_SOYADI"));
    QVERIFY(m_dm->KartQR.isOpen());
    QCOMPARE(m_dm->KartQR.rowCount(), test::sampleCards().size());

    // One line per card, in the order of the query, each starting at the left margin.
    QStringList expected;
    for (int row = 0; row < m_dm->KartQR.rowCount(); ++row)
        expected << m_dm->KartQR.value(row, m_dm->KartQR.fieldIndex(QStringLiteral("ADI_SOYADI"))).toString();
    QStringList printed;
    for (const auto &w : pdf->words(0)) {
        // Words within 1 mm of the 10 mm left margin, between 22 mm and 280 mm down, count as line
        // starts; the band leaves out the header and the footer.
        if (w.box.left() < 11 && w.box.top() > 22 && w.box.top() < 280)
            printed << pdf->lineAt(0, w.box.top());
    }
    QVERIFY2(printed.size() == expected.size(),
             qPrintable(printed.join(u'|') + QStringLiteral(" / ") + expected.join(u'|')));
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(printed[i].startsWith(expected[i]), qPrintable(printed[i] + QStringLiteral(" / ") + expected[i]));
}

void TstCardReports::groupList_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // present and absent are single words as poppler splits them, so a group name of two words is
    // checked as two words.
    QTest::newRow("all groups") << true << QString() << QStringList{"Grupsuzlar", "Dostlar", "O'Neil", "Ali", "Cem"}
                                << QStringList{};
    // With "all" unchecked and no group chosen, every group is still printed.
    QTest::newRow("no group chosen prints all")
        << false << QString() << QStringList{"Grupsuzlar", "Dostlar", "Cem"} << QStringList{};
    QTest::newRow("group with a quote") << false << QStringLiteral("O'Neil Ailesi")
                                        << QStringList{"O'Neil", "Ailesi", "Dursun"}
                                        << QStringList{"Grupsuzlar", "Ali", "Cem"};
    // A group no card carries: only the word KART is expected, and no card names.
    QTest::newRow("group nobody carries")
        << false << QStringLiteral("Boş Grup") << QStringList{"KART"} << QStringList{"Grupsuzlar", "Ali", "Dursun"};
}

void TstCardReports::groupList()
{
    QFETCH(bool, all);
    QFETCH(QString, group);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    // Cards 1 and 5 share the Dostlar group.
    QVERIFY(exec(QStringLiteral("UPDATE KART SET GRUP = 'Dostlar' WHERE KART_ID IN (1, 5)")));
    // The doubled quote in the SQL literal stores a group name containing one apostrophe.
    QVERIFY(exec(QStringLiteral("UPDATE KART SET GRUP = 'O''Neil Ailesi' WHERE KART_ID = 11")));
    // Card 8 gets an empty string as its group, so it is listed together with the cards that have
    // no group.
    QVERIFY(exec(QStringLiteral("UPDATE KART SET GRUP = '' WHERE KART_ID = 8")));
    // All three groups are registered, but no card carries Boş Grup.
    for (const QString &name : {QStringLiteral("Dostlar"), QStringLiteral("O'Neil Ailesi"), QStringLiteral("Boş Grup")})
        QVERIFY(exec(QStringLiteral("INSERT INTO GRUP (GRUP_ID, GRUP_ADI) VALUES (GEN_ID(GEN_GRUP_ID, 1), %1)")
                         .arg(db::Statement::quoted(name))));
    // A Ş filter beforehand, which the command has to replace.
    m_dm->KartQR.setSelectSql(CardQueries::letter(QStringLiteral("Ş")));
    QVERIFY(m_dm->KartQR.open().ok());

    TGrupLisForm form;
    form.show();
    form.allGroupsBox()->setChecked(all);
    // For an empty group, findText may return -1, which clears the selection; currentText is then
    // empty, as the check expects.
    form.groupBox()->setCurrentIndex(form.groupBox()->findText(group));
    QCOMPARE(form.groupBox()->currentText(), group);
    QTest::mouseClick(form.okButton(), Qt::LeftButton);

    QVERIFY2(m_runError.isEmpty(), qPrintable(m_runError));
    QCOMPARE(m_previews, 1);
    QVERIFY(form.isVisible()); // stays open for another list
    auto pdf = lastPdf();
    QVERIFY(pdf);
    const QStringList words = texts(pdf->words(0));
    for (const QString &w : present)
        QVERIFY2(words.contains(w), qPrintable(w + QStringLiteral(" in ") + words.join(u' ')));
    for (const QString &w : absent)
        QVERIFY2(!words.contains(w), qPrintable(w));
    if (all) {
        // Cards with an empty and with no group stand together under one heading.
        QCOMPARE(words.count(QStringLiteral("Grupsuzlar")), 1);
    }

    QCOMPARE(m_dm->KartQR.selectSql(), QStringLiteral("SELECT * FROM KART ORDER BY ADI_SOYADI"));
    QVERIFY(m_dm->KartQR.isOpen());
    QCOMPARE(m_dm->KartQR.rowCount(), test::sampleCards().size());
}

void TstCardReports::groupListPageNumbers()
{
    // Adds 100 cards (ids 100 to 199) to one group, enough to spread the list over three pages.
    db::Statement insert(
        &m_dm->VMTS,
        QStringLiteral("INSERT INTO KART (KART_ID, ADI, SOYADI, GRUP) VALUES (:ID, 'Kişi', :S, 'Kalabalık')"));
    for (int i = 100; i < 200; ++i) {
        insert.setParam(QStringLiteral("ID"), i);
        insert.setParam(QStringLiteral("S"), QString::number(i));
        QVERIFY(insert.execute().ok());
    }
    QVERIFY(m_dm->VMTS.commit().ok());

    TGrupLisForm form;
    form.show();
    form.allGroupsBox()->setChecked(true);
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    QVERIFY2(m_runError.isEmpty(), qPrintable(m_runError));
    auto pdf = lastPdf();
    QVERIFY(pdf);
    QCOMPARE(pdf->pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        QStringList corner;
        for (const auto &w : pdf->words(page)) {
            // Words right of 170 mm within the top 20 mm make up the page number.
            if (w.box.left() > 170 && w.box.top() < 20)
                corner << w.text;
        }
        // Page n of three reads, for example, 2 / 3.
        QCOMPARE(corner.join(u' '), QStringLiteral("%1 / 3").arg(page + 1));
    }
}

void TstCardReports::groupListRestoresQueryAfterFailure()
{
    // A layout the engine refuses while running: a column the cards do not have.
    QVERIFY(m_fx->folder.writeFile(QStringLiteral("Raporlar/GrupLis.fr3"), R"xml(<?xml version="1.0" encoding="UTF-8"?>
<report version="1">
  <page name="Page1">
    <band type="masterData" name="MasterData1" height="20" dataset="GrupKart">
      <text left="0" top="0" width="200" height="20">[OLMAYAN_ALAN]</text>
    </band>
  </page>
</report>
)xml"));
    // A C filter, which the failed command must still replace with the full list.
    m_dm->KartQR.setSelectSql(CardQueries::letter(QStringLiteral("C")));
    QVERIFY(m_dm->KartQR.open().ok());

    TGrupLisForm form;
    form.show();
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    QVERIFY(!m_runError.isEmpty());
    // The same message reached the error display, because the preview handler forwards it there.
    QVERIFY(m_fx->shownTexts().contains(m_runError));
    QCOMPARE(m_dm->KartQR.selectSql(), QStringLiteral("SELECT * FROM KART ORDER BY ADI_SOYADI"));
    QVERIFY(m_dm->KartQR.isOpen());
    QCOMPARE(m_dm->KartQR.rowCount(), test::sampleCards().size());
}

void TstCardReports::groupWindowListsGroups()
{
    // Inserted out of order; the combo box must list them in Turkish order: Aile, Çalışma, İş,
    // Şirket.
    for (const QString &name :
         {QStringLiteral("Şirket"), QStringLiteral("Aile"), QStringLiteral("Çalışma"), QStringLiteral("İş")})
        QVERIFY(exec(QStringLiteral("INSERT INTO GRUP (GRUP_ID, GRUP_ADI) VALUES (GEN_ID(GEN_GRUP_ID, 1), %1)")
                         .arg(db::Statement::quoted(name))));
    // A query that yields no rows, so the form must set its own full query before any group can
    // appear.
    m_dm->GrupTB.setSelectSql(QStringLiteral("SELECT * FROM GRUP WHERE 1 = 0"));

    bool designed = false;
    QString designedPath;
    // Takes the designer's place: it records the layout path instead of opening a window.
    ReportShow::setDesignerHandler([&](const QString &path, const ui::PreviewWindow::Preparer &) {
        designed = true;
        designedPath = path;
    });
    {
        TGrupLisForm form;
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Grup Listesi"));
        QCOMPARE(m_dm->GrupTB.selectSql(), QStringLiteral("SELECT * FROM GRUP"));
        QVERIFY(m_dm->GrupTB.isOpen());
        QStringList items;
        for (int i = 0; i < form.groupBox()->count(); ++i)
            items << form.groupBox()->itemText(i);
        QCOMPARE(items, (QStringList{"Aile", "Çalışma", "İş", "Şirket"}));
        // No group is preselected and "all groups" starts unchecked.
        QCOMPARE(form.groupBox()->currentText(), QString());
        QVERIFY(!form.allGroupsBox()->isChecked());
        QCOMPARE(form.groupBox()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Gruplar"));

        QTest::mouseClick(form.editButton(), Qt::LeftButton);
        QVERIFY(designed);
        QCOMPARE(designedPath, m_fx->folder.filePath(QStringLiteral("Raporlar/GrupLis.fr3")));
        // Düzenle leaves the form open, and İptal closes it.
        QVERIFY(form.isVisible());
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        QVERIFY(!form.isVisible());
    }
    // After cancelling and leaving the block, the group table is closed again.
    QVERIFY(!m_dm->GrupTB.isOpen());
}

void TstCardReports::directoryGroupsByFirstLetter_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("field");

    // Order 0 sorts by ADI_SOYADI and takes headings from the first letter of ADI; order 1 sorts
    // by UNVANI and takes them from UNVANI.
    QTest::newRow("name order") << 0 << QStringLiteral("SELECT * FROM KART ORDER BY ADI_SOYADI")
                                << QStringLiteral("ADI");
    QTest::newRow("title order") << 1 << QStringLiteral("SELECT * FROM KART ORDER BY UNVANI")
                                 << QStringLiteral("UNVANI");
}

void TstCardReports::directoryGroupsByFirstLetter()
{
    QFETCH(int, order);
    QFETCH(QString, sql);
    QFETCH(QString, field);

    // Two cards share the title Mimar, so title order has a repeated first letter that must
    // produce a single heading.
    QVERIFY(exec(QStringLiteral("UPDATE KART SET UNVANI = 'Mimar' WHERE KART_ID IN (1, 7)")));
    m_dm->KartQR.setSelectSql(CardQueries::letter(QStringLiteral("Ö")));
    QVERIFY(m_dm->KartQR.open().ok());

    TRehberForm form;
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Rehber Düzeni"));
    // Name order is the default choice.
    QVERIFY(form.nameOrderButton()->isChecked());
    (order == 1 ? form.titleOrderButton() : form.nameOrderButton())->setChecked(true);
    QCOMPARE(form.orderIndex(), order);
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    QVERIFY2(m_runError.isEmpty(), qPrintable(m_runError));
    QVERIFY(form.isVisible());

    // The query took the order when the layout asked for TIP, and keeps it.
    QCOMPARE(m_dm->KartQR.selectSql(), sql);
    QCOMPARE(m_dm->KartQR.rowCount(), test::sampleCards().size());

    // Each change of the first letter, in the order of the rows, opens a heading with that letter.
    QStringList expected;
    // A newline never starts a trimmed value, so the first non-empty letter always opens a
    // heading.
    QString previous = QStringLiteral("\n");
    for (int row = 0; row < m_dm->KartQR.rowCount(); ++row) {
        const QString letter = m_dm->KartQR.value(row, m_dm->KartQR.fieldIndex(field)).toString().trimmed().left(1);
        // An empty first letter opens no heading but still becomes the previous letter. So after a
        // blank row, a letter opens a new heading even when it repeats the letter before the
        // blank.
        if (letter != previous && !letter.isEmpty())
            expected << letter;
        previous = letter;
    }
    auto pdf = lastPdf();
    QVERIFY(pdf);
    QStringList headings;
    for (int page = 0; page < pdf->pageCount(); ++page) {
        for (const auto &w : pdf->words(page)) {
            // Single-character words at the left margin are taken as headings.
            if (w.text.size() == 1 && w.box.left() < 11)
                headings << w.text;
        }
    }
    QCOMPARE(headings, expected);
    // At least two headings, so the comparison cannot pass on a trivially short list.
    QVERIFY(expected.size() >= 2);
}

void TstCardReports::missingDirectoryLayout()
{
    // Deletes the copied Rehber layout; the shipped one is untouched.
    QVERIFY(QFile::remove(m_fx->folder.filePath(QStringLiteral("Raporlar/Rehber.fr3"))));
    m_dm->KartQR.setSelectSql(CardQueries::all());
    QVERIFY(m_dm->KartQR.open().ok());

    TRehberForm form;
    form.show();
    QTest::mouseClick(form.okButton(), Qt::LeftButton);
    // The warning comes first, then the preview still opens on an empty layout.
    QCOMPARE(m_events, (QStringList{"mesaj: Rapor Dosyası Bulunamıyor..", "önizleme"}));
    QCOMPARE(m_fx->shown.first().title, QStringLiteral(".:: ! ::."));
    QCOMPARE(m_fx->shown.first().icon, ui::MessageBox::Icon::Warning);
    QCOMPARE(m_fx->shown.first().buttons, ui::MessageBox::Buttons::Ok);
    QVERIFY(m_lastLayoutEmpty);
    QVERIFY2(m_runError.isEmpty(), qPrintable(m_runError));
    // An empty layout never asks for TIP: the query stays as it stood.
    QCOMPARE(m_dm->KartQR.selectSql(), CardQueries::all());

    // "Düzenle" looks the file up the same way and opens the designer on an empty report.
    QString designedPath = QStringLiteral("-");
    ReportShow::setDesignerHandler(
        [&](const QString &path, const ui::PreviewWindow::Preparer &) { designedPath = path; });
    m_events.clear();
    QTest::mouseClick(form.editButton(), Qt::LeftButton);
    // Düzenle gives the same warning and opens no preview.
    QCOMPARE(m_events, QStringList{"mesaj: Rapor Dosyası Bulunamıyor.."});
    QCOMPARE(designedPath, QString());
    QVERIFY(form.isVisible());
}

void TstCardReports::previewWindowShowsPages()
{
    // Without a test handler the command opens the real preview window, modally.
    ReportShow::clearHandlers();
    int pages = -1;
    QString title;
    // Queued before the modal window starts its own event loop. The timer fires inside that loop,
    // reads the window and closes it, which lets tekSatirli return.
    QTimer::singleShot(0, this, [&] {
        auto *window = qobject_cast<ui::PreviewWindow *>(QApplication::activeModalWidget());
        // When no preview window is modal, nothing is read; pages stays -1 and the check below
        // fails.
        if (!window)
            return;
        pages = window->pageCount();
        title = window->windowTitle();
        window->close();
    });
    CardReportCommands::tekSatirli();
    QCOMPARE(pages, 1);
    QVERIFY(!title.isEmpty());
    QVERIFY(m_fx->shown.isEmpty());
}

void TstCardReports::shippedLayoutsOpenInDesigner_data()
{
    QTest::addColumn<QString>("name");
    // One data row per layout name constant.
    for (const QString &name :
         {CardReports::kBilgiFormu, CardReports::kTekSatir, CardReports::kGrupLis, CardReports::kRehber})
        QTest::newRow(qPrintable(name)) << name;
}

void TstCardReports::shippedLayoutsOpenInDesigner()
{
    QFETCH(QString, name);

    // The shipped files are what "Düzenle" opens and saves over: they read, and write back unchanged.
    const QString path = CardReports::layoutPath(name);
    ui::DesignerWindow designer;
    // The designer must open each shipped file without an error.
    QVERIFY(designer.open(path).ok());
    report::Report layout;
    QVERIFY(layout.loadFromFile(path).ok());
    report::Report again;
    QVERIFY(again.loadFromXml(layout.toXml()).ok());
    // The XML written, read and written again must be identical, so saving from the designer does
    // not change the layout.
    QCOMPARE(again.toXml(), layout.toXml());
    QVERIFY(m_fx->shown.isEmpty());
}

void TstCardReports::brokenLayoutFile_data()
{
    // Four kinds of bad file: not XML, an unknown band type, a height that is not a number, and
    // zero bytes.
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("not xml") << QByteArray("bu bir rapor değil");
    QTest::newRow("unknown band") << QByteArray(
        R"(<report version="1"><page name="Page1"><band type="sideBand" name="B1" height="10"/></page></report>)");
    QTest::newRow("bad number") << QByteArray(
        R"(<report version="1"><page name="Page1"><band type="masterData" name="B1" height="on" dataset="Kartlar"/></page></report>)");
    QTest::newRow("empty file") << QByteArray();
}

void TstCardReports::brokenLayoutFile()
{
    QFETCH(QByteArray, content);

    // Overwrites the TekSatir layout copied into the temporary folder.
    QVERIFY(m_fx->folder.writeFile(QStringLiteral("Raporlar/TekSatir.fr3"), content));
    CardReportCommands::tekSatirli();
    // The reader's complaint, then the preview on an empty report; the file stays as it was.
    QCOMPARE(m_events.size(), 2);
    QVERIFY(m_events[0].startsWith(QStringLiteral("mesaj: ")));
    // The "mesaj: " prefix has 7 characters, so this asks for at least 6 characters of actual
    // message.
    QVERIFY2(m_events[0].size() > 12, qPrintable(m_events[0]));
    QCOMPARE(m_fx->shown.first().icon, ui::MessageBox::Icon::Error);
    QCOMPARE(m_events[1], QStringLiteral("önizleme"));
    QVERIFY(m_lastLayoutEmpty);
    QCOMPARE(m_fx->folder.readFile(QStringLiteral("Raporlar/TekSatir.fr3")), content);
}

QTEST_MAIN(TstCardReports)
#include "tst_cardreports.moc"
