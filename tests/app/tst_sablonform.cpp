// "Şablon Sihirbazı" driven through its own widgets against a real database: the first page's
// checks and their messages, the field lists, where new items stand, selecting, typing and
// dragging, custom texts, the preview's request, the closing questions, and the stored rows read
// back through a connection of their own.

#include "AppFixture.h"

#include "app/data/TDM.h"
#include "app/labels/CentimetreRuler.h"
#include "app/labels/DecimalEdit.h"
#include "app/labels/DesignItem.h"
#include "app/labels/LabelPreview.h"
#include "app/labels/TSablonForm.h"
#include "app/labels/TextInputBox.h"
#include "core/labels/ScreenDensity.h"
#include "core/labels/SheetCatalogue.h"
#include "core/labels/Units.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/labels/TemplateStore.h"
#include "ui/FileChooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

using namespace lorvan;
using namespace lorvan::app;
using Answer = ui::MessageBox::Answer;

namespace {

// The exact texts the form shows; the tests compare them with what the fixture recorded as shown.
const QString kNameMissing = QStringLiteral("Lütfen Şablon Adını Yazınız..");
const QString kDoesNotFit = QStringLiteral("Etiket Eni ve Sayısı Sayfaya Sığmıyor");

// The messages shown, with the "by how much" that follows the fit message taken off.
QStringList withoutOverrun(QStringList texts)
{
    // Matches the parenthesised amount at the end of the fit message, digits with a decimal comma,
    // so data rows can list kDoesNotFit whatever the overrun is.
    static const QRegularExpression overrun(QStringLiteral(" \\(bir sıra etiket [0-9,]+ mm fazla geliyor\\)$"));
    for (QString &text : texts)
        text.remove(overrun);
    return texts;
}
const QString kNoField = QStringLiteral("Lütfen En az 1 Alan Seçiniz..");
const QString kSaveQuestion = QStringLiteral("Yapılan Şablon Kayıt Edilsin mi ?");
const QString kCancelQuestion =
    QStringLiteral("Şablonda yaptığınız tüm değişlikleri iptal etmek istediğinize Emin misiniz ?");
const QString kNameTaken = QStringLiteral("Bu şablon adı daha önce kullanılmış. Lütfen Değiştiriniz..");
const QString kNameEmptyAtFinish = QStringLiteral("Şablon adını boş geçemezsiniz. Lütfen Değiştiriniz..");
const QString kStored = QStringLiteral("Kayıt işlemi tamamlandı..");

// One wizard on screen and the ways a user reaches its controls.
struct Wizard {
    // The form is shown so that visibility, focus and mouse events behave as on screen.
    explicit Wizard(TDM &dm) : form(&dm) { form.show(); }

    // Looks a control up by object name; a wrong name logs a warning and returns null, which the
    // callers then dereference.
    template <typename T> T *get(const char *name)
    {
        T *w = form.findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qWarning("no widget %s", name);
        return w;
    }
    // setText emits textChanged, and the form acts on that at once, as the checks right after
    // these calls show.
    void type(const char *field, const QString &text) { get<QLineEdit>(field)->setText(text); }
    void click(const char *name) { QTest::mouseClick(get<QAbstractButton>(name), Qt::LeftButton); }
    void next() { click("IleriBtn"); }

    // Moves the fields one click at a time, so the chosen list keeps the order given; it stops
    // with false at the first field not offered, leaving the earlier ones moved.
    bool choose(const QStringList &fields)
    {
        auto *source = get<QListWidget>("KaynakList");
        for (const QString &field : fields) {
            QListWidgetItem *found = entryOf(source, field);
            if (!found)
                return false;
            found->setSelected(true);
            click("EkleBtn");
        }
        return true;
    }
    // The entry of a field list for a column: the lists show captions, the tooltip names the column.
    static QListWidgetItem *entryOf(QListWidget *list, const QString &column)
    {
        // Matches the tooltip exactly and returns null when no entry has it.
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->toolTip() == column)
                return list->item(i);
        }
        return nullptr;
    }
    // Through pages 1 and 2 with the given card fields.
    bool toDesign(const QStringList &fields)
    {
        // Gives false if page 1 refuses to be left, a field is not offered, or page 2 does not
        // lead to the design page.
        next();
        if (form.currentPage() != TSablonForm::FieldsPage || !choose(fields))
            return false;
        next();
        return form.currentPage() == TSablonForm::DesignPage;
    }

    // value(i) returns null for an index out of range instead of asserting.
    DesignItem *item(int i) const { return form.items().value(i); }

    TSablonForm form;
};

// Sent straight to the widget, not through the window system; a move carries no button of its own
// but reports the button as held, and a release reports none held.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

void press(QWidget *w, QPoint pos = QPoint(3, 3), Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, button);
}

// nullopt when the field's text is not a number.
std::optional<double> numberIn(QLineEdit *field) { return DecimalEdit::parse(field->text()); }

// What a second program sees in the database.
struct Reader {
    // A connection of its own, so it sees only what the wizard has committed.
    explicit Reader(const QString &path)
    {
        db::ConnectionParams p;
        p.database = path;
        opened = connection.open(p);
    }
    // Each row's columns joined by "|", in the given order.
    QStringList rows(const QString &sql)
    {
        // Each call runs in a fresh transaction and so sees rows committed since the last call; a
        // failed open comes back as one "<error: ...>" row, which a comparison then shows.
        QStringList out;
        db::Transaction t(&connection);
        db::Statement st(&t, sql);
        if (auto r = st.open(); !r)
            return {QStringLiteral("<error: %1>").arg(r.error().message)};
        while (st.next()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c)
                cells << st.value(c).toString();
            out << cells.join(QLatin1Char('|'));
        }
        (void)t.commit();
        return out;
    }
    db::Connection connection;
    Result<void> opened;
};

// The columns the source list must offer, in the order it shows them.
QStringList offeredCardFields()
{
    return QStringLiteral(
               "ADI_SOYADI UNVANI KARIYER MESLEGI GRUP OZEL_KOD_1 OZEL_KOD_2 OZEL_KOD_3 IS_ADRES_1 IS_ADRES_2 IS_IL "
               "IS_ILCE IS_TEL_1 IS_TEL_2 IS_DAHILI_1 IS_DAHILI_2 IS_POSTA_KODU FAKS WEB MAIL VERGI_DAIRESI VERGI_NO "
               "BANKA_1 BANKA_2 HESAP_NO_1 HESAP_NO_2 EV_ADRES_1 EV_ADRES_2 EV_IL EV_ILCE EV_TEL CEP_TEL_1 CEP_TEL_2 "
               "EV_POSTA_KODU SICIL_NO NICK_NAME DOGUM_YERI DOGUM_TARIHI BAGKUR SSK ISTIHBARAT TCKIMLIK SEC")
        .split(QLatin1Char(' '));
}

} // namespace

class TestSablonForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sheetsFromTheCatalogue();
    void backFromTheDesignKeepsTheItems();
    void cleanupTestCase();

    void decimalFields_data();
    void decimalFields();
    void firstPageChecks_data();
    void firstPageChecks();
    void fieldLists();
    void fieldListReadsNoCard();
    void itemPlacement_data();
    void itemPlacement();
    void selectingTypingAndDragging();
    void customTexts();
    void preview();
    void previewOfAnUnprintableTemplate();
    void closingQuestions_data();
    void closingQuestions();
    void undoAndRedo_data();
    void undoAndRedo();
    void itemsStayInsideTheLabel_data();
    void itemsStayInsideTheLabel();
    void alignment_data();
    void alignment();
    void selectingSeveral();
    void zoomAndGrid();
    void stylesAndAddressBlockAreStored();
    void storingAndNameChecks_data();
    void storingAndNameChecks();
    void refusedItemKeepsTheWizardOpen_data();
    void refusedItemKeepsTheWizardOpen();

private:
    // Counts SABLON rows with exactly this name through the second connection; quoted turns the
    // name into an SQL literal.
    int templatesNamed(const QString &name);

    // The fixture owns the program folder and records the messages shown and the answers queued
    // for them; m_dm is the data module the wizard works with.
    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<Reader> m_reader;
    // Each request of the text input box is recorded in m_asked; m_typed queues the answers, with
    // nullopt standing for a cancelled box.
    QList<TextInputBox::Request> m_asked;
    QList<std::optional<QString>> m_typed;
};

void TestSablonForm::initTestCase()
{
    // One database serves all tests, so templates stored by one test remain for the later ones;
    // names built from data tags keep their rows apart.
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    m_reader = std::make_unique<Reader>(m_fx->folder.databasePath());
    QVERIFY(m_reader->opened.ok());
    // Records each request and hands out the next queued answer; with an empty queue the box
    // counts as cancelled.
    TextInputBox::setResponder([this](const TextInputBox::Request &r) {
        m_asked.append(r);
        return m_typed.isEmpty() ? std::nullopt : m_typed.takeFirst();
    });
}

void TestSablonForm::init()
{
    // Back to 96 dpi before each test, since itemPlacement sets other densities.
    QVERIFY(labels::ScreenDensity::setLogicalDpi(96).ok());
    m_fx->shown.clear();
    m_fx->answers.clear();
    m_asked.clear();
    m_typed.clear();
    // With no preview handler, the preview reports its layout as missing.
    LabelPreview::clearHandler();
}

void TestSablonForm::cleanup() { LabelPreview::clearHandler(); }

void TestSablonForm::cleanupTestCase()
{
    TextInputBox::clearResponder();
    labels::ScreenDensity::reset();
    // The second connection and the data module are released before the fixture that owns the
    // database folder.
    m_reader.reset();
    m_dm.reset();
    m_fx.reset();
}

int TestSablonForm::templatesNamed(const QString &name)
{
    return m_reader
        ->rows(QStringLiteral("SELECT SABLON_ID FROM SABLON WHERE SABLON_ADI=") + db::Statement::quoted(name))
        .size();
}

