// The layout designer on real layout files: moving and resizing by mouse, keys and the property panel, adding
// and removing objects and bands, undo and redo, saving over the file, and broken files.
#include "core/report/BarcodeObject.h"
#include "core/report/LineObject.h"
#include "core/report/PictureObject.h"
#include "core/report/Report.h"
#include "core/report/TextObject.h"
#include "core/report/Units.h"
#include "ui/MessageBox.h"
#include "ui/report/DesignCanvas.h"
#include "ui/report/DesignerWindow.h"
#include "ui/report/PageSetupDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace lorvan;
using namespace lorvan::report;
using lorvan::ui::DesignCanvas;
using lorvan::ui::DesignerWindow;
using lorvan::ui::DesignSelection;
using lorvan::ui::MessageBox;
using lorvan::ui::PageSetupDialog;

namespace {

// Multiplying millimetres by kMm gives report units, the same as mmToUnits; all geometry below is
// built this way.
constexpr double kMm = kUnitsPerMm;

// A small list layout: a page header with a title and a rule, the data band with two text boxes, a footer.
Report listLayout()
{
    // Built fresh on each call, so tests can compare what the designer writes with an untouched
    // copy through toXml.
    Report report;
    report.setVariables({QStringLiteral("TIP")});
    ReportPage page(QStringLiteral("Page1"));
    // The page names its dataset; a data band added later in the designer takes it over, as the
    // band test checks.
    page.setDataset(QStringLiteral("Kartlar"));

    ReportBand header(ReportBand::Type::PageHeader, QStringLiteral("PageHeader1"));
    header.setHeight(13 * kMm);
    // addText hands back a pointer to a box the band owns, used here to name and centre the title;
    // the last argument turns bold on, which the panel test later finds still set.
    TextObject *title = header.addText(QRectF(0, kMm, 190 * kMm, 5 * kMm), QStringLiteral("KART LİSTESİ"), 10, true);
    title->setName(QStringLiteral("Memo1"));
    title->setHAlign(TextObject::HAlign::Center);
    // The rule has zero height; the band takes ownership through the unique_ptr.
    auto rule = std::make_unique<LineObject>();
    rule->setName(QStringLiteral("Line1"));
    rule->setGeometry(QRectF(0, 7 * kMm, 190 * kMm, 0));
    header.addObject(std::move(rule));
    // Bands are kept in the order added: 0 page header, 1 data, 2 footer. The tests address
    // objects as (band, object) in that order, so (1, 1) is Memo3.
    page.addBand(std::move(header));

    ReportBand data(ReportBand::Type::MasterData, QStringLiteral("MasterData1"));
    data.setDataset(QStringLiteral("Kartlar"));
    data.setHeight(6 * kMm);
    data.addText(QRectF(0, 0, 67 * kMm, 5 * kMm), QStringLiteral("[ADI_SOYADI] - [UNVANI]"), 8)
        ->setName(QStringLiteral("Memo2"));
    data.addText(QRectF(68 * kMm, 0, 48 * kMm, 5 * kMm), QStringLiteral("[IS_TEL_1]"), 8)
        ->setName(QStringLiteral("Memo3"));
    page.addBand(std::move(data));

    ReportBand footer(ReportBand::Type::PageFooter, QStringLiteral("PageFooter1"));
    footer.setHeight(6 * kMm);
    // Memo4 sits at top 0 of the footer; the closing test moves it one step down and reads its top
    // back.
    footer.addText(QRectF(0, 0, 190 * kMm, 5 * kMm), QStringLiteral("[Page#] / [TotalPages#]"), 6)
        ->setName(QStringLiteral("Memo4"));
    page.addBand(std::move(footer));
    report.addPage(std::move(page));
    return report;
}

// button is the one that changed, none for a move; buttons is what is held, so a release passes
// NoButton.
void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The global point is mapped from the widget so the event is whole; sendEvent delivers it at
    // once, before the call returns.
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void drag(QWidget *widget, const QPointF &from, const QPointF &to)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A midpoint move comes before the end point, so the canvas sees more than one move during the
    // drag.
    sendMouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Returns an empty array when the file cannot be opened, so an absent file reads the same as an
// empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ReportDesignerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void movedBoxIsSavedWhereItWasPut_data();
    void movedBoxIsSavedWhereItWasPut();
    void undoRestoresAndRedoRepeats();
    void arrowStepsUndoTogether();
    void propertyPanelEditsTheSelectedBox();
    void newObjectsTakeTheDefaults_data();
    void newObjectsTakeTheDefaults();
    void panelOffersWhatTheKindHas_data();
    void panelOffersWhatTheKindHas();
    void droppedOverAnotherBandTheBoxJoinsIt();
    void failedSaveKeepsChangesAndWindow();
    void copyPasteAndDrawingOrder();
    void deleteRemovesTheSelectedObject();
    void bandsAreAddedInPrintOrderAndResized();
    void pageSetupChangesThePage();
    void newLayoutIsA4WithTenMillimetreMargins();
    void brokenLayoutGivesMessage_data();
    void brokenLayoutGivesMessage();
    void absurdSizesOpenAndPaint();
    void closingAsksAboutUnsavedChanges_data();
    void closingAsksAboutUnsavedChanges();
    void previewRunsTheLayoutWithSampleRows();

private:
    // Opens m_path in a shown 1200 × 900 window.
    std::unique_ptr<DesignerWindow> openDesigner();

