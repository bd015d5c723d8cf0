// Barcode and QR code items of label templates: made on the wizard's design page, refused there when their
// content cannot be encoded, stored in a real database, printed through the shipped "Etiket" layout, and the
// codes read back from the rendered PDF page by zbar; the vCard read back with Python's vobject.

#include "AppFixture.h"

#include "app/data/TDM.h"
#include "app/labels/BarcodeDesignItem.h"
#include "app/labels/BarcodeItemDialog.h"
#include "app/labels/DesignItem.h"
#include "app/labels/TSablonForm.h"
#include "core/labels/ScreenDensity.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/labels/LabelReport.h"
#include "headless/labels/TemplateStore.h"
#include "support/BarcodeScan.h"
#include "support/PopplerPdf.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;
using Answer = ui::MessageBox::Answer;
using Choice = BarcodeItemDialog::Choice;
using Content = BarcodeItemDialog::Content;
using barcode::Symbology;

namespace {

// Both the page render and cropMm use this resolution, so they must agree: 300 dpi gives 300 /
// 25.4 ≈ 11.81 pixels per millimetre.
constexpr int kDpi = 300;

// The first label of the default sheet starts 7 mm from the left and 15 mm from the top.
QRectF onFirstLabel(const QRectF &mm) { return mm.translated(7, 15); }

// Turns a millimetre rectangle on the page into the matching pixel crop of a page rendered at
// kDpi, after widening it by marginMm on every side. For example, phoneMm on the first label is
// (40, 16, 29, 10); with a 1 mm margin it becomes (39, 15, 31, 12) mm, which is about (460.6,
// 177.2, 366.1, 141.7) px before toRect rounds it.
QImage cropMm(const QImage &page, const QRectF &mm, double marginMm)
{
    const double px = kDpi / 25.4;
    // The margin keeps a code drawn right up to its item's edge from losing its outer modules to
    // rounding.
    const QRectF r = mm.adjusted(-marginMm, -marginMm, marginMm, marginMm);
    return page.copy(QRectF(r.x() * px, r.y() * px, r.width() * px, r.height() * px).toRect());
}

// Delivers a press and a release at (2, 2) straight to the widget with sendEvent, so the item
// handles both before the call returns. A left press selects a design item; the tests right-press
// a code before triggering an action of its context menu.
void press(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
{
    // For the press, both the changed button and the held buttons are the given one.
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
    // After a release no button is held any more, so the held buttons are Qt::NoButton.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), button, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
}

// Parses a vCard with the repository's Python helper and returns its JSON array. Every failure
// gives an empty array: a short write, no finish within 120 s, a non-zero exit, or output that is
// not JSON. A caller's size check then fails instead of reading missing fields.
QJsonArray readWithVobject(const QByteArray &vcf)
{
    // The folder and the file in it live until return, so the file exists for as long as the
    // script runs.
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("kod.vcf")));
    // A write shorter than the data counts as a failure, like a failed open.
    if (!out.open(QIODevice::WriteOnly) || out.write(vcf) != vcf.size())
        return {};
    // Closing flushes the bytes before the script opens the file.
    out.close();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {test::sourceFolder() + QStringLiteral("/tests/headless/read_vcf.py"), out.fileName()});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    // fromJson gives a null document for malformed output, and its array() is empty.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace

// QtTest runs initTestCase once, then init before each test slot (once per data row for
// refusedChoices), then cleanupTestCase.
class TestLabelBarcodes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void refusedChoices_data();
    void refusedChoices();
    void designedCodesAreStoredPrintedAndRead();
    void codesTakePartInTheHistory();
    void textItemsAreStoredAsBefore();