void TestSablonForm::sheetsFromTheCatalogue()
{
    const QString shipped = m_fx->folder.filePath(labels::SheetCatalogue::fileName());
    // Replaces any catalogue in the program folder with the one from the build folder.
    QFile::remove(shipped);
    QVERIFY(QFile::copy(QDir(test::buildProgramFolder()).filePath(labels::SheetCatalogue::fileName()), shipped));
    Wizard w(*m_dm);
    auto *combo = w.get<QComboBox>("HazirSayfaCombo");
    const int shippedCount = combo->count();
    QVERIFY(shippedCount >= 40);

    // The common sheet of 21 labels of 63.5 x 38.1 mm: in whole millimetres its row would not fit.
    const int index = combo->findText(QStringLiteral("Avery L7160 "), Qt::MatchStartsWith);
    QVERIFY(index >= 0);
    // activated is the signal a user's pick emits; setCurrentIndex would not emit it, and the
    // fields would stay unfilled.
    emit combo->activated(index);
    // -1 stands for a field that holds no number.
    const auto number = [&](const char *field) { return w.get<DecimalEdit>(field)->number().value_or(-1); };
    QCOMPARE(number("EtiketEniEdit"), 63.5);
    QCOMPARE(number("EtiketBoyuEdit"), 38.1);
    QCOMPARE(number("SolBoslukEdit"), 7.21);
    QCOMPARE(number("YatayMesafeEdit"), 2.54);
    QCOMPARE(number("KolonSayisiEdit"), 3.0);
    QCOMPARE(w.get<QLineEdit>("SablonAdiEdit")->text(), QStringLiteral("Avery L7160"));
    w.next();
    // No fit message, although whole millimetres would overflow: the fit is checked on the exact
    // lengths in hundredths of a millimetre (6350 for 63.5), while labelWidth keeps the rounded
    // 64.
    QCOMPARE(m_fx->shownTexts(), QStringList{});
    QCOMPARE(w.form.currentPage(), int(TSablonForm::FieldsPage));
    QCOMPARE(w.form.workingGeometry().labelWidth, 64);
    QCOMPARE(w.form.workingGeometry().exact->labelWidth, qint64(6350));
    w.click("GeriBtn");

    // A template file of the other label designer, chosen by the user.
    const QString good = m_fx->folder.filePath(QStringLiteral("benim-templates.xml"));
    const QString broken = m_fx->folder.filePath(QStringLiteral("bozuk-templates.xml"));
    QVERIFY(m_fx->folder.writeFile(QStringLiteral("benim-templates.xml"),
                                   "<Glabels-templates>\n"
                                   "<Template brand=\"Deneme\" part=\"K12\" size=\"A4\">"
                                   "<Label-rectangle width=\"100mm\" height=\"45mm\">"
                                   "<Layout nx=\"2\" ny=\"6\" x0=\"4mm\" y0=\"8mm\" dx=\"102mm\" dy=\"46mm\"/>"
                                   "</Label-rectangle></Template>\n"
                                   "<Template brand=\"Deneme\" part=\"Y1\" size=\"A4\">"
                                   "<Label-round radius=\"20mm\"><Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\"/>"
                                   "</Label-round></Template></Glabels-templates>\n"));
    QVERIFY(m_fx->folder.writeFile(QStringLiteral("bozuk-templates.xml"), "<Glabels-templates>\n<Tem"));
    QString chosen = broken;
    // chosen is captured by reference, so setting it later changes the path that the next click
    // receives.
    ui::FileChooser::setResponder([&](const ui::FileChooser::Request &) { return chosen; });
    m_fx->shown.clear();
    // A file that cannot be parsed gives one message starting with its path and adds no sheet.
    w.click("GlabelsDosyaBtn");
    QCOMPARE(m_fx->shownTexts().size(), 1);
    QVERIFY2(m_fx->shownTexts().first().startsWith(QStringLiteral("gLabels şablon dosyası okunamadı (") + broken),
             qPrintable(m_fx->shownTexts().first()));
    QCOMPARE(combo->count(), shippedCount);
    const int before = combo->count();

    chosen = good;
    m_fx->shown.clear();
    w.click("GlabelsDosyaBtn");
    ui::FileChooser::clearResponder();
    // Both templates are listed, the round one too; it is refused only when picked.
    QCOMPARE(m_fx->shownTexts(), QStringList{QStringLiteral("2 etiket sayfası eklendi.")});
    QCOMPARE(combo->count(), before + 2);
    m_fx->shown.clear();
    // Picking the round label shows the message and leaves the fields as they were, still 63.5.
    emit combo->activated(combo->findText(QStringLiteral("Deneme Y1 "), Qt::MatchStartsWith));
    QCOMPARE(m_fx->shownTexts(),
             QStringList{QStringLiteral("Bu etiket sayfası basılamaz: dikdörtgen olmayan etiket.")});
    QCOMPARE(number("EtiketEniEdit"), 63.5);
    emit combo->activated(combo->findText(QStringLiteral("Deneme K12 "), Qt::MatchStartsWith));
    QCOMPARE(number("EtiketEniEdit"), 100.0);
    // The gap is dx minus the width, 102 - 100 = 2, and the right margin is what the 210 mm A4
    // width leaves after 4 + 100 + 2 + 100, that is 4.
    QCOMPARE(number("YatayMesafeEdit"), 2.0);
    QCOMPARE(number("SagBoslukEdit"), 4.0);
    QCOMPARE(number("AltBoslukEdit"), 13.0);
}

void TestSablonForm::decimalFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("isNumber");

    // Each row gives the typed text, the value it must parse to and whether it is a number at all;
    // comma and point both mark decimals.
    QTest::newRow("whole") << "20" << 20.0 << true;
    QTest::newRow("decimal comma") << "62,5" << 62.5 << true;
    QTest::newRow("decimal point") << "63.5" << 63.5 << true;
    QTest::newRow("blanks and minus") << " -3 " << -3.0 << true;
    QTest::newRow("exponent") << "1e3" << 1000.0 << true;
    QTest::newRow("empty") << "" << 0.0 << false;
    // A group separator together with a decimal sign is not read as a number.
    QTest::newRow("group and decimal sign") << "1.234,5" << 0.0 << false;
    QTest::newRow("letters") << "2l0" << 0.0 << false;
    QTest::newRow("infinite") << "inf" << 0.0 << false;
    QTest::newRow("not a number") << "nan" << 0.0 << false;
}

void TestSablonForm::decimalFields()
{
    QFETCH(QString, typed);
    QFETCH(double, value);
    QFETCH(bool, isNumber);
    const auto parsed = DecimalEdit::parse(typed);
    QCOMPARE(parsed.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*parsed, value);

    // What the program shows under the Turkish number format reads back to the same value.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The outline figures checked in preview give 3.78 pixels per millimetre at 96 dpi, so 76
    // pixels is about 20.1058 mm, a value with many decimals that must read back to the same
    // double.
    const double unrounded = 76 / labels::ScreenDensity::pixelsPerMillimetre();
    const double large = 1234567.25;
    const QString shown = DecimalEdit::format(unrounded);
    const QString shownLarge = DecimalEdit::format(large);
    QLocale::setDefault(before);
    QVERIFY(shown.contains(QLatin1Char(',')));
    QCOMPARE(*DecimalEdit::parse(shown), unrounded);
    // No group separator is written, only the decimal comma.
    QCOMPARE(shownLarge, QStringLiteral("1234567,25"));
    QCOMPARE(*DecimalEdit::parse(shownLarge), large);
}

// A width no page can have, marking the rows where the wizard must stay on page 1.
constexpr int kStays = std::numeric_limits<int>::min();

void TestSablonForm::firstPageChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("typed"); // "FieldEdit=value"
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("storedLabelWidth"); // kStays: the page is not left

    // The defaults leave the page with a stored label width of 63.
    QTest::newRow("defaults") << "SABLON" << QStringList{} << QStringList{} << 63;
    QTest::newRow("empty name and a row too wide: both messages in order")
        << "" << QStringList{"EtiketEniEdit=64"} << QStringList{kNameMissing, kDoesNotFit} << kStays;
    QTest::newRow("blanks only are no name") << "   " << QStringList{} << QStringList{kNameMissing} << kStays;
    // With the defaults (left margin 7, label 63, three columns, gap 3), a right margin of 8 gives
    // 7 + 3 × 63 + 2 × 3 + 8 = 210, the page width.
    QTest::newRow("margins 7 and 8 fit exactly") << "A" << QStringList{"SagBoslukEdit=8"} << QStringList{} << 63;
    // 7 + 3 × 64 + 2 × 3 + 7 = 212, more than 210.
    QTest::newRow("label width 64 does not fit")
        << "A" << QStringList{"EtiketEniEdit=64"} << QStringList{kDoesNotFit} << kStays;
    // Halves round to the even whole millimetre: 62,5 to 62 and 63.5 to 64.
    QTest::newRow("62,5 rounds to even 62") << "A" << QStringList{"EtiketEniEdit=62,5"} << QStringList{} << 62;
    QTest::newRow("63.5 rounds to even 64, too wide")
        << "A" << QStringList{"EtiketEniEdit=63.5"} << QStringList{kDoesNotFit} << kStays;
    // A single column has no gap between labels, so 7 + 196 + 7 = 210 fits whatever the gap.
    QTest::newRow("one column needs no gap")
        << "A" << QStringList{"KolonSayisiEdit=1", "EtiketEniEdit=196", "YatayMesafeEdit=500"} << QStringList{} << 196;
    QTest::newRow("negative and zero values pass")
        << "A" << QStringList{"EtiketEniEdit=-5", "EtiketBoyuEdit=0"} << QStringList{} << -5;
    QTest::newRow("text that is no number") << "A" << QStringList{"SayfaEniEdit=2l0"}
                                            << QStringList{"\"Sayfa Eni\" için geçerli bir sayı yazınız."} << kStays;
    QTest::newRow("empty field") << "A" << QStringList{"AltBoslukEdit="}
                                 << QStringList{"\"Alt Boşluk\" için geçerli bir sayı yazınız."} << kStays;
    // 1e12 parses as a number but does not fit the stored integer, so a different message names
    // the field.
    QTest::newRow("beyond any stored integer")
        << "A" << QStringList{"SayfaBoyuEdit=1e12"}
        << QStringList{"\"Sayfa Boyu\" değeri geçersiz ya da çok büyük. Lütfen Değiştiriniz.."} << kStays;
}