    // One temporary folder serves every test function and is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_path;
    // Texts of every message the designer tried to show, in order.
    QStringList m_messages;
    // Overwritten with No in init before each test function.
    MessageBox::Answer m_answer = MessageBox::Answer::Ok;
};

void ReportDesignerTest::init()
{
    m_messages.clear();
    // With No as the default, a question that a test does not expect is declined.
    m_answer = MessageBox::Answer::No;
    // The responder records each message and answers at once, so no dialog blocks the test and
    // tests can count what was asked.
    MessageBox::setResponder([this](const MessageBox::Request &request) {
        m_messages << request.text;
        return m_answer;
    });
    m_path = m_dir.filePath(QStringLiteral("GrupLis.fr3"));
    // Each test starts from a freshly written layout, so saves made by an earlier test never carry
    // over.
    QFile::remove(m_path);
    QVERIFY(listLayout().saveToFile(m_path).ok());
}

void ReportDesignerTest::cleanup()
{
    MessageBox::clearResponder();
    // The page setup responder is set by one test only; clearing it here keeps it from answering
    // in later tests.
    PageSetupDialog::clearResponder();
}

std::unique_ptr<DesignerWindow> ReportDesignerTest::openDesigner()
{
    auto designer = std::make_unique<DesignerWindow>();
    designer->resize(1200, 900);
    // QVERIFY cannot be used in a function that returns a value, so a failed open only warns and
    // later checks fail instead.
    const auto opened = designer->open(m_path);
    if (!opened)
        qWarning() << opened.error().message;
    designer->show();
    // Waiting for the window to be exposed lets the mouse and key events that follow reach a shown
    // canvas.
    if (!QTest::qWaitForWindowExposed(designer.get()))
        qWarning() << "designer not exposed";
    return designer;
}

void ReportDesignerTest::movedBoxIsSavedWhereItWasPut_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QRectF>("geometry"); // Memo3 afterwards, report units

    // Memo3's rectangle as listLayout builds it.
    const QRectF start(68 * kMm, 0, 48 * kMm, 5 * kMm);
    // The drag is given in millimetres and the expected move in steps, so the rows count one kStep
    // per millimetre dragged.
    QTest::newRow("mouse drag") << "drag" << start.translated(10 * DesignCanvas::kStep, 2 * DesignCanvas::kStep);
    // At 200 % pixelsPerMm doubles; the 0.4 mm upward part is below half a step and rounds to
    // nothing.
    QTest::newRow("mouse drag at 200 %") << "drag200" << start.translated(-4 * DesignCanvas::kStep, 0);
    QTest::newRow("arrow keys") << "arrows" << start.translated(-3 * DesignCanvas::kStep, DesignCanvas::kStep);
    QTest::newRow("ctrl arrows, fine steps") << "fine" << start.translated(2 * DesignCanvas::kFineStep, 0);
    QTest::newRow("shift arrows resize") << "resize"
                                         << QRectF(start.topLeft(),
                                                   start.size() + QSizeF(2 * DesignCanvas::kStep, DesignCanvas::kStep));
    QTest::newRow("resize handle drag") << "handle"
                                        << QRectF(start.topLeft(), start.size() + QSizeF(5 * DesignCanvas::kStep, 0));
    // The panel takes millimetres and keeps 80.5 as typed rather than rounding it to a whole step.
    QTest::newRow("left in the panel") << "panel" << QRectF(mmToUnits(80.5), 0, 48 * kMm, 5 * kMm);
}