private:
    // Through pages 1 and 2 of a new wizard with the given card fields.
    bool toDesign(TSablonForm &form, const QStringList &fields);
    static void place(TSablonForm &form, DesignItem *item, const QRectF &mm);

    // The fixture owns the test database folder, records the texts of message boxes in shown and
    // hands out the queued answers.
    std::unique_ptr<test::AppFixture> m_fx;
    // The data module connected to the fixture's database; its VMTS transaction carries every read
    // and write of these tests.
    std::unique_ptr<TDM> m_dm;
    // Answers for the barcode dialog, one per dialog shown, taken from the front; once the list is
    // empty the responder returns std::nullopt.
    QList<Choice> m_choices;
    // Every request the dialog got, in order, including the code's current content and the card
    // fields offered.
    QList<BarcodeItemDialog::Request> m_asked;
    // Holds the PDF written by the print test and is removed with the test object.
    QTemporaryDir m_out;
};

// The order matters: database, then the shipped report files, then the connection, and last the
// dialog responder that all tests share.
void TestLabelBarcodes::initTestCase()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    QVERIFY(m_fx->folder.copyShippedFiles(QStringLiteral("Raporlar")));
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    // Replaces the interactive barcode dialog for every test until cleanupTestCase. Each request
    // is recorded before it is answered, so even a turn with no queued answer shows up in m_asked.
    BarcodeItemDialog::setResponder([this](const BarcodeItemDialog::Request &r) -> std::optional<Choice> {
        m_asked.append(r);
        if (m_choices.isEmpty())
            return std::nullopt;
        return m_choices.takeFirst();
    });
}

void TestLabelBarcodes::init()
{
    // A fixed 96 dpi makes the pixel sizes of the wizard's items convert to the same millimetres
    // on every machine.
    QVERIFY(labels::ScreenDensity::setLogicalDpi(96).ok());
    // Clearing the queues keeps one test's leftover answers from answering another test's dialog
    // or message box.
    m_fx->shown.clear();
    m_fx->answers.clear();
    m_choices.clear();
    m_asked.clear();
}

// The responder is removed first, then the density reset, and the datasets closed before the data
// module is destroyed. The fixture goes last because it owns the database file.
void TestLabelBarcodes::cleanupTestCase()
{
    BarcodeItemDialog::clearResponder();
    labels::ScreenDensity::reset();
    m_dm->closeAll();
    m_dm.reset();
    m_fx.reset();
}

// Clicks Next, moves each requested field across by matching its tooltip, clicks Next again, and
// returns true only when the wizard stands on its design page. It returns false as soon as a field
// is not offered. With no fields it only clicks Next twice, which is how a loaded template is
// reopened.
bool TestLabelBarcodes::toDesign(TSablonForm &form, const QStringList &fields)
{
    // The button is looked up by object name; a missing name gives a null widget.
    auto click = [&form](const char *name) {
        QTest::mouseClick(form.findChild<QAbstractButton *>(QString::fromLatin1(name)), Qt::LeftButton);
    };
    click("IleriBtn");
    auto *source = form.findChild<QListWidget *>(QStringLiteral("KaynakList"));
    // The lists show the fields' captions; the tooltip names the column.
    for (const QString &field : fields) {
        QListWidgetItem *found = nullptr;
        // The search stops at the first item whose tooltip equals the column name.
        for (int i = 0; i < source->count() && !found; ++i) {
            if (source->item(i)->toolTip() == field)
                found = source->item(i);
        }
        if (!found)
            return false;
        // EkleBtn adds whatever is selected in the source list, so the field is selected first.
        found->setSelected(true);
        click("EkleBtn");
    }
    click("IleriBtn");
    return form.currentPage() == TSablonForm::DesignPage;
}

// Selects the item with a press, then types width, height, left and top into the form's edits in
// millimetres. For phoneMm that is 29, 10, 33 and 1.
void TestLabelBarcodes::place(TSablonForm &form, DesignItem *item, const QRectF &mm)
{
    press(item);
    const auto type = [&form](const char *name, double value) {
        form.findChild<QLineEdit *>(QString::fromLatin1(name))->setText(QString::number(value));
    };
    type("EnEdit", mm.width());
    type("BoyEdit", mm.height());
    type("SoldanEdit", mm.left());
    type("UsttenEdit", mm.top());
}