void TestSablonForm::firstPageChecks()
{
    QFETCH(QString, name);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, messages);
    QFETCH(int, storedLabelWidth);

    Wizard w(*m_dm);
    // The wizard opens on the geometry page with the back button disabled.
    QCOMPARE(w.form.currentPage(), int(TSablonForm::GeometryPage));
    QVERIFY(!w.get<QPushButton>("GeriBtn")->isEnabled());
    w.type("SablonAdiEdit", name);
    for (const QString &entry : typed) {
        // "AltBoslukEdit=" splits into the name and an empty value, which empties the field.
        const auto parts = entry.split(QLatin1Char('='));
        w.type(parts.at(0).toLatin1().constData(), parts.at(1));
    }
    w.next();
    // A single press can show both messages, the name first and then the fit.
    QCOMPARE(withoutOverrun(m_fx->shownTexts()), messages);
    if (storedLabelWidth == kStays) {
        QCOMPARE(w.form.currentPage(), int(TSablonForm::GeometryPage));
        return;
    }
    QCOMPARE(w.form.currentPage(), int(TSablonForm::FieldsPage));
    QCOMPARE(w.form.workingGeometry().labelWidth, storedLabelWidth);

    // Back to page 1 and a value that no longer fits: leaving again checks again.
    w.click("GeriBtn");
    QCOMPARE(w.form.currentPage(), int(TSablonForm::GeometryPage));
    w.type("EtiketEniEdit", QStringLiteral("500"));
    m_fx->shown.clear();
    w.next();
    QCOMPARE(withoutOverrun(m_fx->shownTexts()), QStringList{kDoesNotFit});
    QCOMPARE(w.form.currentPage(), int(TSablonForm::GeometryPage));
    // The refused leave keeps the geometry stored when the page was last left.
    QCOMPARE(w.form.workingGeometry().labelWidth, storedLabelWidth);
}

void TestSablonForm::fieldLists()
{
    Wizard w(*m_dm);
    auto *source = w.get<QListWidget>("KaynakList");
    auto *chosen = w.get<QListWidget>("SecilenList");
    // EkleBtn moves the selected entries to the chosen list, and CikarBtn moves them back.
    auto *upper = w.get<QToolButton>("EkleBtn");
    auto *lower = w.get<QToolButton>("CikarBtn");
    auto entries = [](QListWidget *list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->toolTip();
        return texts;
    };

    QCOMPARE(entries(source), offeredCardFields());
    // The lists speak the card window's language; the column name is in the tooltip.
    const struct {
        const char *column;
        const char *caption;
    } captions[] = {{"IS_ADRES_1", "İş Adresi 1"}, {"CEP_TEL_1", "Cep Tel 1"}, {"ADI_SOYADI", "Adı Soyadı"},
                    {"UNVANI", "Ünvanı"},          {"EV_IL", "Ev İl"},         {"TCKIMLIK", "T.C. Kimlik No"}};
    for (const auto &c : captions)
        QCOMPARE(Wizard::entryOf(source, QString::fromLatin1(c.column))->text(), QString::fromUtf8(c.caption));
    for (int i = 0; i < source->count(); ++i)
        QVERIFY2(source->item(i)->text() != source->item(i)->toolTip(), qPrintable(source->item(i)->toolTip()));
    QVERIFY(entries(chosen).isEmpty());
    // At the start both buttons are enabled even with nothing chosen; below, each one is disabled
    // only after a move empties the list it takes from.
    QVERIFY(upper->isEnabled());
    QVERIFY(lower->isEnabled());

    w.next();
    QCOMPARE(w.form.currentPage(), int(TSablonForm::FieldsPage));
    // Nothing selected: nothing moves; nothing chosen: the page is not left.
    w.click("EkleBtn");
    QCOMPARE(chosen->count(), 0);
    w.next();
    QCOMPARE(m_fx->shownTexts(), QStringList{kNoField});
    QCOMPARE(w.form.currentPage(), int(TSablonForm::FieldsPage));

    // Chosen in the order picked, not the table's.
    QVERIFY(w.choose({QStringLiteral("MAIL"), QStringLiteral("ADI_SOYADI")}));
    QCOMPARE(entries(chosen), (QStringList{QStringLiteral("MAIL"), QStringLiteral("ADI_SOYADI")}));

    // Moves every remaining entry, so the chosen list is MAIL, ADI_SOYADI and then the rest in
    // source order.
    QVERIFY(w.choose(entries(source)));
    QCOMPARE(source->count(), 0);
    QVERIFY(!upper->isEnabled());
    QVERIFY(lower->isEnabled());

    chosen->item(0)->setSelected(true);
    w.click("CikarBtn");
    // The first chosen entry was MAIL, so it is the one returned.
    QCOMPARE(entries(source), QStringList{QStringLiteral("MAIL")});
    QVERIFY(upper->isEnabled());

    while (chosen->count() > 0) {
        chosen->item(0)->setSelected(true);
        w.click("CikarBtn");
    }
    QVERIFY(!lower->isEnabled());
    QVERIFY(upper->isEnabled());
    QCOMPARE(source->count(), offeredCardFields().size());
    // Returned entries are appended to the source list: MAIL came back first and ADI_SOYADI
    // second, so ADI_SOYADI now stands at index 1, not 0.
    QCOMPARE(source->item(1)->toolTip(), QStringLiteral("ADI_SOYADI"));

    // A double-click moves an entry across and back.
    QListWidgetItem *mail = Wizard::entryOf(source, QStringLiteral("MAIL"));
    // Emitting the signal stands in for the double-click itself.
    emit source->itemDoubleClicked(mail);
    QCOMPARE(entries(chosen), QStringList{QStringLiteral("MAIL")});
    emit chosen->itemDoubleClicked(chosen->item(0));
    QVERIFY(entries(chosen).isEmpty());
    // What the design and the stored template get is the column name.
    QVERIFY(w.choose({QStringLiteral("IS_ADRES_1")}));
    w.next();
    QCOMPARE(w.item(0)->text(), QStringLiteral("IS_ADRES_1"));
}

void TestSablonForm::fieldListReadsNoCard()
{
    // The column names come from the statement's description: no card row is read for them, however many
    // there are, and the data module's card dataset is left as it was.
    db::Statement insert(&m_dm->VMTS, QStringLiteral("INSERT INTO KART (KART_ID, ADI) VALUES (:ID, :ADI)"));
    // Forty cards, ids 9000 to 9039, give the KART table rows that any card read would touch.
    for (int i = 0; i < 40; ++i) {
        insert.setParam(QStringLiteral("ID"), 9000 + i);
        insert.setParam(QStringLiteral("ADI"), QStringLiteral("Kart %1").arg(i));
        QVERIFY(insert.execute().ok());
    }
    // commitRetaining makes the cards visible to other connections and keeps VMTS usable.
    QVERIFY(m_dm->VMTS.commitRetaining().ok());
    // The attachment id of the data module's connection, so the monitoring query counts only that
    // connection's reads.
    db::Statement self(&m_dm->VMTS, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    const auto attachment = self.scalar();
    QVERIFY(attachment.ok());
    // Sums the sequential and index reads of KART records by that attachment; COALESCE yields 0
    // when there are no statistics rows.
    const QString cardReads =
        QStringLiteral("SELECT COALESCE(SUM(r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS), 0) "
                       "FROM MON$TABLE_STATS t JOIN MON$ATTACHMENTS a ON a.MON$STAT_ID = t.MON$STAT_ID "
                       "JOIN MON$RECORD_STATS r ON r.MON$STAT_ID = t.MON$RECORD_STAT_ID "
                       "WHERE t.MON$TABLE_NAME = 'KART' AND a.MON$ATTACHMENT_ID = %1")
            .arg(attachment->toLongLong());
    const QStringList before = m_reader->rows(cardReads);
    QCOMPARE(before.size(), 1);
    // An error row would start with '<'.
    QVERIFY2(!before.first().startsWith(QLatin1Char('<')), qPrintable(before.first()));
    QVERIFY(!m_dm->KartTB.isOpen());
    const QString cardSql = m_dm->KartTB.selectSql();

    {
        // The wizard is destroyed at the end of the block, before the counts are compared.
        Wizard w(*m_dm);
        QCOMPARE(w.get<QListWidget>("KaynakList")->count(), offeredCardFields().size());
    }
    // An unchanged count shows that building the field list read no KART record.
    QCOMPARE(m_reader->rows(cardReads), before);
    QVERIFY(!m_dm->KartTB.isOpen());
    QCOMPARE(m_dm->KartTB.selectSql(), cardSql);

    // Removes the inserted cards so later tests see the card set as it was.
    db::Statement wipe(&m_dm->VMTS, QStringLiteral("DELETE FROM KART WHERE KART_ID >= 9000"));
    QVERIFY(wipe.execute().ok());
    QVERIFY(m_dm->VMTS.commitRetaining().ok());
}

void TestSablonForm::itemPlacement_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("columns");

    // Seven lines of 8 points fit under one another on a 38 mm label; the eighth would hang below
    // its edge, so from eight on the fields stand in columns side by side.
    QTest::newRow("seven fields at 96 dpi: one column") << 96.0 << QSize(238, 144) << 7 << 1;
    // At 96 dpi the 63 × 38 mm label gives a 238 × 144 surface (63 × 3.78 = 238.14, 38 × 3.78 =
    // 143.64).
    QTest::newRow("eight fields at 96 dpi: two columns") << 96.0 << QSize(238, 144) << 8 << 2;
    QTest::newRow("ten fields at 96 dpi: two columns") << 96.0 << QSize(238, 144) << 10 << 2;
    QTest::newRow("fifteen fields at 96 dpi: three columns") << 96.0 << QSize(238, 144) << 15 << 3;
    // At 120 dpi the same label takes 298 × 180 pixels.
    QTest::newRow("ten fields at 120 dpi: two columns") << 120.0 << QSize(298, 180) << 10 << 2;
}

void TestSablonForm::itemPlacement()
{
    QFETCH(double, dpi);
    QFETCH(QSize, surface);
    QFETCH(int, count);
    QFETCH(int, columns);
    QVERIFY(labels::ScreenDensity::setLogicalDpi(dpi).ok());

    Wizard w(*m_dm);
    const QStringList fields = offeredCardFields().mid(0, count);
    QVERIFY(w.toDesign(fields));
    QCOMPARE(w.get<QWidget>("EtiketYuzeyi")->size(), surface);
    QCOMPARE(w.form.items().size(), count);
    // Ten pixels of margin at both sides and between columns: two columns at 96 dpi are (238 - 30)
    // / 2 = 104 wide, three are (238 - 40) / 3 = 66.
    const int width = (surface.width() - 10 * (columns + 1)) / columns;
    // A column holds as many lines as stand inside the label's height.
    const int perColumn = (surface.height() - 10 - w.item(0)->height()) / 18 + 1;
    // Seven fields fit one column and eight need two, so perColumn is 7 at 96 dpi; 15 fields then
    // need (15 + 6) / 7 = 3 columns.
    QCOMPARE((count + perColumn - 1) / perColumn, columns);
    for (int k = 0; k < count; ++k) {
        const DesignItem *item = w.item(k);
        // Down the column 18 pixels apart, then on to the next column.
        QCOMPARE(item->pos(), QPoint(10 + (k / perColumn) * (width + 10), 10 + (k % perColumn) * 18));
        // A single column spans the surface less 10 pixels on each side, 218 at 96 dpi.
        QCOMPARE(item->width(), columns == 1 ? surface.width() - 20 : width);
        QVERIFY2(QRect(QPoint(0, 0), surface).contains(item->geometry()), qPrintable(item->text()));
        for (int j = 0; j < k; ++j)
            QVERIFY2(!item->geometry().intersects(w.item(j)->geometry()), qPrintable(item->text()));
        QCOMPARE(item->text(), fields.at(k));
        QCOMPARE(item->kind(), DesignItem::Kind::CardField);
        // Unselected items are grey; a selected one turns red, as later tests check.
        QCOMPARE(item->background(), QColor(192, 192, 192));
        QCOMPARE(item->fontSize(), 8);
    }
    QVERIFY(w.get<QPushButton>("GeriBtn")->isEnabled());
    // On the design page Son takes the place of İleri.
    QVERIFY(!w.get<QPushButton>("IleriBtn")->isVisible());
    QVERIFY(w.get<QPushButton>("SonBtn")->isVisible());
}