void ReportDesignerTest::movedBoxIsSavedWhereItWasPut()
{
    QFETCH(QString, how);
    QFETCH(QRectF, geometry);
    auto designer = openDesigner();
    DesignCanvas *canvas = designer->canvas();
    // Zoom is set before the box rectangle and scale are read, so both are in zoomed pixels.
    if (how == "drag200")
        canvas->setZoom(200);
    const QRectF box = canvas->objectRect(1, 1);
    // scale() is pixels per report unit, so this gives pixels per millimetre at the current zoom.
    const double pixelsPerMm = canvas->scale() * kMm;

    // Selecting with a click moves nothing.
    sendMouse(canvas, QEvent::MouseButtonPress, box.center(), Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, box.center(), Qt::NoButton);
    // DesignSelection is {band, object}.
    QCOMPARE(designer->selection(), (DesignSelection{1, 1}));
    QCOMPARE(designer->undoStack()->count(), 0);

    if (how == "drag") {
        drag(canvas, box.center(), box.center() + QPointF(10 * pixelsPerMm, 2 * pixelsPerMm));
    } else if (how == "drag200") {
        // Less than half a millimetre up is no step; the box moves left only.
        drag(canvas, box.center(), box.center() + QPointF(-4 * pixelsPerMm, -0.4 * pixelsPerMm));
    } else if (how == "arrows") {
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(canvas, Qt::Key_Left);
        QTest::keyClick(canvas, Qt::Key_Down);
    } else if (how == "fine") {
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ControlModifier);
    } else if (how == "resize") {
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    } else if (how == "handle") {
        const QPointF handle(box.right(), box.center().y());
        drag(canvas, handle, handle + QPointF(5 * pixelsPerMm, 0));
    } else if (how == "panel") {
        auto *left = designer->findChild<QDoubleSpinBox *>("leftBox");
        QVERIFY(left->isVisibleTo(designer.get()));
        // The panel shows the left edge in millimetres, so Memo3's 68 mm reads 68.0.
        QCOMPARE(left->value(), 68.0);
        left->setValue(80.5);
    }
    // Ctrl+S on the window writes over m_path; no message means no error, and the window counts as
    // unmodified afterwards.
    QTest::keyClick(designer.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(!designer->isModified());

    Report expected = listLayout();
    // The expected layout is the original with only Memo3's geometry replaced.
    expected.pages()[0].bands()[1].object(1)->setGeometry(geometry);
    Report reloaded;
    QVERIFY(reloaded.loadFromFile(m_path).ok());
    QCOMPARE(reloaded.pages()[0].bands()[1].object(1)->geometry(), geometry);
    // Nothing else changed: the file is what the writer makes of the original with only that box moved.
    QCOMPARE(QString::fromUtf8(fileBytes(m_path)), QString::fromUtf8(expected.toXml()));
}