// Symbology and content go through the table as ints and are turned back with symbologyFromNumber
// and a Content cast.
void TestLabelBarcodes::refusedChoices_data()
{
    QTest::addColumn<int>("symbology");
    QTest::addColumn<int>("content");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Five digits are fewer than the 12 or 13 that EAN-13 takes.
    QTest::newRow("EAN-13 of five digits")
        << int(Symbology::Ean13) << int(Content::FixedText) << QStringLiteral("12345")
        << QStringLiteral("EAN-13 oluşturulamadı: 12 ya da 13 rakam giriniz (13. rakam denetim rakamıdır); \"12345\" "
                          "olmaz.");
    // Thirteen digits whose last one is not the check digit of the first twelve.
    QTest::newRow("EAN-13 with a wrong check digit")
        << int(Symbology::Ean13) << int(Content::FixedText) << QStringLiteral("4006381333932")
        << QStringLiteral("EAN-13 oluşturulamadı: denetim rakamı yanlış: \"4006381333932\".");
    // Letters that Code 128 cannot carry; the expected message points to QR code or DataMatrix
    // instead.
    QTest::newRow("Code 128 of Turkish letters")
        << int(Symbology::Code128) << int(Content::FixedText) << QStringLiteral("Işık")
        << QStringLiteral("Code 128 oluşturulamadı: içerikte bu sembolün taşıyamadığı harfler var (ş, ğ, ı, İ gibi): "
                          "\"Işık\". QR kod ya da DataMatrix seçiniz.");
    QTest::newRow("empty fixed text") << int(Symbology::QrCode) << int(Content::FixedText) << QString()
                                      << QStringLiteral("QR kod oluşturulamadı: içerik boş.");
    // A whole card (vCard) can only go into the two-dimensional symbologies.
    QTest::newRow("a card as EAN-13") << int(Symbology::Ean13) << int(Content::WholeCard) << QString()
                                      << QStringLiteral("EAN-13 bir kartın tamamını (vCard) taşıyamaz; QR kod ya da "
                                                        "DataMatrix seçiniz.");
    // CardField with an empty text means no field was picked.
    QTest::newRow("no field chosen") << int(Symbology::QrCode) << int(Content::CardField) << QString()
                                     << QStringLiteral("Lütfen barkodun basılacağı kart alanını seçiniz..");
}

// First half: adding a refused code shows exactly the expected message and adds nothing, so only
// the ADI_SOYADI item stays. Second half: a valid QR code is added, then changed to the same
// refused choice; the message comes again and the stored code keeps its QR kind and its text.
void TestLabelBarcodes::refusedChoices()
{
    QFETCH(int, symbology);
    QFETCH(int, content);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TSablonForm form(m_dm.get());
    form.show();
    QVERIFY(toDesign(form, {QStringLiteral("ADI_SOYADI")}));
    // One answer is queued because each BarkodEkleBtn click opens the dialog once.
    m_choices = {Choice{barcode::symbologyFromNumber(symbology), Content(content), text}};
    QTest::mouseClick(form.findChild<QAbstractButton *>(QStringLiteral("BarkodEkleBtn")), Qt::LeftButton);
    QCOMPARE(m_fx->shownTexts(), QStringList{message});
    QCOMPARE(form.items().size(), 1);

    // A refused change leaves the code as it was.
    m_fx->shown.clear();
    // Two answers: the first is used by the add, the second by the change that follows.
    m_choices = {Choice{Symbology::QrCode, Content::FixedText, QStringLiteral("İyi")},
                 Choice{barcode::symbologyFromNumber(symbology), Content(content), text}};
    QTest::mouseClick(form.findChild<QAbstractButton *>(QStringLiteral("BarkodEkleBtn")), Qt::LeftButton);
    QCOMPARE(form.items().size(), 2);
    // The new code comes after the field item added on page 2, at index 1.
    auto *code = qobject_cast<BarcodeDesignItem *>(form.items().at(1));
    QVERIFY(code);
    press(code, Qt::RightButton);
    code->contextMenu()->findChild<QAction *>(QStringLiteral("BarkoduDegistir"))->trigger();
    QCOMPARE(m_fx->shownTexts(), QStringList{message});
    // The change dialog was opened with the code's current content, and the refusal left that
    // content in place.
    QCOMPARE(m_asked.last().current.text, QStringLiteral("İyi"));
    const labels::TemplateItem item = code->toTemplateItem();
    QCOMPARE(item.barcode, std::optional(Symbology::QrCode));
    QCOMPARE(item.text, QStringLiteral("İyi"));
    // A code with fixed text is stored as a custom-text item that carries a barcode kind.
    QCOMPARE(item.kind, labels::TemplateItem::Kind::CustomText);
    // A Yes is queued so any question the reject raises is answered without blocking the test.
    m_fx->answers = {Answer::Yes};
    form.reject();
}