void TestSablonForm::backFromTheDesignKeepsTheItems()
{
    Wizard w(*m_dm);
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI"), QStringLiteral("UNVANI")}));
    w.item(0)->move(40, 50);
    w.item(0)->setFontSize(12);
    // The answer the text box gets when OzelMetinEkleBtn asks for the custom text.
    m_typed = {QStringLiteral("Sayın")};
    w.click("OzelMetinEkleBtn");
    QCOMPARE(w.form.items().size(), 3);
    DesignItem *custom = w.item(2);
    custom->move(5, 100);

    // Back to the fields: one goes, another comes; back to the sheet: a wider label.
    w.click("GeriBtn");
    QCOMPARE(w.form.currentPage(), int(TSablonForm::FieldsPage));
    Wizard::entryOf(w.get<QListWidget>("SecilenList"), QStringLiteral("UNVANI"))->setSelected(true);
    w.click("CikarBtn");
    QVERIFY(w.choose({QStringLiteral("IS_IL")}));
    w.click("GeriBtn");
    QCOMPARE(w.form.currentPage(), int(TSablonForm::GeometryPage));
    w.type("EtiketEniEdit", QStringLiteral("64"));
    w.type("SagBoslukEdit", QStringLiteral("4"));
    // Two presses go from page 1 through page 2 to the design.
    w.next();
    w.next();
    QCOMPARE(w.form.currentPage(), int(TSablonForm::DesignPage));
    // No fit message: 7 + 3 × 64 + 2 × 3 + 4 = 209 fits in 210.
    QCOMPARE(m_fx->shownTexts(), QStringList{});

    QCOMPARE(w.get<QWidget>("EtiketYuzeyi")->width(),
             labels::Units::millimetresToPixels(64, w.form.pixelsPerMillimetre()));
    QStringList texts;
    for (const DesignItem *item : w.form.items())
        texts << item->text();
    // The kept field keeps its place and font, the removed one is gone, the new field follows, and
    // the custom text stays last as the same object.
    QCOMPARE(texts, (QStringList{QStringLiteral("ADI_SOYADI"), QStringLiteral("IS_IL"), QStringLiteral("Sayın")}));
    QCOMPARE(w.item(0)->pos(), QPoint(40, 50));
    QCOMPARE(w.item(0)->fontSize(), 12);
    QCOMPARE(w.item(1)->pos(), QPoint(10, 28)); // the second place of a new design
    QCOMPARE(w.item(2), custom);
    QCOMPARE(custom->pos(), QPoint(5, 100));
}

void TestSablonForm::selectingTypingAndDragging()
{
    Wizard w(*m_dm);
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI"), QStringLiteral("UNVANI"), QStringLiteral("IS_ADRES_1")}));
    const double ppm = w.form.pixelsPerMillimetre();
    DesignItem *first = w.item(0);
    DesignItem *second = w.item(1);

    // Before any selection the fields act on the first card field, without highlighting it.
    w.type("SoldanEdit", QStringLiteral("20"));
    // 20 mm × 3.78 = 75.6, which rounds to 76 pixels.
    QCOMPARE(first->x(), 76);
    QCOMPARE(first->background(), QColor(192, 192, 192));

    press(second);
    QCOMPARE(w.form.selectedItem(), second);
    QCOMPARE(second->background(), QColor(255, 0, 0));
    QCOMPARE(first->background(), QColor(192, 192, 192));
    QCOMPARE(w.get<QLabel>("SecilenLabel")->text(), QStringLiteral("Seçilen --> UNVANI"));
    // The fields show the pixels converted back, 10 / ppm mm, without rounding.
    QCOMPARE(*numberIn(w.get<QLineEdit>("SoldanEdit")), 10 / ppm);
    QCOMPARE(*numberIn(w.get<QLineEdit>("UsttenEdit")), 28 / ppm);
    QCOMPARE(*numberIn(w.get<QLineEdit>("EnEdit")), 218 / ppm);
    // The rulers mark centimetres, hence the further division by 10.
    QCOMPARE(w.get<CentimetreRuler>("UstCetvel")->marker(), 10 / ppm / 10);
    QCOMPARE(w.get<CentimetreRuler>("SolCetvel")->marker(), 28 / ppm / 10);
    // Showing the values moved nothing.
    QCOMPARE(second->geometry(), QRect(10, 28, 218, second->height()));

    w.type("SoldanEdit", QStringLiteral("20"));
    w.type("UsttenEdit", QStringLiteral("5"));
    w.type("BoyEdit", QStringLiteral("10"));
    w.type("EnEdit", QStringLiteral("30,5"));
    // 20 mm gives 76 pixels, 5 mm gives 18.9 → 19, 10 mm gives 37.8 → 38 and 30,5 mm gives 115.29
    // → 115.
    QCOMPARE(second->geometry(), QRect(76, 19, 115, 38));
    // An empty field leaves the item where it was rather than moving it to 0.
    w.type("SoldanEdit", QString());
    QCOMPARE(second->x(), 76);
    w.get<QSpinBox>("FontEdit")->setValue(12);
    w.get<QCheckBox>("KalinCheck")->setChecked(true);
    QCOMPARE(second->fontSize(), 12);
    QVERIFY(second->isBold());
    QVERIFY(!second->isItalic());
    QCOMPARE(second->width(), 115);
    QCOMPARE(first->fontSize(), 8);

    // Selecting another item shows its font; coming back shows this one's again.
    press(first);
    QVERIFY(!w.get<QCheckBox>("KalinCheck")->isChecked());
    QCOMPARE(w.get<QSpinBox>("FontEdit")->value(), 8);
    QVERIFY(second->isBold());
    // This press goes through the window system and sets the point, (5, 6), from which the drag is
    // measured.
    QTest::mousePress(second, Qt::LeftButton, {}, QPoint(5, 6));
    QVERIFY(w.get<QCheckBox>("KalinCheck")->isChecked());
    QCOMPARE(second->fontSize(), 12);

    // Dragging, through the window system as a user's mouse: the first move after the press is
    // skipped, every further one moves by the pointer's distance from where the button went down.
    QTest::mouseMove(second, QPoint(9, 9));
    QCOMPARE(second->pos(), QPoint(76, 19));
    // (15, 26) lies (10, 20) from the press point, so the item goes from (76, 19) to (86, 39).
    QTest::mouseMove(second, QPoint(15, 26));
    QCOMPARE(second->pos(), QPoint(86, 39));
    // The fields show where the item was before this move.
    QCOMPARE(*numberIn(w.get<QLineEdit>("SoldanEdit")), 76 / ppm);
    // Mouse positions are in the item's own coordinates and the item has already moved, so the
    // step is 4 - 5 = -1 in x and 6 - 6 = 0 in y.
    QTest::mouseMove(second, QPoint(4, 6));
    QCOMPARE(second->pos(), QPoint(85, 39));
    QCOMPARE(*numberIn(w.get<QLineEdit>("SoldanEdit")), 86 / ppm);
    QCOMPARE(w.get<CentimetreRuler>("UstCetvel")->marker(), 86 / ppm / 10);
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(4, 6));
    // After the release, a move no longer drags.
    QTest::mouseMove(second, QPoint(40, 40));
    QCOMPARE(second->pos(), QPoint(85, 39));
    QCOMPARE(second->size(), QSize(115, 38));
}

namespace {

// Each item's kind, text, place, size and font, as the template would store them.
QStringList designOf(const TSablonForm &form)
{
    QStringList out;
    for (const DesignItem *item : form.items()) {
        // toTemplateItem gives the item as it would be stored, so two equal lists mean two equal
        // stored designs.
        const labels::TemplateItem t = item->toTemplateItem();
        out << QStringLiteral("%1 %2 %3,%4 %5x%6 %7%8%9")
                   .arg(t.durum())
                   .arg(t.text)
                   .arg(t.left, 0, 'f', 3)
                   .arg(t.top, 0, 'f', 3)
                   .arg(t.width, 0, 'f', 3)
                   .arg(t.height, 0, 'f', 3)
                   .arg(t.fontSize)
                   .arg(t.bold ? QStringLiteral("B") : QString())
                   .arg(t.italic ? QStringLiteral("I") : QString());
    }
    return out;
}

void key(Wizard &w, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys go to the design area, whose shortcuts act on the selection.
    QTest::keyClick(w.get<QWidget>("TasarimAlani"), k, modifiers);
}

// A drag of the item by the given pixels: press, the skipped first move, the real move, release.
void drag(DesignItem *item, QPoint by)
{
    // The move to (6, 6) is the skipped first one; the second shifts the item by exactly `by`.
    QTest::mousePress(item, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(item, QPoint(6, 6));
    QTest::mouseMove(item, QPoint(5, 5) + by);
    QTest::mouseRelease(item, Qt::LeftButton, {}, QPoint(5, 5) + by);
}

} // namespace

void TestSablonForm::undoAndRedo_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("move by dragging") << QStringLiteral("drag");
    QTest::newRow("resize by typing") << QStringLiteral("resize");
    QTest::newRow("delete key") << QStringLiteral("delete");
    QTest::newRow("copy and paste") << QStringLiteral("paste");
    QTest::newRow("arrow keys") << QStringLiteral("arrows");
    QTest::newRow("align") << QStringLiteral("align");
    QTest::newRow("font size typed") << QStringLiteral("font");
    QTest::newRow("bold") << QStringLiteral("bold");
    QTest::newRow("custom text added") << QStringLiteral("addText");
    QTest::newRow("custom text deleted from its menu") << QStringLiteral("deleteText");
}