void ReportDesignerTest::undoRestoresAndRedoRepeats()
{
    auto designer = openDesigner();
    DesignCanvas *canvas = designer->canvas();
    // XML of the original, then after each of five edits, so undo and redo can be checked one
    // state at a time.
    QList<QByteArray> states{designer->reportLayout().toXml()};

    const QRectF box = canvas->objectRect(1, 0);
    drag(canvas, box.center(), box.center() + QPointF(0, 3 * canvas->scale() * kMm));
    states << designer->reportLayout().toXml();
    designer->addText();
    states << designer->reportLayout().toXml();
    // addText leaves the new box selected, so the bold check applies to it.
    designer->findChild<QCheckBox *>("boldCheck")->setChecked(true);
    states << designer->reportLayout().toXml();
    // {0, 1} is the rule in the page header.
    canvas->setSelection({0, 1});
    designer->deleteSelected();
    states << designer->reportLayout().toXml();
    designer->addBand(ReportBand::Type::ReportSummary);
    states << designer->reportLayout().toXml();
    QCOMPARE(designer->undoStack()->count(), 5);
    QVERIFY(designer->isModified());

    auto *undo = designer->findChild<QPushButton *>("undoButton");
    // Undo through the button walks back from the state before the last down to the original.
    for (int i = states.size() - 2; i >= 0; --i) {
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(designer->reportLayout().toXml(), states.at(i));
    }
    // At the bottom of the stack undo is disabled and, back at the opened state, the layout counts
    // as unmodified.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!designer->isModified());
    for (int i = 1; i < states.size(); ++i) {
        // Ctrl+Y on the window redoes the edits in their first order.
        QTest::keyClick(designer.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(designer->reportLayout().toXml(), states.at(i));
    }
}

void ReportDesignerTest::arrowStepsUndoTogether()
{
    auto designer = openDesigner();
    DesignCanvas *canvas = designer->canvas();
    const QByteArray original = designer->reportLayout().toXml();
    canvas->setSelection({1, 0});
    // Five moves of the same box merge into one undo step; selecting another box starts a new one.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(canvas, Qt::Key_Right);
    canvas->setSelection({1, 1});
    QTest::keyClick(canvas, Qt::Key_Up);
    // Two steps: the five moves of one box, and the move of the other.
    QCOMPARE(designer->undoStack()->count(), 2);
    // Undoing a step also selects the object it moved again.
    designer->undoStack()->undo();
    QCOMPARE(designer->selection(), (DesignSelection{1, 1}));
    designer->undoStack()->undo();
    QCOMPARE(designer->reportLayout().toXml(), original);
    QCOMPARE(designer->selection(), (DesignSelection{1, 0}));
}

void ReportDesignerTest::propertyPanelEditsTheSelectedBox()
{
    auto designer = openDesigner();
    // A double click on the box selects it and puts the cursor into its text.
    const QPointF title = designer->canvas()->objectRect(0, 0).center();
    sendMouse(designer->canvas(), QEvent::MouseButtonDblClick, title, Qt::LeftButton);
    sendMouse(designer->canvas(), QEvent::MouseButtonRelease, title, Qt::NoButton);
    QCOMPARE(designer->selection(), (DesignSelection{0, 0}));
    auto *text = designer->findChild<QPlainTextEdit *>("textEdit");
    QCOMPARE(QApplication::focusWidget(), text);
    QCOMPARE(text->toPlainText(), QStringLiteral("KART LİSTESİ"));
    // With all selected, the typed text replaces the title; its trailing blank stays, so the
    // inserted expression follows it.
    text->selectAll();
    QTest::sendKeyEvent(QTest::KeyAction::Click, text, Qt::Key_unknown, QStringLiteral("GRUP LİSTESİ "),
                        Qt::NoModifier);
    auto *expression = designer->findChild<QComboBox *>("expressionBox");
    // Field names are offered in the expression box with brackets added.
    designer->setFields({QStringLiteral("ADI_SOYADI"), QStringLiteral("GRUP")});
    QVERIFY(expression->findText(QStringLiteral("[ADI_SOYADI]")) >= 0);
    // A column name typed without brackets gets them.
    expression->setEditText(QStringLiteral("GRUP"));
    QTest::mouseClick(designer->findChild<QPushButton *>("insertExpressionButton"), Qt::LeftButton);
    auto *hAlign = designer->findChild<QComboBox *>("hAlignBox");
    hAlign->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, the signal for a user's choice, so it is emitted
    // here; index 2 is Right.
    emit hAlign->activated(2);
    designer->findChild<QCheckBox *>("italicCheck")->setChecked(true);
    designer->findChild<QCheckBox *>("frameBottomCheck")->setChecked(true);
    designer->findChild<QDoubleSpinBox *>("fontSizeBox")->setValue(12);

    const auto *box = static_cast<const TextObject *>(designer->reportLayout().pages()[0].bands()[0].object(0));
    QCOMPARE(box->text(), QStringLiteral("GRUP LİSTESİ [GRUP]"));
    QCOMPARE(box->hAlign(), TextObject::HAlign::Right);
    QVERIFY(box->italic());
    QVERIFY(box->bold());
    // The frame is a set of side flags; only the bottom one is on.
    QCOMPARE(box->frame(), int(ReportObject::FrameBottom));
    QCOMPARE(box->fontSize(), 12.0);
    // Typing and inserting the expression are one step; alignment, italic, frame and size one each.
    QCOMPARE(designer->undoStack()->count(), 5);
    for (int i = 0; i < 5; ++i)
        designer->undoStack()->undo();
    // After all five undos the layout equals the original and the text editor shows the original
    // text again.
    QCOMPARE(designer->reportLayout().toXml(), listLayout().toXml());
    QCOMPARE(text->toPlainText(), QStringLiteral("KART LİSTESİ"));
}

void ReportDesignerTest::newObjectsTakeTheDefaults_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("geometry");

    // Memo1 to Memo4 exist, so the new box takes the next number.
    QTest::newRow("text box") << "addTextButton" << int(ReportObject::Kind::Text) << "Memo5"
                              << QRectF(0, 0, 40 * kMm, 5 * kMm);
    QTest::newRow("rule") << "addLineButton" << int(ReportObject::Kind::Line) << "Line2" << QRectF(0, 0, 50 * kMm, 0);
    // A picture no taller than the band it is put on.
    QTest::newRow("picture") << "addPictureButton" << int(ReportObject::Kind::Picture) << "Picture1"
                             << QRectF(0, 0, 30 * kMm, 6 * kMm);
    // Like the picture, the barcode is no taller than the 6 mm data band.
    QTest::newRow("barcode") << "addBarcodeButton" << int(ReportObject::Kind::Barcode) << "Barcode1"
                             << QRectF(0, 0, 25 * kMm, 6 * kMm);
}

void ReportDesignerTest::newObjectsTakeTheDefaults()
{
    QFETCH(QString, button);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QRectF, geometry);
    auto designer = openDesigner();
    // Object index -1 selects the band alone; the new object goes into it at its top-left.
    designer->canvas()->setSelection({1, -1});
    QTest::mouseClick(designer->findChild<QPushButton *>(button), Qt::LeftButton);
    const ReportBand &band = designer->reportLayout().pages()[0].bands()[1];
    QCOMPARE(band.objectCount(), 3);
    const ReportObject *object = band.object(2);
    QCOMPARE(int(object->kind()), kind);
    QCOMPARE(object->name(), name);
    QCOMPARE(object->geometry(), geometry);
    QCOMPARE(designer->selection(), (DesignSelection{1, 2}));
    if (object->kind() == ReportObject::Kind::Text) {
        const auto *text = static_cast<const TextObject *>(object);
        QCOMPARE(text->fontFamily(), QStringLiteral("Arial"));
        // 13 pixels high at 96 pixels per inch.
        QCOMPARE(text->fontSize() * 96 / 72, 13.0);
    }
}