// Undo and redo compare whole template items, so a code's geometry, kind and content must survive
// each step unchanged.
void TestLabelBarcodes::codesTakePartInTheHistory()
{
    // A code is an item like any other: added on free room, undone and redone with its code, copied and
    // pasted as a code, changed and deleted as steps of the history.
    TSablonForm form(m_dm.get());
    form.show();
    QVERIFY(toDesign(form, {QStringLiteral("ADI_SOYADI")}));
    // Collects only the barcode items, in the form's order, as template items.
    const auto codes = [&form] {
        QList<labels::TemplateItem> out;
        for (DesignItem *item : form.items()) {
            if (qobject_cast<BarcodeDesignItem *>(item))
                out.append(item->toTemplateItem());
        }
        return out;
    };
    // A whole-card code has no text of its own.
    m_choices = {Choice{Symbology::QrCode, Content::WholeCard, {}}};
    QTest::mouseClick(form.findChild<QAbstractButton *>(QStringLiteral("BarkodEkleBtn")), Qt::LeftButton);
    QCOMPARE(codes().size(), 1);
    const labels::TemplateItem added = codes().first();
    const labels::TemplateItem field = form.items().first()->toTemplateItem();
    // The new code was placed where it does not overlap the field item.
    QVERIFY(!QRectF(added.left, added.top, added.width, added.height)
                 .intersects(QRectF(field.left, field.top, field.width, field.height)));

    form.undo();
    QVERIFY(codes().isEmpty());
    form.redo();
    QCOMPARE(codes(), QList<labels::TemplateItem>{added});

    // Pressing selects the code so copySelected has something to copy.
    press(form.items().last());
    form.copySelected();
    form.paste();
    QCOMPARE(codes().size(), 2);
    QCOMPARE(codes().at(1).barcode, std::optional(Symbology::QrCode));
    // The pasted copy is still a whole-card code, not plain text.
    QVERIFY(codes().at(1).barcodeOfCard);
    form.undo();
    // Undo removes only the pasted copy; the first code is unchanged.
    QCOMPARE(codes(), QList<labels::TemplateItem>{added});

    auto *code = qobject_cast<BarcodeDesignItem *>(form.items().last());
    QVERIFY(code);
    press(code, Qt::RightButton);
    // The change turns the whole-card QR code into a Code 128 of fixed text.
    m_choices = {Choice{Symbology::Code128, Content::FixedText, QStringLiteral("AB-12")}};
    code->contextMenu()->findChild<QAction *>(QStringLiteral("BarkoduDegistir"))->trigger();
    QCOMPARE(codes().first().barcode, std::optional(Symbology::Code128));
    form.undo();
    // Undoing the change brings back the QR code exactly as it was added.
    QCOMPARE(codes(), QList<labels::TemplateItem>{added});
    code = qobject_cast<BarcodeDesignItem *>(form.items().last());
    press(code, Qt::RightButton);
    // Deleting through the context menu is also a single step that can be undone.
    code->contextMenu()->findChild<QAction *>(QStringLiteral("BarkoduSil"))->trigger();
    QVERIFY(codes().isEmpty());
    form.undo();
    QCOMPARE(codes(), QList<labels::TemplateItem>{added});
    m_fx->answers = {Answer::Yes};
    form.reject();
}