void TestSablonForm::undoAndRedo()
{
    QFETCH(QString, action);
    Wizard w(*m_dm);
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI"), QStringLiteral("UNVANI")}));
    m_typed = {QStringLiteral("Sayın")};
    w.click("OzelMetinEkleBtn");
    DesignItem *second = w.item(1);
    // The second item, UNVANI, is selected for the actions below.
    press(second);
    QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(3, 3));
    // The setup steps are cleared so that one undo has to bring back exactly the start.
    w.form.undoStack()->clear();
    const QStringList start = designOf(w.form);

    if (action == QStringLiteral("drag")) {
        drag(second, QPoint(12, 20));
    } else if (action == QStringLiteral("resize")) {
        // Typing a length letter by letter is one step.
        w.type("EnEdit", QStringLiteral("3"));
        w.type("EnEdit", QStringLiteral("30"));
        w.type("EnEdit", QStringLiteral("30,5"));
    } else if (action == QStringLiteral("delete")) {
        key(w, Qt::Key_Delete);
        QCOMPARE(w.form.items().size(), 2);
    } else if (action == QStringLiteral("paste")) {
        key(w, Qt::Key_C, Qt::ControlModifier);
        key(w, Qt::Key_V, Qt::ControlModifier);
        // The pasted copy of the selected UNVANI comes last.
        QCOMPARE(w.form.items().size(), 4);
        QCOMPARE(w.item(3)->text(), QStringLiteral("UNVANI"));
    } else if (action == QStringLiteral("arrows")) {
        key(w, Qt::Key_Right);
        key(w, Qt::Key_Down, Qt::ShiftModifier);
    } else if (action == QStringLiteral("align")) {
        w.click("SagaHizalaBtn");
    } else if (action == QStringLiteral("font")) {
        // Two font sizes set in a row also count as one step, as the canUndo check shows.
        w.get<QSpinBox>("FontEdit")->setValue(1);
        w.get<QSpinBox>("FontEdit")->setValue(11);
    } else if (action == QStringLiteral("bold")) {
        w.get<QCheckBox>("KalinCheck")->setChecked(true);
    } else if (action == QStringLiteral("addText")) {
        m_typed = {QStringLiteral("Özel")};
        w.click("OzelMetinEkleBtn");
        QCOMPARE(w.form.items().size(), 4);
    } else if (action == QStringLiteral("deleteText")) {
        // The right button selects the custom text before its menu's delete is triggered.
        press(w.item(2), QPoint(2, 2), Qt::RightButton);
        w.item(2)->contextMenu()->findChild<QAction *>(QStringLiteral("OzelMetniSil"))->trigger();
        QCOMPARE(w.form.items().size(), 2);
    }
    // Lets queued work and deferred deletions run before the design is read.
    QCoreApplication::processEvents();
    const QStringList changed = designOf(w.form);
    QVERIFY(changed != start);

    // Ctrl+Z puts everything back, Ctrl+Y does it again, each as one step.
    key(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(designOf(w.form), start);
    // Nothing left to undo shows the action was a single step.
    QVERIFY(!w.form.undoStack()->canUndo());
    key(w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(designOf(w.form), changed);
    QVERIFY(!w.form.undoStack()->canRedo());
    // The buttons do the same.
    w.click("GeriAlBtn");
    QCOMPARE(designOf(w.form), start);
    w.click("YineleBtn");
    QCOMPARE(designOf(w.form), changed);

    // An item brought back by undo is a working item: it is stored and can be selected and moved.
    key(w, Qt::Key_Z, Qt::ControlModifier);
    // The last undo brought back any item the action deleted or replaced; each must respond to the
    // mouse again.
    for (DesignItem *item : w.form.items()) {
        QVERIFY(item->isVisible());
        press(item);
        QTest::mouseRelease(item, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(w.form.selectedItem(), item);
    }
    // The stored list has exactly as many items as at the start.
    QCOMPARE(w.form.templateItems().size(), start.size());
}

void TestSablonForm::itemsStayInsideTheLabel_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("dragged past the right edge") << QStringLiteral("dragRight");
    QTest::newRow("dragged past the top edge") << QStringLiteral("dragUp");
    QTest::newRow("arrow keys at the left edge") << QStringLiteral("arrowLeft");
    QTest::newRow("pasted beside the bottom edge") << QStringLiteral("pasteBottom");
}

void TestSablonForm::itemsStayInsideTheLabel()
{
    QFETCH(QString, action);
    Wizard w(*m_dm);
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI")}));
    m_typed = {QStringLiteral("Sayın")};
    w.click("OzelMetinEkleBtn");
    // The custom text is selected, so the keys and drags below act on it.
    DesignItem *text = w.item(1);
    press(text);
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(3, 3));
    const QRect label(QPoint(0, 0), w.get<QWidget>("EtiketYuzeyi")->size());

    if (action == QStringLiteral("dragRight")) {
        drag(text, QPoint(400, 0));
        // 400 pixels lies beyond the 238-pixel surface; the item stops with its right edge on the
        // label's.
        QCOMPARE(text->geometry().right(), label.right());
    } else if (action == QStringLiteral("dragUp")) {
        drag(text, QPoint(0, -300));
        QCOMPARE(text->y(), 0);
    } else if (action == QStringLiteral("arrowLeft")) {
        for (int i = 0; i < 20; ++i)
            key(w, Qt::Key_Left, Qt::ShiftModifier);
        // However far the steps would take it, x stops at 0.
        QCOMPARE(text->x(), 0);
    } else if (action == QStringLiteral("pasteBottom")) {
        // 33 mm × 3.78 = 124.74, about 125 pixels down on a 144-pixel label, so the pasted copies
        // have little room below.
        w.type("UsttenEdit", QStringLiteral("33"));
        key(w, Qt::Key_C, Qt::ControlModifier);
        key(w, Qt::Key_V, Qt::ControlModifier);
        key(w, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.form.items().size(), 4);
        // A paste never covers another item while the label has room.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < i; ++j)
                QVERIFY(!w.item(i)->geometry().intersects(w.item(j)->geometry()));
    }
    // Every shown item must lie inside the surface; the stored lengths below are in label pixels
    // too and are checked against it with 1e-9 of floating-point leeway.
    for (const DesignItem *item : w.form.items())
        QVERIFY2(label.contains(item->geometry()), qPrintable(item->text()));
    // What is shown is what is stored.
    for (const labels::TemplateItem &stored : w.form.templateItems())
        QVERIFY(stored.left >= 0 && stored.top >= 0 && stored.left + stored.width <= label.width() + 1e-9
                && stored.top + stored.height <= label.height() + 1e-9);
}

void TestSablonForm::alignment_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("both");
    // Expected corners of the two items: x or y of -1 stays as it was; "W"/"H" rows are computed.
    QTest::addColumn<QString>("expect");
    QTest::newRow("one item to the left edge") << QStringLiteral("SolaHizalaBtn") << false << QStringLiteral("left0");
    QTest::newRow("one item to the right edge") << QStringLiteral("SagaHizalaBtn") << false << QStringLiteral("rightW");
    QTest::newRow("one item to the top edge") << QStringLiteral("UsteHizalaBtn") << false << QStringLiteral("top0");
    QTest::newRow("one item to the bottom edge")
        << QStringLiteral("AltaHizalaBtn") << false << QStringLiteral("bottomH");
    QTest::newRow("two items to the leftmost") << QStringLiteral("SolaHizalaBtn") << true << QStringLiteral("leftMin");
    QTest::newRow("two items to the lowest") << QStringLiteral("AltaHizalaBtn") << true << QStringLiteral("bottomMax");
    QTest::newRow("two items centred across") << QStringLiteral("YatayOrtalaBtn") << true << QStringLiteral("centreX");
    QTest::newRow("two items centred down") << QStringLiteral("DikeyOrtalaBtn") << true << QStringLiteral("centreY");
}

void TestSablonForm::alignment()
{
    QFETCH(QString, button);
    QFETCH(bool, both);
    QFETCH(QString, expect);
    Wizard w(*m_dm);
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI"), QStringLiteral("UNVANI")}));
    DesignItem *a = w.item(0);
    DesignItem *b = w.item(1);
    press(a);
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(3, 3));
    // a stands 5 mm from the left and is 20 mm wide; b stands at 12 mm, is 30 mm wide and 20 mm
    // down, so no edges are shared before aligning.
    w.type("SoldanEdit", QStringLiteral("5"));
    w.type("EnEdit", QStringLiteral("20"));
    press(b);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(3, 3));
    w.type("SoldanEdit", QStringLiteral("12"));
    w.type("EnEdit", QStringLiteral("30"));
    w.type("UsttenEdit", QStringLiteral("20"));
    if (both)
        QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    QCOMPARE(w.form.selectedItems().size(), both ? 2 : 1);
    // Taken before the button so that each case can compare with where the items were.
    const QRectF ra = a->designRect();
    const QRectF rb = b->designRect();
    w.click(button.toLatin1().constData());
    const QSizeF label = w.get<QWidget>("EtiketYuzeyi")->size();
    const QRectF na = a->designRect();
    const QRectF nb = b->designRect();
    if (expect == QStringLiteral("left0")) {
        QCOMPARE(nb.left(), 0.0);
        QCOMPARE(nb.top(), rb.top());
    } else if (expect == QStringLiteral("rightW")) {
        // With one item selected only b moves; the check at the end shows a unchanged.
        QCOMPARE(nb.right(), label.width());
    } else if (expect == QStringLiteral("top0")) {
        QCOMPARE(nb.top(), 0.0);
        QCOMPARE(nb.left(), rb.left());
    } else if (expect == QStringLiteral("bottomH")) {
        QCOMPARE(nb.bottom(), label.height());
    } else if (expect == QStringLiteral("leftMin")) {
        // Both go to the smaller left edge, which is a's own, so a stays and b moves.
        QCOMPARE(na.left(), ra.left());
        QCOMPARE(nb.left(), ra.left());
        QCOMPARE(nb.top(), rb.top());
    } else if (expect == QStringLiteral("bottomMax")) {
        // Both go to the lower bottom edge, b's, since b stands 20 mm down.
        QCOMPARE(nb.bottom(), rb.bottom());
        QCOMPARE(na.bottom(), rb.bottom());
    } else if (expect == QStringLiteral("centreX")) {
        // Centring is on the label, not between the two items.
        QCOMPARE(na.center().x(), label.width() / 2);
        QCOMPARE(nb.center().x(), label.width() / 2);
    } else if (expect == QStringLiteral("centreY")) {
        QCOMPARE(na.center().y(), label.height() / 2);
        QCOMPARE(nb.center().y(), label.height() / 2);
    }
    if (!both)
        QCOMPARE(na, ra);
}

