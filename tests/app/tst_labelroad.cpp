// One label print the way a user makes it, through the real windows against a real database: the
// main window's "Etiket", ticking cards, the wizard storing a template with a card field and a fixed
// text (the same name refused once more, the name in another case accepted), the template picked in
// the selection window, a start position on its map, the preview exported to PDF and read back with
// poppler: every ticked card, and only those, at the positions that follow the chosen one.

#include "AppFixture.h"
#include "LabelFixture.h"

#include "app/data/TDM.h"
#include "app/labels/DesignItem.h"
#include "app/labels/LabelOutput.h"
#include "app/labels/TEtiketForm.h"
#include "app/labels/TSablonForm.h"
#include "app/labels/TSablonSecForm.h"
#include "app/main/TAnaForm.h"
#include "core/labels/ScreenDensity.h"
#include "core/report/PdfExport.h"
#include "core/settings/IniFile.h"
#include "support/PopplerPdf.h"
#include "ui/ReadOnlyGrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>

using namespace lorvan;
using namespace lorvan::app;
using Answer = ui::MessageBox::Answer;

namespace {

const QString kSaveQuestion = QStringLiteral("Yapılan Şablon Kayıt Edilsin mi ?");
const QString kNameTaken = QStringLiteral("Bu şablon adı daha önce kullanılmış. Lütfen Değiştiriniz..");
const QString kStored = QStringLiteral("Kayıt işlemi tamamlandı..");

// The default sheet in millimetres: margins, label pitch (label plus gap) and columns.
constexpr double kSheetLeft = 7;
constexpr double kSheetTop = 15;
constexpr double kPitchX = 66;
constexpr double kPitchY = 41;
constexpr int kColumns = 3;
// Where the report puts a text inside its item's box.
constexpr double kInsetX = 2 / 3.78;
constexpr double kInsetY = 1 / 3.78;

// Opens a modal window with `open` and runs `drive` on it once it is the active modal window;
// closes it afterwards if `drive` left it open. False when no such window came up.
template <typename Form> bool withModal(const std::function<void()> &open, const std::function<void(Form *)> &drive)
{
    bool reached = false;
    int ticks = 0;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *form = qobject_cast<Form *>(QApplication::activeModalWidget());
        if (!form) {
            if (++ticks > 250)
                poll.stop();
            return;
        }
        poll.stop();
        reached = true;
        drive(form);
        if (form->isVisible())
            form->close();
    });
    poll.start();
    open();
    poll.stop();
    return reached;
}

template <typename T> T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no widget %s", name);
    return found;
}

void click(QWidget *w, const char *name) { QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton); }

void pressOn(QWidget *w)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

} // namespace

class TestLabelRoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void wholeRoad_data();
    void wholeRoad();

private:
    bool resetData();
    // The wizard from "Etiket": names the template, takes ADI_SOYADI and a fixed "Sayın" below
    // it and stores with "Son"; the messages shown are left in the fixture.
    void makeTemplate(TEtiketForm *etiket, const QString &name, const QString &retryName);

    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
    QList<labels::TemplateItem> m_designed;
    QStringList m_wizardMessages;
    bool m_wizardClosedAfterStoring = false;
};

void TestLabelRoad::initTestCase()
{
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    QVERIFY(m_fx->folder.copyShippedFiles(QStringLiteral("Raporlar")));
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
    // No tray question at the first showing of the main window.
    settings::IniFile ini;
    const QString formlar = m_fx->folder.filePath(QStringLiteral("IniFile/Formlar.ini"));
    (void)ini.load(formlar);
    ini.setValue(QStringLiteral("TrayAyar"), QStringLiteral("cxRadioButton1_Tag"), QStringLiteral("1"));
    ini.setPath(formlar);
    QVERIFY(ini.save().ok());
}

void TestLabelRoad::init()
{
    QVERIFY(labels::ScreenDensity::setLogicalDpi(96).ok());
    m_fx->shown.clear();
    m_fx->answers.clear();
    m_designed.clear();
    m_wizardMessages.clear();
    m_wizardClosedAfterStoring = false;
}

void TestLabelRoad::cleanup() { LabelOutput::setPreviewShower({}); }

void TestLabelRoad::cleanupTestCase()
{
    labels::ScreenDensity::reset();
    if (m_dm)
        m_dm->closeAll();
    m_dm.reset();
    m_fx.reset();
}