void TestLabelBarcodes::designedCodesAreStoredPrintedAndRead()
{
    // The template name has a Turkish letter, so it must survive storage and the lookup by name.
    const QString name = QStringLiteral("Barkodlu Şablon");
    // Where the items stand on the label, in millimetres: apart, so that each crop holds one code.
    const QRectF vcardMm(1, 1, 30, 30);
    const QRectF phoneMm(33, 1, 29, 10);
    const QRectF fixedMm(36, 14, 20, 20);
    const QRectF nameMm(1, 33, 30, 4);
    // Turkish letters in the fixed text check that the QR code carries UTF-8, which is read back
    // with fromUtf8.
    const QString fixed = QStringLiteral("Şube: Çankırı İğdır Ünye");
    {
        // The scope closes the form before the stored rows are read.
        TSablonForm form(m_dm.get());
        form.show();
        form.findChild<QLineEdit *>(QStringLiteral("SablonAdiEdit"))->setText(name);
        QVERIFY(toDesign(form, {QStringLiteral("ADI_SOYADI")}));
        // The three clicks use these answers in order: a QR code of the whole card, a Code 128 of
        // CEP_TEL_1, and a QR code of the fixed text.
        m_choices = {Choice{Symbology::QrCode, Content::WholeCard, QString()},
                     Choice{Symbology::Code128, Content::CardField, QStringLiteral("CEP_TEL_1")},
                     Choice{Symbology::QrCode, Content::FixedText, fixed}};
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(form.findChild<QAbstractButton *>(QStringLiteral("BarkodEkleBtn")), Qt::LeftButton);
        // No message box at all means that none of the three choices was refused.
        QVERIFY(m_fx->shown.isEmpty());
        // The name field from page 2 plus three codes.
        QCOMPARE(form.items().size(), 4);
        // Every card field is offered, chosen or not.
        QVERIFY(m_asked.first().fields.contains(QStringLiteral("CEP_TEL_1")));
        QVERIFY(m_asked.first().fields.contains(QStringLiteral("ADI_SOYADI")));
        // Index 0 is the field from page 2; indices 1 to 3 are the codes in the order they were
        // added.
        place(form, form.items().at(0), nameMm);
        place(form, form.items().at(1), vcardMm);
        place(form, form.items().at(2), phoneMm);
        place(form, form.items().at(3), fixedMm);
        // The surface draws the codes; grabbing paints them once through the same routine.
        QVERIFY(!form.items().at(1)->grab().isNull());
        // The Yes answers any question that finishing with SonBtn raises.
        m_fx->answers = {Answer::Yes};
        QTest::mouseClick(form.findChild<QAbstractButton *>(QStringLiteral("SonBtn")), Qt::LeftButton);
        // On failure, every message shown is printed to explain why the template was not saved.
        QVERIFY2(form.isSaved(), qPrintable(m_fx->shownTexts().join(QLatin1Char('\n'))));
    }

    // Stored: text items with NULL barcode columns, codes with their kind and content.
    db::Transaction *transaction = &m_dm->VMTS;
    {
        // Ordering by ALANLAR_ID gives the rows in the order the items were saved.
        db::Statement rows(transaction, QStringLiteral("SELECT DURUM, ALAN_ADI, BARKOD_TURU, BARKOD_ICERIK FROM "
                                                       "ALANLAR WHERE SABLON_ADI=:AD ORDER BY ALANLAR_ID"));
        rows.setParam(QStringLiteral("AD"), name);
        QVERIFY(rows.open());
        QStringList seen;
        // A NULL column prints as "NULL", so it cannot be mistaken for 0 or an empty text.
        while (rows.next())
            seen << QStringLiteral("%1|%2|%3|%4")
                        .arg(rows.value(0).toString(), rows.value(1).toString(),
                             rows.value(2).isNull() ? QStringLiteral("NULL") : rows.value(2).toString(),
                             rows.value(3).isNull() ? QStringLiteral("NULL") : rows.value(3).toString());
        // In BARKOD_TURU both QR codes are 0 and Code 128 is 2. BARKOD_ICERIK is 1 only for the
        // whole card. The field code and the fixed text both have 0 there and are told apart by
        // DURUM and ALAN_ADI.
        QCOMPARE(seen, (QStringList{QStringLiteral("0|ADI_SOYADI|NULL|NULL"), QStringLiteral("1||0|1"),
                                    QStringLiteral("0|CEP_TEL_1|2|0"), QStringLiteral("1|%1|0|0").arg(fixed)}));
    }
    auto stored = TemplateStore::read(transaction, name);
    QVERIFY(stored);
    QCOMPARE(stored->items.size(), 4);
    QVERIFY(!stored->items.at(0).isBarcode());
    // Item 1 is the whole-card code.
    QVERIFY(stored->items.at(1).barcodeOfCard);

    // One card with Turkish letters, printed through the shipped layout.
    db::Statement card(transaction, QStringLiteral("INSERT INTO KART (KART_ID, ADI, SOYADI, UNVANI, CEP_TEL_1, MAIL, "
                                                   "SEC) VALUES (1, :ADI, :SOYADI, :UNVANI, :CEP, :MAIL, 'E')"));
    // Turkish letters in the card check that the vCard comes back as UTF-8.
    card.setParam(QStringLiteral("ADI"), QStringLiteral("Şükrü"));
    card.setParam(QStringLiteral("SOYADI"), QStringLiteral("Çağlayan"));
    card.setParam(QStringLiteral("UNVANI"), QStringLiteral("Işık Gıda A.Ş."));
    card.setParam(QStringLiteral("CEP"), QStringLiteral("05321234567"));
    card.setParam(QStringLiteral("MAIL"), QStringLiteral("sukru@ornek.com.tr"));
    QVERIFY(card.execute());
    // The row is committed so the report, reading through the same transaction, sees a committed
    // card; the transaction stays open afterwards.
    QVERIFY(transaction->commitRetaining());
    const QString pdf = m_out.filePath(QStringLiteral("barkod.pdf"));
    // The card is ticked (SEC 'E'), printing starts at label position 1, and pixels are turned
    // into millimetres at the 96 dpi set in init.
    auto written =
        LabelReport::writePdf(transaction, name, pdf, 1, false, labels::ScreenDensity::pixelsPerMillimetre());
    QVERIFY2(written, qPrintable(written ? QString() : written.error().message));
    QCOMPARE(written.value(), 1);

    test::PopplerPdf poppler(pdf);
    QVERIFY(poppler.isValid());
    // The name is printed as text and appears once on the page.
    QCOMPARE(poppler.find(0, QStringLiteral("Çağlayan")).size(), 1);
    // Rendered at kDpi so that cropMm's pixel scale matches the page.
    const QImage page = poppler.render(0, kDpi);
    QVERIFY(!page.isNull());

    // The decoder is limited to the symbology expected in each crop.
    const auto phone = test::BarcodeScan::decode(cropMm(page, onFirstLabel(phoneMm), 1), QStringLiteral("code128"));
    QVERIFY2(phone.error.isEmpty(), qPrintable(phone.error));
    // The phone code carries exactly the stored column value.
    QCOMPARE(phone.data, QByteArray("05321234567"));
    const auto text = test::BarcodeScan::decode(cropMm(page, onFirstLabel(fixedMm), 1), QStringLiteral("qrcode"));
    QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
    QCOMPARE(QString::fromUtf8(text.data), fixed);
    const auto vcard = test::BarcodeScan::decode(cropMm(page, onFirstLabel(vcardMm), 1), QStringLiteral("qrcode"));
    QVERIFY2(vcard.error.isEmpty(), qPrintable(vcard.error));
    // The decoded vCard must parse as exactly one card.
    const QJsonArray cards = readWithVobject(vcard.data);
    QCOMPARE(cards.size(), 1);
    const QJsonObject read = cards.first().toObject();
    // The FN value joins ADI and SOYADI with a space.
    QCOMPARE(read.value(QStringLiteral("FN")).toArray().first().toObject().value(QStringLiteral("value")).toString(),
             QStringLiteral("Şükrü Çağlayan"));
    QCOMPARE(read.value(QStringLiteral("TEL")).toArray().first().toObject().value(QStringLiteral("value")).toString(),
             QStringLiteral("05321234567"));

    // Opened again from the stored template, the codes come back as codes where they were.
    TSablonForm again(m_dm.get());
    // The template is loaded before show, so the wizard opens with its items.
    again.loadTemplate(stored.value());
    again.show();
    // No fields are added: the loaded items are enough, and two Next clicks reach the design page.
    QVERIFY(toDesign(again, {}));
    QCOMPARE(again.templateItems().size(), 4);
    // Ids and template ids come from the database, so they are copied over before the rest of each
    // item is compared.
    for (int i = 0; i < 4; ++i) {
        labels::TemplateItem a = again.templateItems().at(i);
        labels::TemplateItem b = stored->items.at(i);
        a.id = b.id;
        a.templateId = b.templateId;
        QCOMPARE(a, b);
    }
    m_fx->answers = {Answer::Yes};
    again.reject();
}