void ReportDesignerTest::panelOffersWhatTheKindHas_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QString>("edit"); // editor changed afterwards; the object must follow

    // Widget object names the panel uses, grouped by what they edit.
    const QStringList placement{"objectNameEdit", "leftBox", "topBox", "widthBox", "heightBox", "visibleCheck"};
    const QStringList sides{"frameLeftCheck", "frameTopCheck", "frameRightCheck", "frameBottomCheck"};
    const QStringList text{"textEdit",    "expressionBox",  "fontBox",   "fontSizeBox", "boldCheck",
                           "italicCheck", "underlineCheck", "hAlignBox", "vAlignBox",   "wordWrapCheck"};
    const QStringList code{"barcodeDataEdit", "symbologyBox", "barcodeContentBox"};
    QTest::newRow("text box") << "addTextButton" << placement + text + sides + QStringList{"frameWidthBox"}
                              << QStringList{"pictureFieldEdit"} + code << "underlineCheck";
    QTest::newRow("barcode") << "addBarcodeButton" << placement + code + sides + QStringList{"frameWidthBox"}
                             << text + QStringList{"pictureFieldEdit"} << "symbologyBox";
    QTest::newRow("picture") << "addPictureButton"
                             << placement + sides + QStringList{"pictureFieldEdit", "frameWidthBox"} << text
                             << "pictureFieldEdit";
    // A rule is drawn with the frame pen: its width is offered, sides are not.
    QTest::newRow("rule") << "addLineButton" << placement + QStringList{"frameWidthBox"}
                          << text + sides + QStringList{"pictureFieldEdit"} << "frameWidthBox";
}