void TestSablonForm::selectingSeveral()
{
    Wizard w(*m_dm);
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI"), QStringLiteral("UNVANI"), QStringLiteral("IS_IL")}));
    DesignItem *a = w.item(0);
    DesignItem *b = w.item(1);
    DesignItem *c = w.item(2);

    // Ctrl+click adds and takes away.
    press(a);
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(3, 3));
    // Ctrl+click toggles: c joins the selection and turns red while b stays grey.
    QTest::mouseClick(c, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    QCOMPARE(w.form.selectedItems(), (QList<DesignItem *>{a, c}));
    QCOMPARE(b->background(), QColor(192, 192, 192));
    QCOMPARE(c->background(), QColor(255, 0, 0));
    QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    QCOMPARE(w.form.selectedItems(), QList<DesignItem *>{c});
    QCOMPARE(a->background(), QColor(192, 192, 192));

    // A rubber band over the free label picks the items it touches.
    QWidget *surface = w.get<QWidget>("EtiketYuzeyi");
    // Starts right of the items, which end 10 pixels before the surface edge, at b's height, and
    // ends over c, so the band touches b and c but not a.
    const QPoint from(surface->width() - 3, b->y() + 2);
    const QPoint to(200, c->y() + 2);
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    QTest::mouseMove(surface, to);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, to);
    // The band replaces the earlier selection.
    QCOMPARE(w.form.selectedItems(), (QList<DesignItem *>{b, c}));

    // Dragging one of them moves both; one undo puts both back.
    const QPoint bAt = b->pos();
    const QPoint cAt = c->pos();
    drag(b, QPoint(4, 6));
    QCOMPARE(b->pos(), bAt + QPoint(4, 6));
    QCOMPARE(c->pos(), cAt + QPoint(4, 6));
    // a was not selected and keeps the first place.
    QCOMPARE(a->pos(), QPoint(10, 10));
    key(w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(b->pos(), bAt);
    QCOMPARE(c->pos(), cAt);

    // Arrow keys move by a tenth of a millimetre, kept exactly in the stored place.
    const double ppm = w.form.pixelsPerMillimetre();
    // Left edge in label pixels, unrounded.
    const double left = b->designRect().left();
    key(w, Qt::Key_Right);
    key(w, Qt::Key_Right);
    // Two presses move by 0.2 mm, 0.2 × 3.78 = 0.756 pixels at 96 dpi, stored exactly rather than
    // rounded to whole pixels.
    QCOMPARE(w.form.templateItems().at(1).left, left + 0.2 * ppm);
    QCOMPARE(w.form.templateItems().at(2).left, left + 0.2 * ppm);

    // A click on the free label clears the selection; Delete then removes nothing.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(surface->width() - 2, surface->height() - 2));
    QVERIFY(w.form.selectedItems().isEmpty());
    key(w, Qt::Key_Delete);
    QCOMPARE(w.form.items().size(), 3);
}

void TestSablonForm::zoomAndGrid()
{
    Wizard w(*m_dm);
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI")}));
    DesignItem *item = w.item(0);
    const QSize surface = w.get<QWidget>("EtiketYuzeyi")->size();
    const QList<labels::TemplateItem> before = w.form.templateItems();

    // Ctrl+wheel zooms the label and its items; what is stored does not change.
    QWidget *viewport = w.get<QWidget>("EtiketAlani")->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
    // QAbstractScrollArea names its viewport qt_scrollarea_viewport; the wheel event below goes to
    // that widget.
    QVERIFY(viewport);
    // An angle delta of 120 is one wheel notch; with Ctrl held it zooms by a factor of 1.25.
    QWheelEvent wheel(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    QCOMPARE(w.form.zoom(), 1.25);
    QCOMPARE(w.get<QWidget>("EtiketYuzeyi")->width(), int(surface.width() * 1.25));
    // One pixel of leeway for the rounding of the scaled width.
    QVERIFY(std::abs(item->width() - before.first().width * 1.25) <= 1);
    QCOMPARE(w.form.templateItems(), before);

    // Dragging while zoomed moves by the pointer's way in label pixels.
    drag(item, QPoint(-5, 25));
    // At zoom 1.25, the pointer's -5 and 25 pixels are -4 and 20 label pixels.
    QCOMPARE(w.form.templateItems().first().left, before.first().left - 4);
    QCOMPARE(w.form.templateItems().first().top, before.first().top + 20);
    key(w, Qt::Key_Z, Qt::ControlModifier);
    // SigdirBtn changes the zoom to fit the area; GercekBoyutBtn goes back to 1.
    w.click("SigdirBtn");
    QVERIFY(w.form.zoom() != 1.25);
    w.click("GercekBoyutBtn");
    QCOMPARE(w.form.zoom(), 1.0);
    QCOMPARE(w.get<QWidget>("EtiketYuzeyi")->size(), surface);
    QCOMPARE(w.form.templateItems(), before);

    // With the grid on, a dragged item lands on a multiple of half a millimetre.
    w.get<QCheckBox>("IzgaraCheck")->setChecked(true);
    drag(item, QPoint(-7, 9));
    // Half a millimetre in label pixels, 1.89 at 96 dpi.
    const double step = 0.5 * w.form.pixelsPerMillimetre();
    const labels::TemplateItem moved = w.form.templateItems().first();
    QVERIFY2(std::abs(moved.left / step - std::round(moved.left / step)) < 1e-9,
             qPrintable(QString::number(moved.left)));
    QVERIFY2(std::abs(moved.top / step - std::round(moved.top / step)) < 1e-9, qPrintable(QString::number(moved.top)));
    // Snapping moves the item at most half a step from where the drag alone would put it.
    QVERIFY(std::abs(moved.left - (before.first().left - 7)) <= step / 2 + 1e-9);
}

void TestSablonForm::stylesAndAddressBlockAreStored()
{
    const QString name = QStringLiteral("Biçimli Şablon");
    // Every pick of the colour button yields the fixed colour 0x123456; the chooser is reset after
    // the block.
    TSablonForm::setColourChooser([](const QColor &, QWidget *) { return QColor(0x12, 0x34, 0x56); });
    {
        Wizard w(*m_dm);
        w.type("SablonAdiEdit", name);
        QVERIFY(w.toDesign({QStringLiteral("UNVANI"), QStringLiteral("ADI_SOYADI"), QStringLiteral("IS_IL")}));
        // New items shrink a text that does not fit.
        QCOMPARE(w.get<QComboBox>("SigdirCombo")->currentData().toInt(), int(labels::TemplateItem::Fit::Shrink));

        press(w.item(0));
        QTest::mouseRelease(w.item(0), Qt::LeftButton, {}, QPoint(3, 3));
        // The first item, UNVANI, gets a font, the colour, right alignment and the ellipsis fit.
        w.get<QFontComboBox>("YaziTipiCombo")->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
        w.click("RenkBtn");
        auto *align = w.get<QComboBox>("HizaCombo");
        align->setCurrentIndex(align->findData(int(labels::TemplateItem::Align::Right)));
        auto *fit = w.get<QComboBox>("SigdirCombo");
        fit->setCurrentIndex(fit->findData(int(labels::TemplateItem::Fit::Ellipsis)));
        QCOMPARE(w.item(0)->font().family(), QStringLiteral("DejaVu Serif"));

        // A style change is undone like any other; the item's fields show it again.
        fit->setCurrentIndex(fit->findData(int(labels::TemplateItem::Fit::Wrap)));
        key(w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.item(0)->style().fit, labels::TemplateItem::Fit::Ellipsis);
        // Selecting another item and coming back shows whether the fields are refreshed from the
        // item.
        press(w.item(1));
        press(w.item(0));
        QCOMPARE(fit->currentData().toInt(), int(labels::TemplateItem::Fit::Ellipsis));

        w.click("AdresBloguEkleBtn");
        QCOMPARE(w.form.items().size(), 4);
        DesignItem *block = w.item(3);
        QCOMPARE(block->kind(), DesignItem::Kind::AddressBlock);
        const QRect label(QPoint(0, 0), w.get<QWidget>("EtiketYuzeyi")->size());
        QVERIFY(label.contains(block->geometry()));
        // One Yes for the save question, which is the only question asked.
        m_fx->answers = {Answer::Yes};
        w.click("SonBtn");
        QVERIFY(w.form.isSaved());
    }
    TSablonForm::setColourChooser({});
    const QStringList rows = m_reader->rows(
        QStringLiteral("SELECT DURUM, ALAN_ADI, FONT_ADI, RENK, YATAY_HIZA, SIGDIR, EN_KUCUK_FONT, ADRES_BLOGU FROM "
                       "ALANLAR WHERE "
                       "SABLON_ADI=%1 ORDER BY ALANLAR_ID")
            .arg(db::Statement::quoted(name)));
    // The colour is stored as its integer value and unset style columns read back empty; the
    // default shrink fit is stored as 2 and ellipsis as 3; the address block row has DURUM 1, the
    // field names joined by ';' and ADRES_BLOGU 1.
    QCOMPARE(rows, (QStringList{QStringLiteral("0|UNVANI|DejaVu Serif|%1|2|3||").arg(0x123456),
                                QStringLiteral("0|ADI_SOYADI||||2||"), QStringLiteral("0|IS_IL||||2||"),
                                QStringLiteral("1|UNVANI;ADI_SOYADI;IS_IL||||2||1")}));

    // Opened again as the start of a new template, every style comes back as it was stored.
    auto stored = TemplateStore::read(&m_dm->VMTS, name);
    QVERIFY2(stored.ok(), qPrintable(stored.error().message));
    TSablonForm copy(m_dm.get());
    // loadTemplate fills the wizard from the stored template; two goForward calls then reach the
    // design page.
    copy.loadTemplate(*stored);
    copy.show();
    copy.goForward();
    copy.goForward();
    QCOMPARE(copy.currentPage(), int(TSablonForm::DesignPage));
    QList<labels::TemplateItem> again = copy.templateItems();
    QCOMPARE(again.size(), stored->items.size());
    for (int i = 0; i < again.size(); ++i) {
        const labels::TemplateItem &was = stored->items.at(i);
        QCOMPARE(again.at(i).kind, was.kind);
        QCOMPARE(again.at(i).text, was.text);
        QCOMPARE(again.at(i).fontFamily, was.fontFamily);
        QCOMPARE(again.at(i).colour, was.colour);
        QCOMPARE(again.at(i).align, was.align);
        QCOMPARE(again.at(i).fit, was.fit);
    }
}

void TestSablonForm::customTexts()
{
    Wizard w(*m_dm);
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI")}));
    DesignItem *field = w.item(0);
    // Card fields get no context menu; custom texts do.
    QVERIFY(!field->contextMenu());

    // Cancel and an empty text add nothing; three blanks are a text.
    m_typed = {std::nullopt, QString(), QStringLiteral("   ")};
    // The queued cancel, empty text and three blanks are used one per click.
    w.click("OzelMetinEkleBtn");
    w.click("OzelMetinEkleBtn");
    QCOMPARE(w.form.items().size(), 1);
    w.click("OzelMetinEkleBtn");
    QCOMPARE(w.form.items().size(), 2);
    QCOMPARE(m_asked.size(), 3);
    QCOMPARE(m_asked.first().title, QStringLiteral("Özel Metninizi Giriniz.."));
    QCOMPARE(m_asked.first().prompt, QStringLiteral("Özel Metin"));
    // The box opens with "Sayın" already filled in.
    QCOMPARE(m_asked.first().text, QStringLiteral("Sayın"));

    // QRect::bottom is top + height - 1, so bottom() + 2 leaves one free pixel between the field
    // and the text.
    DesignItem *blanks = w.item(1);
    QCOMPARE(blanks->kind(), DesignItem::Kind::CustomText);
    QCOMPARE(blanks->text(), QStringLiteral("   "));
    // Not over the field at the first place: on the free room under it.
    QCOMPARE(blanks->pos(), QPoint(10, field->geometry().bottom() + 2));
    QVERIFY(blanks->contextMenu());

    // The right button selects the text before its menu is used.
    press(blanks, QPoint(2, 2), Qt::RightButton);
    QCOMPARE(w.form.selectedItem(), blanks);
    QCOMPARE(blanks->background(), QColor(255, 0, 0));
    QAction *change = blanks->contextMenu()->findChild<QAction *>(QStringLiteral("OzelMetniDegistir"));
    QAction *remove = blanks->contextMenu()->findChild<QAction *>(QStringLiteral("OzelMetniSil"));
    QVERIFY(change && remove);
    QCOMPARE(change->text(), QStringLiteral("Özel Metni Değiştir"));
    QCOMPARE(remove->text(), QStringLiteral("Özel Metni Sil"));

    m_asked.clear();
    // Neither the answer of blanks and a tab nor the cancel changes the text; the third answer
    // does, with its blanks kept.
    m_typed = {QStringLiteral("  \t "), std::nullopt, QStringLiteral(" Sayın Bay ")};
    change->trigger();
    change->trigger();
    QCOMPARE(blanks->text(), QStringLiteral("   "));
    // The change box opens with the current text.
    QCOMPARE(m_asked.first().text, QStringLiteral("   "));
    change->trigger();
    QCOMPARE(blanks->text(), QStringLiteral(" Sayın Bay "));
    QCOMPARE(w.get<QLabel>("SecilenLabel")->text(), QStringLiteral("Seçilen -->  Sayın Bay "));

    // Two texts, the first deleted, a third added: two custom texts remain, in the order added.
    m_typed = {QStringLiteral("İkinci"), QStringLiteral("Üçüncü")};
    w.click("OzelMetinEkleBtn");
    press(blanks, QPoint(2, 2), Qt::RightButton);
    remove->trigger();
    w.click("OzelMetinEkleBtn");
    // Removed items are deleted later, so deferred deletions are flushed before the stored list is
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<labels::TemplateItem> items = w.form.templateItems();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).kind, labels::TemplateItem::Kind::CardField);
    QCOMPARE(items.at(1).text, QStringLiteral("İkinci"));
    QCOMPARE(items.at(2).text, QStringLiteral("Üçüncü"));
    QCOMPARE(items.at(2).kind, labels::TemplateItem::Kind::CustomText);
    // Deleting the selected text leaves nothing selected.
    QVERIFY(!w.form.selectedItem());
    // A card field cannot be removed on this page: the commands leave it alone.
    press(field);
    w.form.deleteCustomText();
    m_typed = {QStringLiteral("yeni")};
    w.form.changeCustomText();
    QCOMPARE(w.form.items().size(), 3);
    QCOMPARE(field->text(), QStringLiteral("ADI_SOYADI"));
}