bool TestLabelRoad::resetData()
{
    db::Statement a(&m_dm->VMTS, QStringLiteral("DELETE FROM ALANLAR"));
    db::Statement s(&m_dm->VMTS, QStringLiteral("DELETE FROM SABLON"));
    db::Statement k(&m_dm->VMTS, QStringLiteral("DELETE FROM KART"));
    if (!a.execute().ok() || !s.execute().ok() || !k.execute().ok() || !m_dm->VMTS.commitRetaining().ok())
        return false;
    // Ticked before: opening "Etiket" must clear it, so it never prints.
    return test::insertLabelCards(&m_dm->VMTS, 1, test::cardNames(QStringLiteral("Kart"), 6), QStringLiteral("E"));
}

void TestLabelRoad::makeTemplate(TEtiketForm *etiket, const QString &name, const QString &retryName)
{
    const bool opened =
        withModal<TSablonForm>([&] { click(etiket, "WizardButton"); },
                               [&](TSablonForm *wizard) {
                                   child<QLineEdit>(wizard, "SablonAdiEdit")->setText(name);
                                   click(wizard, "IleriBtn");
                                   auto *source = child<QListWidget>(wizard, "KaynakList");
                                   const auto found = source->findItems(QStringLiteral("Adı Soyadı"), Qt::MatchExactly);
                                   if (found.size() != 1)
                                       return;
                                   found.first()->setSelected(true);
                                   click(wizard, "EkleBtn");
                                   click(wizard, "IleriBtn");
                                   if (wizard->currentPage() != TSablonForm::DesignPage)
                                       return;

                                   // The fixed text through its input box, which offers "Sayın" already.
                                   QString offered;
                                   withModal<QInputDialog>([&] { click(wizard, "OzelMetinEkleBtn"); },
                                                           [&](QInputDialog *box) {
                                                               offered = box->textValue();
                                                               box->accept();
                                                           });
                                   if (offered != QStringLiteral("Sayın") || wizard->items().size() != 2)
                                       return;
                                   // Below the name: 15 mm from the label's top.
                                   pressOn(wizard->items().at(1));
                                   child<QLineEdit>(wizard, "UsttenEdit")->setText(QStringLiteral("15"));
                                   m_designed = wizard->templateItems();

                                   m_fx->shown.clear();
                                   m_fx->answers = {Answer::Yes};
                                   click(wizard, "SonBtn");
                                   m_wizardMessages = m_fx->shownTexts();
                                   if (!retryName.isNull() && wizard->isVisible()) {
                                       child<QLineEdit>(wizard, "SablonAdiEdit")->setText(retryName);
                                       m_fx->shown.clear();
                                       m_fx->answers = {Answer::Yes};
                                       click(wizard, "SonBtn");
                                       m_wizardMessages += m_fx->shownTexts();
                                   }
                                   m_wizardClosedAfterStoring = wizard->isSaved() && !wizard->isVisible();
                               });
    QVERIFY(opened);
}

void TestLabelRoad::wholeRoad_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("otherCase");
    QTest::addColumn<int>("ticked");
    QTest::addColumn<int>("position");

    QTest::newRow("five cards from position 4")
        << QStringLiteral("Adres Etiketi") << QStringLiteral("ADRES ETİKETİ") << 5 << 4;
    QTest::newRow("a name with a quote, one card at position 2")
        << QStringLiteral("O'Brien'ın Listesi") << QStringLiteral("o'brien'ın listesi") << 1 << 2;
}