void ReportDesignerTest::panelOffersWhatTheKindHas()
{
    QFETCH(QString, button);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(QString, edit);
    auto designer = openDesigner();
    designer->canvas()->setSelection({1, -1});
    QTest::mouseClick(designer->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(designer->selection(), (DesignSelection{1, 2}));
    for (const QString &name : shown) {
        auto *widget = designer->findChild<QWidget *>(name);
        // The null check inside QVERIFY2 makes a widget that does not exist fail with its name
        // instead of crashing.
        QVERIFY2(widget && widget->isVisibleTo(designer.get()), qPrintable(name));
    }
    for (const QString &name : hidden) {
        auto *widget = designer->findChild<QWidget *>(name);
        QVERIFY2(widget && !widget->isVisibleTo(designer.get()), qPrintable(name));
    }

    const int steps = designer->undoStack()->count();
    // The pointer is taken before the edit and read after it, so the test expects the edit to
    // change this object in place.
    const ReportObject *object = designer->reportLayout().pages()[0].bands()[1].object(2);
    if (edit == "underlineCheck") {
        designer->findChild<QCheckBox *>(edit)->setChecked(true);
        QVERIFY(static_cast<const TextObject *>(object)->underline());
    } else if (edit == "symbologyBox") {
        auto *box = designer->findChild<QComboBox *>(edit);
        // End picks the last symbology in the list, which the check expects to be Ean13.
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(static_cast<const BarcodeObject *>(object)->symbology(), barcode::Symbology::Ean13);
    } else if (edit == "pictureFieldEdit") {
        // keyClicks types one letter at a time; the step count below shows the letters merge into
        // one step.
        QTest::keyClicks(designer->findChild<QLineEdit *>(edit), "KART_RESMI");
        QCOMPARE(static_cast<const PictureObject *>(object)->field(), QStringLiteral("KART_RESMI"));
    } else {
        designer->findChild<QDoubleSpinBox *>(edit)->setValue(2.5);
        QCOMPARE(object->frameWidth(), 2.5);
    }
    // One undo step, also for a field typed letter by letter.
    QCOMPARE(designer->undoStack()->count(), steps + 1);
}

void ReportDesignerTest::droppedOverAnotherBandTheBoxJoinsIt()
{
    auto designer = openDesigner();
    DesignCanvas *canvas = designer->canvas();
    // Memo3 (data band, top 0) goes 8 mm down: over the footer, 2 mm below its top.
    const QRectF box = canvas->objectRect(1, 1);
    const QPointF start = box.center();
    drag(canvas, start, start + QPointF(0, 8 * canvas->scale() * kMm));
    // The box is appended behind Memo4 in the footer, so it becomes object 1 there.
    QCOMPARE(designer->selection(), (DesignSelection{2, 1}));
    const auto &bands = designer->reportLayout().pages()[0].bands();
    QCOMPARE(bands[1].objectCount(), 1);
    QCOMPARE(bands[2].objectCount(), 2);
    const ReportObject *moved = bands[2].object(1);
    QCOMPARE(moved->name(), QStringLiteral("Memo3"));
    // A tolerance is used because the new top comes from subtracting band positions in floating
    // point.
    QVERIFY(qAbs(moved->top() - 2 * kMm) < 1e-9);
    QCOMPARE(moved->left(), 68 * kMm);
    QCOMPARE(static_cast<const TextObject *>(moved)->text(), QStringLiteral("[IS_TEL_1]"));
    // One step to undo.
    designer->undoStack()->undo();
    QCOMPARE(designer->reportLayout().toXml(), listLayout().toXml());
}

void ReportDesignerTest::copyPasteAndDrawingOrder()
{
    auto designer = openDesigner();
    DesignCanvas *canvas = designer->canvas();
    // The reference into the designer's layout is read after each edit, so edits are expected to
    // change that layout in place.
    const auto &bands = designer->reportLayout().pages()[0].bands();
    canvas->setSelection({1, 0});
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    // Two pastes of one copy; Memo2 sits at (0, 0), so the copies land one and two steps down and
    // right of it.
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(bands[1].objectCount(), 4);
    const auto *first = static_cast<const TextObject *>(bands[1].object(2));
    const auto *second = static_cast<const TextObject *>(bands[1].object(3));
    QCOMPARE(first->name(), QStringLiteral("Memo5"));
    QCOMPARE(second->name(), QStringLiteral("Memo6"));
    QCOMPARE(first->text(), QStringLiteral("[ADI_SOYADI] - [UNVANI]"));
    QCOMPARE(first->fontSize(), 8.0);
    // Each copy a step further down and right than the one before.
    QCOMPARE(first->geometry().topLeft(), QPointF(DesignCanvas::kStep, DesignCanvas::kStep));
    QCOMPARE(second->geometry().topLeft(), QPointF(2 * DesignCanvas::kStep, 2 * DesignCanvas::kStep));
    QCOMPARE(designer->selection(), (DesignSelection{1, 3}));

    // Drawing order is list order, index 0 first. Memo2, Memo3, Memo5, Memo6 becomes Memo6, Memo2,
    // Memo3, Memo5 here, and bringing Memo2 forward then gives Memo6, Memo3, Memo5, Memo2.
    designer->sendToBack();
    QCOMPARE(bands[1].object(0)->name(), QStringLiteral("Memo6"));
    QCOMPARE(designer->selection(), (DesignSelection{1, 0}));
    canvas->setSelection({1, 1});
    designer->bringToFront();
    QStringList order;
    for (int i = 0; i < bands[1].objectCount(); ++i)
        order << bands[1].object(i)->name();
    QCOMPARE(order, (QStringList{"Memo6", "Memo3", "Memo5", "Memo2"}));

    // Cut takes the box away; pasted into the footer it takes the first free name.
    QTest::keyClick(canvas, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(bands[1].objectCount(), 3);
    canvas->setSelection({2, -1});
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    // With Memo2 gone from the data band, the first free name is Memo2 again.
    QCOMPARE(bands[2].object(1)->name(), QStringLiteral("Memo2"));
    // Six steps: two pastes, back, front, cut and paste; copying adds none.
    QCOMPARE(designer->undoStack()->count(), 6);
}

void ReportDesignerTest::failedSaveKeepsChangesAndWindow()
{
    const QString folder = m_dir.filePath(QStringLiteral("kapali"));
    QVERIFY(QDir().mkpath(folder));
    // m_path points into the subfolder for this test only; init sets it back before the next.
    m_path = folder + QStringLiteral("/Rehber.fr3");
    QVERIFY(listLayout().saveToFile(m_path).ok());
    auto designer = openDesigner();
    designer->canvas()->setSelection({1, 0});
    QTest::keyClick(designer->canvas(), Qt::Key_Right);
    const QByteArray changed = designer->reportLayout().toXml();
    // The file's folder is gone and a file stands in its place: the layout cannot be written.
    QVERIFY(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // Yes answers the save question that closing raises.
    m_answer = MessageBox::Answer::Yes;
    // Escape closes the window, which asks about unsaved changes and then tries to save.
    QTest::keyClick(designer->canvas(), Qt::Key_Escape);
    // Asked to save, told why it failed, and still open with the change.
    QCOMPARE(m_messages.size(), 2);
    QVERIFY2(m_messages.at(1).startsWith(QStringLiteral("Rapor dosyası yazılamadı")), qPrintable(m_messages.at(1)));
    QVERIFY(designer->isVisible());
    QVERIFY(designer->isModified());
    QCOMPARE(designer->reportLayout().toXml(), changed);
    // The blocking file is removed so the temporary folder can be cleaned up.
    QFile::remove(folder);
}

void ReportDesignerTest::deleteRemovesTheSelectedObject()
{
    auto designer = openDesigner();
    DesignCanvas *canvas = designer->canvas();
    // The rule has zero height; a click on its centre line still selects it.
    const QRectF rule = canvas->objectRect(0, 1);
    sendMouse(canvas, QEvent::MouseButtonPress, rule.center(), Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, rule.center(), Qt::NoButton);
    QCOMPARE(designer->selection(), (DesignSelection{0, 1}));
    QTest::keyClick(canvas, Qt::Key_Delete);
    QCOMPARE(designer->reportLayout().pages()[0].bands()[0].objectCount(), 1);
    QCOMPARE(designer->reportLayout().pages()[0].bands()[0].object(0)->name(), QStringLiteral("Memo1"));
    // Deleting the object leaves its band selected with no object.
    QCOMPARE(designer->selection(), (DesignSelection{0, -1}));
    // With only a band selected, Delete asks before the band goes with its objects; "Hayır" keeps it.
    QTest::keyClick(canvas, Qt::Key_Delete);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains(QStringLiteral("PageHeader1")));
    QCOMPARE(designer->reportLayout().pages()[0].bands().size(), size_t(3));
    m_answer = MessageBox::Answer::Yes;
    QTest::keyClick(canvas, Qt::Key_Delete);
    QCOMPARE(designer->reportLayout().pages()[0].bands().size(), size_t(2));
    // The remaining bands move up one index.
    QCOMPARE(designer->reportLayout().pages()[0].bands()[0].name(), QStringLiteral("MasterData1"));
}

void ReportDesignerTest::bandsAreAddedInPrintOrderAndResized()
{
    auto designer = openDesigner();
    // The group header goes in at index 1, between the page header and the data band, with a
    // default height of 10 mm.
    designer->addBand(ReportBand::Type::GroupHeader);
    const auto &bands = designer->reportLayout().pages()[0].bands();
    QCOMPARE(bands.size(), size_t(4));
    QCOMPARE(bands[1].type(), ReportBand::Type::GroupHeader);
    QCOMPARE(bands[1].name(), QStringLiteral("GroupHeader1"));
    QCOMPARE(bands[1].height(), 10 * kMm);
    QCOMPARE(designer->selection(), (DesignSelection{1, -1}));
    designer->addBand(ReportBand::Type::MasterData);
    // The second data band goes after the first and before the footer, and takes the page's
    // dataset.
    QCOMPARE(bands[3].name(), QStringLiteral("MasterData2"));
    QCOMPARE(bands[3].dataset(), QStringLiteral("Kartlar"));

    // The lower edge of the data band, dragged 4 mm down.
    DesignCanvas *canvas = designer->canvas();
    // After the two inserts, index 2 is the first data band.
    const QRectF strip = canvas->bandRect(2);
    const QPointF edge(strip.center().x(), strip.bottom());
    drag(canvas, edge, edge + QPointF(0, 4 * canvas->scale() * kMm));
    // The edge moves in whole steps, four for 4 mm, on top of the 6 mm height.
    QCOMPARE(bands[2].height(), 6 * kMm + 4 * DesignCanvas::kStep);
    QCOMPARE(designer->selection(), (DesignSelection{2, -1}));
    // And in the panel.
    designer->findChild<QDoubleSpinBox *>("bandHeightBox")->setValue(20);
    QCOMPARE(bands[2].height(), mmToUnits(20));
}

void ReportDesignerTest::pageSetupChangesThePage()
{
    auto designer = openDesigner();
    // The responder stands in for the dialog and returns the current values with paper,
    // orientation and margins changed.
    PageSetupDialog::setResponder([](const PageSetupDialog::Values &current) {
        PageSetupDialog::Values values = current;
        values.paperWidth = 148;
        values.paperHeight = 210;
        values.orientation = ReportPage::Orientation::Landscape;
        values.margins = QMarginsF(5, 6, 7, 8);
        return std::optional(values);
    });
    QTest::mouseClick(designer->findChild<QPushButton *>("pageSetupButton"), Qt::LeftButton);
    const ReportPage &page = designer->reportLayout().pages()[0];
    // In landscape the printed size swaps width and height: 148 × 210 prints as 210 × 148.
    QCOMPARE(page.printedPaperSize(), QSizeF(210, 148));
    QCOMPARE(page.margins(), QMarginsF(5, 6, 7, 8));
    // One undo restores the whole page setup.
    designer->undoStack()->undo();
    QCOMPARE(designer->reportLayout().toXml(), listLayout().toXml());
}

void ReportDesignerTest::newLayoutIsA4WithTenMillimetreMargins()
{
    DesignerWindow designer;
    // An empty path opens a new layout instead of reading a file; the window is never shown here.
    QVERIFY(designer.open(QString()).ok());
    QCOMPARE(designer.reportLayout().pages().size(), size_t(1));
    const ReportPage &page = designer.reportLayout().pages()[0];
    QCOMPARE(page.printedPaperSize(), QSizeF(210, 297));
    QCOMPARE(page.margins(), QMarginsF(10, 10, 10, 10));
    // No band yet: adding an object says what to do first.
    designer.addText();
    QCOMPARE(m_messages, QStringList{QStringLiteral("Önce bir bant ekleyin.")});
}

void ReportDesignerTest::brokenLayoutGivesMessage_data()
{
    // For the empty row no file is written at all.
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");

    QTest::newRow("not XML") << QByteArray("Bu bir rapor değil\x01") << "Rapor dosyası";
    QTest::newRow("unknown band") << QByteArray(
        R"(<report><page name="Page1"><band type="Yan" name="B"/></page></report>)")
                                  << "bilinmeyen bant türü";
    QTest::newRow("bad numbers") << QByteArray(R"(<report><page name="Page1" paperWidth="geniş"/></report>)")
                                 << "Rapor dosyası bozuk";
    QTest::newRow("missing file") << QByteArray() << "açılamadı";
}

void ReportDesignerTest::brokenLayoutGivesMessage()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(QStringLiteral("Bozuk.fr3"));
    QFile::remove(path);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // edit reports the failure through MessageBox, which the responder records, and returns a
    // failed result.
    const auto edited = DesignerWindow::edit(path);
    QVERIFY(!edited.ok());
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(message), qPrintable(m_messages.first()));
    // The broken file is left as it was.
    QCOMPARE(fileBytes(path), content);
}