void TestSablonForm::preview()
{
    Wizard w(*m_dm);
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI"), QStringLiteral("MAIL")}));
    m_typed = {QStringLiteral("Sayın")};
    w.click("OzelMetinEkleBtn");
    press(w.item(1));
    w.type("SoldanEdit", QStringLiteral("20"));

    // Until the label print installs its layout, the layout counts as missing.
    w.click("OnizlemeBtn");
    QCOMPARE(m_fx->shownTexts(), QStringList{QStringLiteral("Rapor Dosyası Bulunamıyor..")});

    std::optional<LabelPreviewRequest> seen;
    // The handler records the request and succeeds, so no message is shown.
    LabelPreview::setHandler([&seen](const LabelPreviewRequest &r, QWidget *) -> Result<void> {
        seen = r;
        return success();
    });
    m_fx->shown.clear();
    w.click("OnizlemeBtn");
    QVERIFY(m_fx->shown.isEmpty());
    QVERIFY(seen);
    QVERIFY(seen->allCards);
    QCOMPARE(seen->startPosition, qint64(1));
    QCOMPARE(seen->labelTemplate.labelWidth, 63);
    QCOMPARE(seen->labelTemplate.name, QStringLiteral("SABLON"));
    const auto &g = seen->geometry;
    QVERIFY(g.hasOutline);
    // The outline is in unrounded pixels, 63 × 3.78 and 38 × 3.78, not the 238 × 144 surface.
    QCOMPARE(g.outlineWidth, 238.14);
    QCOMPARE(g.outlineHeight, 143.64);
    QCOMPARE(g.boxes.size(), 3);
    // A card field becomes a data expression naming its column, while a custom text stays plain
    // text.
    QCOMPARE(g.boxes.at(0).text, QStringLiteral("[EtiketKart.\"ADI_SOYADI\"]"));
    QVERIFY(g.boxes.at(1).isDataExpression);
    QVERIFY(qAbs(g.boxes.at(1).left - 76.0095) < 0.0001);
    QCOMPARE(g.boxes.at(2).text, QStringLiteral("Sayın"));
    QVERIFY(!g.boxes.at(2).isDataExpression);

    // The layout's own refusal reaches the user as its text.
    LabelPreview::setHandler([](const LabelPreviewRequest &, QWidget *) -> Result<void> {
        return Error{QStringLiteral("Önizleme açılamadı."), {}};
    });
    w.click("OnizlemeBtn");
    QCOMPARE(m_fx->shownTexts(), QStringList{QStringLiteral("Önizleme açılamadı.")});
}

void TestSablonForm::previewOfAnUnprintableTemplate()
{
    // Nothing stops a label of no height on page 1, but it cannot be laid out on a sheet.
    Wizard w(*m_dm);
    // Both are zero, so the label still fits on page 1 yet has no height.
    w.type("EtiketBoyuEdit", QStringLiteral("0"));
    w.type("DikeyMesafeEdit", QStringLiteral("0"));
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI")}));
    QCOMPARE(w.get<QWidget>("EtiketYuzeyi")->height(), 0);
    bool called = false;
    LabelPreview::setHandler([&called](const LabelPreviewRequest &, QWidget *) -> Result<void> {
        called = true;
        return success();
    });
    w.click("OnizlemeBtn");
    // The template is refused before the handler is reached, with a message naming it, and the
    // wizard stays open.
    QVERIFY(!called);
    QCOMPARE(m_fx->shownTexts().size(), 1);
    QVERIFY2(m_fx->shownTexts().first().startsWith(QStringLiteral("\"SABLON\" şablonu ile etiket basılamaz:")),
             qPrintable(m_fx->shownTexts().first()));
    QVERIFY(w.form.isVisible());
}

void TestSablonForm::closingQuestions_data()
{
    QTest::addColumn<bool>("fromFinish"); // "Son" on page 3, else "İptal" on page 1
    // The answers are used in order, and questions lists every text shown.
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Son, Hayır, Hayır: stays")
        << true << QList<Answer>{Answer::No, Answer::No} << QStringList{kSaveQuestion, kCancelQuestion} << false;
    // A Yes to the cancel question after Son asks it once more, and that second answer decides
    // whether the wizard closes.
    QTest::newRow("Son, Hayır, Evet: asked again, Evet closes")
        << true << QList<Answer>{Answer::No, Answer::Yes, Answer::Yes}
        << QStringList{kSaveQuestion, kCancelQuestion, kCancelQuestion} << true;
    QTest::newRow("Son, Hayır, Evet: asked again, Hayır stays")
        << true << QList<Answer>{Answer::No, Answer::Yes, Answer::No}
        << QStringList{kSaveQuestion, kCancelQuestion, kCancelQuestion} << false;
    // Closing a box counts as No.
    QTest::newRow("Son, box closed: counts as no") << true << QList<Answer>{Answer::Closed, Answer::Closed}
                                                   << QStringList{kSaveQuestion, kCancelQuestion} << false;
    QTest::newRow("İptal, Hayır") << false << QList<Answer>{Answer::No} << QStringList{kCancelQuestion} << false;
    QTest::newRow("İptal, Evet") << false << QList<Answer>{Answer::Yes} << QStringList{kCancelQuestion} << true;
}

void TestSablonForm::closingQuestions()
{
    QFETCH(bool, fromFinish);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, questions);
    QFETCH(bool, closes);

    // One name per data tag keeps the rows apart in the shared database.
    const QString name = QStringLiteral("Vazgeçilen %1").arg(QTest::currentDataTag());
    Wizard w(*m_dm);
    w.type("SablonAdiEdit", name);
    const int page = fromFinish ? int(TSablonForm::DesignPage) : int(TSablonForm::GeometryPage);
    if (fromFinish)
        QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI")}));
    m_fx->answers = answers;
    w.click(fromFinish ? "SonBtn" : "IptalBtn");
    QCOMPARE(m_fx->shownTexts(), questions);
    QCOMPARE(w.form.isVisible(), !closes);
    QCOMPARE(w.form.currentPage(), page);
    QVERIFY(!w.form.isSaved());
    // Whatever the answers, nothing is stored.
    QCOMPARE(templatesNamed(name), 0);
    // Closing through the cancel question rejects the dialog.
    if (closes)
        QCOMPARE(w.form.result(), int(QDialog::Rejected));
}