void TestLabelRoad::wholeRoad()
{
    QFETCH(QString, name);
    QFETCH(QString, otherCase);
    QFETCH(int, ticked);
    QFETCH(int, position);
    QVERIFY(resetData());

    QTemporaryDir out;
    const QString pdfPath = out.filePath(QStringLiteral("etiket.pdf"));
    int previews = 0;
    LabelOutput::setPreviewShower([&](report::PreparedReport pages, QWidget *) -> Result<void> {
        ++previews;
        return report::PdfExport::write(pages, pdfPath);
    });

    TAnaForm main(m_dm.get());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    m_fx->shown.clear();

    QStringList firstMessages;
    QStringList listedTemplates;
    QStringList selectionMessages;
    const bool etiketOpened = withModal<TEtiketForm>(
        [&] { click(&main, "EtiketBtn"); },
        [&](TEtiketForm *etiket) {
            // Tick the first cards in the grid, as the user clicks their "Seç" boxes.
            QAbstractItemModel *model = etiket->grid()->view()->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                const QString card = model->index(r, 1).data().toString();
                if (card <= QStringLiteral("Kart%1").arg(ticked, 2, 10, QLatin1Char('0')))
                    model->setData(model->index(r, 0), Qt::Checked, Qt::CheckStateRole);
            }

            makeTemplate(etiket, name, QString());
            firstMessages = m_wizardMessages;
            if (!m_wizardClosedAfterStoring)
                return;
            // The same name once more is refused and keeps the wizard open; in another case it is a new name.
            makeTemplate(etiket, name, otherCase);

            withModal<TSablonSecForm>([&] { click(etiket, "SelectButton"); },
                                      [&](TSablonSecForm *selection) {
                                          QAbstractItemModel *list = selection->list()->model();
                                          int row = -1;
                                          for (int r = 0; r < list->rowCount(); ++r) {
                                              listedTemplates << list->index(r, 0).data().toString();
                                              if (listedTemplates.last() == name)
                                                  row = r;
                                          }
                                          if (row < 0)
                                              return;
                                          selection->list()->setCurrentIndex(list->index(row, 0));
                                          const auto buttons = selection->positionButtons();
                                          if (buttons.size() < position)
                                              return;
                                          QTest::mouseClick(buttons.at(position - 1), Qt::LeftButton);
                                          m_fx->shown.clear();
                                          QTest::mouseClick(child<QPushButton>(selection, "PreviewButton"),
                                                            Qt::LeftButton);
                                          selectionMessages = m_fx->shownTexts();
                                      });
        });
    QVERIFY(etiketOpened);
    QCOMPARE(firstMessages, (QStringList{kSaveQuestion, kStored}));
    QCOMPARE(m_wizardMessages, (QStringList{kSaveQuestion, kNameTaken, kSaveQuestion, kStored}));
    QVERIFY(m_wizardClosedAfterStoring);
    listedTemplates.sort();
    QStringList expectedTemplates{name, otherCase};
    expectedTemplates.sort();
    QCOMPARE(listedTemplates, expectedTemplates);
    QVERIFY2(selectionMessages.isEmpty(), qPrintable(selectionMessages.join(QLatin1Char('|'))));
    QCOMPARE(previews, 1);
    QVERIFY(!m_dm->EtiketQR.isOpen());

    QCOMPARE(m_designed.size(), 2);
    const labels::TemplateItem nameItem = m_designed.at(0);
    const labels::TemplateItem sayinItem = m_designed.at(1);
    QCOMPARE(nameItem.text, QStringLiteral("ADI_SOYADI"));
    QCOMPARE(sayinItem.kind, labels::TemplateItem::Kind::CustomText);
    QVERIFY(sayinItem.top > nameItem.top + nameItem.height);

    test::PopplerPdf pdf(pdfPath);
    QVERIFY2(pdf.isValid(), qPrintable(pdf.error()));
    QCOMPARE(pdf.pageCount(), 1);
    const double ppm = 96.0 / 25.4;
    // The label index (from 0) a word stands in, given its item's place in the label; -1 when the
    // word is not where that item would put it in any label.
    auto labelIndex = [&](const test::PopplerPdf::Word &word, const labels::TemplateItem &item) {
        const double x = word.box.left() - kSheetLeft - item.left / ppm - kInsetX;
        const double y = word.box.top() - kSheetTop - item.top / ppm - kInsetY;
        const double column = std::round(x / kPitchX);
        const double row = std::round(y / kPitchY);
        if (std::abs(x - column * kPitchX) > 0.6 || std::abs(y - row * kPitchY) > 0.6 || column < 0
            || column >= kColumns)
            return -1;
        return int(row) * kColumns + int(column);
    };

    QList<int> cardPlaces;
    for (int i = 1; i <= 6; ++i) {
        const QString card = QStringLiteral("Kart%1").arg(i, 2, 10, QLatin1Char('0'));
        const auto found = pdf.find(0, card);
        if (i > ticked) {
            QVERIFY2(found.isEmpty(), qPrintable(card));
            continue;
        }
        QCOMPARE(found.size(), 1);
        cardPlaces << labelIndex(found.first(), nameItem);
    }
    QList<int> sayinPlaces;
    for (const auto &word : pdf.find(0, QStringLiteral("Sayın")))
        sayinPlaces << labelIndex(word, sayinItem);
    std::sort(cardPlaces.begin(), cardPlaces.end());
    std::sort(sayinPlaces.begin(), sayinPlaces.end());
    QList<int> expected;
    for (int i = 0; i < ticked; ++i)
        expected << position - 1 + i;
    QCOMPARE(cardPlaces, expected);
    QCOMPARE(sayinPlaces, expected);

    m_fx->answers = {Answer::Yes}; // the exit question, should the window be asked to close
}

QTEST_MAIN(TestLabelRoad)
#include "tst_labelroad.moc"