void ReportDesignerTest::absurdSizesOpenAndPaint()
{
    // Numbers the layout reader accepts but no page holds.
    Report layout = listLayout();
    // The data band's height and its first box's rectangle get values far beyond any page.
    layout.pages()[0].bands()[1].setHeight(1e300);
    layout.pages()[0].bands()[1].object(0)->setGeometry(QRectF(-1e12, 1e200, 1e250, 1e-300));
    static_cast<TextObject *>(layout.pages()[0].bands()[0].object(0))->setFontSize(1e9);
    QVERIFY(layout.saveToFile(m_path).ok());
    auto designer = openDesigner();
    DesignCanvas *canvas = designer->canvas();
    // The canvas keeps its own size within bounds whatever the layout says.
    QVERIFY(canvas->width() <= 100000 && canvas->height() <= 100000);
    // A non-null grab means painting the window completed.
    QVERIFY(!designer->grab().isNull());
    canvas->setSelection({1, 0});
    QTest::keyClick(canvas, Qt::Key_Right);
    QVERIFY(!designer->grab().isNull());
    designer->undoStack()->undo();
    // After undo the layout's XML matches the absurd layout exactly, so loading and writing keep
    // those numbers as they were.
    QCOMPARE(designer->reportLayout().toXml(), layout.toXml());
}