void TestSablonForm::storingAndNameChecks_data()
{
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("otherCase");

    QTest::newRow("plain") << "Adres Etiketi"
                           << "Adres Etiketi"
                           << "ADRES ETİKETİ";
    // Quotes stay as typed, while the blanks and the tab around the name are trimmed.
    QTest::newRow("single quote, blanks around") << "  O'Brien'ın '' Listesi \t"
                                                 << "O'Brien'ın '' Listesi"
                                                 << "o'brien'ın '' listesi";
    // Only the case differs, with Turkish letters in both forms.
    QTest::newRow("Turkish letters") << "Şık Çiçek Ğöü"
                                     << "Şık Çiçek Ğöü"
                                     << "şık çiçek ğöü";
}

void TestSablonForm::storingAndNameChecks()
{
    QFETCH(QString, typedName);
    QFETCH(QString, storedName);
    QFETCH(QString, otherCase);

    // Items in the order they were stored, by ALANLAR_ID.
    const QString items =
        QStringLiteral("SELECT SABLON_ADI, DURUM, ALAN_ADI, SOL, UST, EN, BOY, FONT_SIZE, KOYU, ITALIK FROM ALANLAR "
                       "WHERE SABLON_ID = %1 ORDER BY ALANLAR_ID");
    const QString sablon = QStringLiteral(
        "SELECT SABLON_ID, SOL_BOSLUK, SAG_BOSLUK, UST_BOSLUK, ALT_BOSLUK, SAYFA_ENI, SAYFA_BOYU, ETIKET_ENI, "
        "ETIKET_BOYU, YATAY_MESAFE, DIKEY_MESAFE, KOLON_SAYISI FROM SABLON WHERE SABLON_ADI=");

    {
        Wizard w(*m_dm);
        w.type("SablonAdiEdit", typedName);
        // 62,5 and 2.5 are stored as the whole 62 and 2, halves to even, and as 6250 and 250
        // hundredths.
        w.type("EtiketEniEdit", QStringLiteral("62,5"));
        w.type("DikeyMesafeEdit", QStringLiteral("2.5"));
        QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI"), QStringLiteral("IS_ADRES_1")}));
        press(w.item(1));
        // The second item goes 20 mm from the left, 76 pixels, and is set italic.
        w.type("SoldanEdit", QStringLiteral("20"));
        w.get<QCheckBox>("ItalikCheck")->setChecked(true);
        // Two custom texts; the second is removed at once through its menu, so three items are
        // stored.
        m_typed = {QStringLiteral("Sayın"), QStringLiteral("silinecek")};
        w.click("OzelMetinEkleBtn");
        w.click("OzelMetinEkleBtn");
        press(w.item(3), QPoint(1, 1), Qt::RightButton);
        w.item(3)->contextMenu()->findChild<QAction *>(QStringLiteral("OzelMetniSil"))->trigger();

        // A name blanked on the last page is refused only when storing.
        const QString kept = w.get<QLineEdit>("SablonAdiEdit")->text();
        w.type("SablonAdiEdit", QStringLiteral("  "));
        m_fx->answers = {Answer::Yes};
        w.click("SonBtn");
        // The empty name is refused only after the save question has been answered Yes.
        QCOMPARE(m_fx->shownTexts(), (QStringList{kSaveQuestion, kNameEmptyAtFinish}));
        QVERIFY(w.form.isVisible());

        w.type("SablonAdiEdit", kept);
        m_fx->shown.clear();
        m_fx->answers = {Answer::Yes};
        w.click("SonBtn");
        QCOMPARE(m_fx->shownTexts(), (QStringList{kSaveQuestion, kStored}));
        QVERIFY(w.form.isSaved());
        QVERIFY(!w.form.isVisible());
        QCOMPARE(w.form.result(), int(QDialog::Accepted));
        // The template selection window sets its own statements; the wizard leaves these.
        QVERIFY(m_dm->SablonTB.isOpen());
        QCOMPARE(m_dm->SablonTB.selectSql(), QStringLiteral("SELECT * FROM SABLON"));
        QVERIFY(m_dm->AlanTB.isOpen());
        QCOMPARE(m_dm->AlanTB.selectSql(), QStringLiteral("SELECT * FROM ALANLAR"));
    }

    const QStringList stored = m_reader->rows(sablon + db::Statement::quoted(storedName));
    QCOMPARE(stored.size(), 1);
    const QString id = stored.first().section(QLatin1Char('|'), 0, 0);
    // The whole millimetres as they were always stored, and the typed lengths beside them.
    QCOMPARE(stored.first().section(QLatin1Char('|'), 1), QStringLiteral("7|7|15|15|210|297|62|38|3|2|3"));
    QCOMPARE(m_reader->rows(QStringLiteral("SELECT SOL_BOSLUK, SAG_BOSLUK, UST_BOSLUK, ALT_BOSLUK, SAYFA_ENI, "
                                           "SAYFA_BOYU, ETIKET_ENI, ETIKET_BOYU, YATAY_MESAFE, DIKEY_MESAFE FROM "
                                           "SABLON_OLCU WHERE SABLON_ID=")
                            + id),
             QStringList{QStringLiteral("700|700|1500|1500|21000|29700|6250|3800|300|250")});
    // 62.5 mm at 96 dpi: a surface 236 pixels wide, items 216 wide, one line of 8 points high.
    const QStringList rows = m_reader->rows(items.arg(id));
    QCOMPARE(rows.size(), 3);
    // The height of the first row, shared by every one-line item at 8 points.
    const QString h = rows.at(0).section(QLatin1Char('|'), 6, 6);
    // Width 216 is the 236-pixel surface less 10 on each side; IS_ADRES_1 stands at 76, one line
    // down at 10 + 18 = 28, and is italic.
    QCOMPARE(rows.at(0), QStringLiteral("%1|0|ADI_SOYADI|10|10|216|%2|8|0|0").arg(storedName, h));
    QCOMPARE(rows.at(1), QStringLiteral("%1|0|IS_ADRES_1|76|28|216|%2|8|0|1").arg(storedName, h));
    // The custom text was put on the free room under the first field.
    QVERIFY2(rows.at(2).startsWith(QStringLiteral("%1|1|Sayın|10|%2|").arg(storedName).arg(10 + h.toInt() + 1)),
             qPrintable(rows.at(2)));
    // h is positive, and the custom text's top of 10 + h + 1 lies two below the field's QRect
    // bottom, 10 + h - 1.
    QVERIFY(h.toInt() > 0);

    // The same name again passes page 1 and is refused at "Son"; the name in another case is not
    // the same name.
    Wizard again(*m_dm);
    again.type("SablonAdiEdit", typedName);
    QVERIFY(again.toDesign({QStringLiteral("MAIL")}));
    m_fx->shown.clear();
    m_fx->answers = {Answer::Yes};
    // The form is made active and the button focused so that the focus check which follows can
    // pass.
    QApplication::setActiveWindow(&again.form);
    again.get<QPushButton>("SonBtn")->setFocus();
    again.click("SonBtn");
    QCOMPARE(m_fx->shownTexts(), (QStringList{kSaveQuestion, kNameTaken}));
    QVERIFY(again.form.isVisible());
    // After the refusal the name field gets the focus; QTRY waits for it.
    QTRY_VERIFY(again.get<QLineEdit>("SablonAdiEdit")->hasFocus());
    QVERIFY(!again.form.isSaved());
    QCOMPARE(templatesNamed(storedName), 1);

    again.type("SablonAdiEdit", otherCase);
    m_fx->shown.clear();
    m_fx->answers = {Answer::Yes};
    again.click("SonBtn");
    QCOMPARE(m_fx->shownTexts(), (QStringList{kSaveQuestion, kStored}));
    QCOMPARE(templatesNamed(otherCase), 1);
    QCOMPARE(templatesNamed(storedName), 1);
    const QString otherId = m_reader->rows(sablon + db::Statement::quoted(otherCase)).value(0).section('|', 0, 0);
    // The second template holds only its MAIL item.
    QCOMPARE(m_reader->rows(items.arg(otherId)).size(), 1);
}

void TestSablonForm::refusedItemKeepsTheWizardOpen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // 300 characters against the 255 the column takes.
    QTest::newRow("longer than ALAN_ADI")
        << QString(300, QLatin1Char('x'))
        << "\"ALAN_ADI\" alanına en fazla 255 karakter yazılabilir; girilen metin 300 karakter.";
    QTest::newRow("outside the code page") << QStringLiteral("Teşekkürler ✓") << "\"ALAN_ADI\" alanı: ";
}

void TestSablonForm::refusedItemKeepsTheWizardOpen()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const QString name = QStringLiteral("Yarım %1").arg(QTest::currentDataTag());

    Wizard w(*m_dm);
    w.type("SablonAdiEdit", name);
    QVERIFY(w.toDesign({QStringLiteral("ADI_SOYADI")}));
    m_typed = {text};
    w.click("OzelMetinEkleBtn");
    m_fx->answers = {Answer::Yes};
    w.click("SonBtn");
    QCOMPARE(m_fx->shownTexts().size(), 2);
    QCOMPARE(m_fx->shownTexts().at(0), kSaveQuestion);
    QVERIFY2(m_fx->shownTexts().at(1).startsWith(message), qPrintable(m_fx->shownTexts().at(1)));
    QVERIFY(w.form.isVisible());
    QVERIFY(!w.form.isSaved());
    // The item table is back in browse state rather than left inserting.
    QCOMPARE(m_dm->AlanTB.state(), db::Dataset::State::Browse);

    // Each row was committed on its own: the template and its first item stay, and the name is taken.
    const QStringList stored =
        m_reader->rows(QStringLiteral("SELECT SABLON_ID FROM SABLON WHERE SABLON_ADI=") + db::Statement::quoted(name));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(m_reader->rows(QStringLiteral("SELECT ALAN_ADI FROM ALANLAR WHERE SABLON_ID=") + stored.first()),
             QStringList{QStringLiteral("ADI_SOYADI")});
    m_fx->shown.clear();
    m_fx->answers = {Answer::Yes};
    // The template row is already committed, so a second try finds the name taken.
    w.click("SonBtn");
    QCOMPARE(m_fx->shownTexts(), (QStringList{kSaveQuestion, kNameTaken}));

    // Closing now asks, since nothing counts as stored.
    m_fx->shown.clear();
    m_fx->answers = {Answer::Yes};
    // Closing asks the cancel question, and the Yes closes the wizard.
    w.form.close();
    QCOMPARE(m_fx->shownTexts(), QStringList{kCancelQuestion});
    QVERIFY(!w.form.isVisible());
}

QTEST_MAIN(TestSablonForm)
#include "tst_sablonform.moc"