// Builds two items in memory, checks that neither writes a BARKOD column, then stores them and
// checks that both barcode columns stay NULL.
void TestLabelBarcodes::textItemsAreStoredAsBefore()
{
    // A template of text items only writes no barcode column, and reads back as it was written.
    db::Transaction *transaction = &m_dm->VMTS;
    labels::TemplateItem field;
    field.text = QStringLiteral("ADI_SOYADI");
    field.left = 10;
    field.top = 10;
    field.width = 200;
    field.height = 17;
    // The copy keeps the field's geometry and changes only its kind and text.
    labels::TemplateItem text = field;
    text.kind = labels::TemplateItem::Kind::CustomText;
    text.text = QStringLiteral("Sayın");
    for (const labels::TemplateItem &item : {field, text}) {
        // fieldValues gives the column and value pairs an item would write; no column may start
        // with BARKOD.
        const labels::FieldValues values = item.fieldValues(7, QStringLiteral("Eski"));
        for (const auto &[column, value] : values)
            QVERIFY2(!column.startsWith(QLatin1String("BARKOD")), qPrintable(column));
    }
    TemplateStore store(&m_dm->SablonTB, &m_dm->AlanTB);
    // add returns the new template's id, which the count query uses as SABLON_ID.
    auto added = store.add(labels::LabelTemplate::defaults(), QStringLiteral("Yalnız Metin"), {field, text});
    QVERIFY(added);
    auto read = TemplateStore::read(transaction, QStringLiteral("Yalnız Metin"));
    QVERIFY(read);
    QCOMPARE(read->items.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(!read->items.at(i).isBarcode());
        // Items come back in the order they were written.
        QCOMPARE(read->items.at(i).text, (QStringList{field.text, text.text}).at(i));
    }
    db::Statement nulls(transaction, QStringLiteral("SELECT COUNT(*) FROM ALANLAR WHERE SABLON_ID=:ID AND "
                                                    "BARKOD_TURU IS NULL AND BARKOD_ICERIK IS NULL"));
    nulls.setParam(QStringLiteral("ID"), added.value());
    auto count = nulls.scalar();
    QVERIFY(count);
    // Both rows have both barcode columns NULL.
    QCOMPARE(count->toInt(), 2);
}

// QTEST_MAIN creates the application object that the widgets need and runs every private slot.
QTEST_MAIN(TestLabelBarcodes)
#include "tst_labelbarcodes.moc"