void ReportDesignerTest::closingAsksAboutUnsavedChanges_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");

    QTest::newRow("yes saves") << int(MessageBox::Answer::Yes) << true;
    QTest::newRow("no discards") << int(MessageBox::Answer::No) << false;
}

void ReportDesignerTest::closingAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    auto designer = openDesigner();
    // Memo4 in the footer; Down moves it one step.
    designer->canvas()->setSelection({2, 0});
    QTest::keyClick(designer->canvas(), Qt::Key_Down);
    m_answer = MessageBox::Answer(answer);
    QTest::keyClick(designer->canvas(), Qt::Key_Escape);
    // The window closes whichever answer is given; only the file's content differs.
    QVERIFY(!designer->isVisible());
    QCOMPARE(m_messages.size(), 1);
    Report reloaded;
    QVERIFY(reloaded.loadFromFile(m_path).ok());
    QCOMPARE(reloaded.pages()[0].bands()[2].object(0)->top(), saved ? DesignCanvas::kStep : 0.0);
}

void ReportDesignerTest::previewRunsTheLayoutWithSampleRows()
{
    Report layout;
    QVERIFY(layout.loadFromFile(m_path).ok());
    // samplePreparer returns a callable that prepares the layout with sample rows in place of real
    // data.
    const auto prepared = DesignerWindow::samplePreparer()(layout);
    QVERIFY2(prepared.ok(), qPrintable(prepared.error().message));
    QCOMPARE(prepared.value().pageCount(), 1);
    QStringList texts;
    const PreparedPage page = prepared.value().page(0);
    for (const DrawItem &item : page.items()) {
        if (item.kind == DrawItem::Text)
            texts << item.text;
    }
    // Each bracketed field is printed as its own name, so "[ADI_SOYADI] - [UNVANI]" reads
    // "ADI_SOYADI - UNVANI".
    QVERIFY2(texts.contains(QStringLiteral("ADI_SOYADI - UNVANI")), qPrintable(texts.join('|')));
    // The data band prints once per sample row, so three rows give the telephone field three
    // times.
    QCOMPARE(texts.count(QStringLiteral("IS_TEL_1")), 3);
}

QTEST_MAIN(ReportDesignerTest)
#include "tst_ReportDesigner.moc"
