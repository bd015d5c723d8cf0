/*
 * The modal report layout designer: a toolbar, a DesignCanvas showing one page of the layout, and
 * a PropertyPanel for the selected band or object. Edits become steps on a QUndoStack as
 * LayoutChange commands that hold the whole layout as XML before and after, plus the selection on
 * each side; undo and redo hand one of them back to restore(), which reloads it. Edits made in
 * code run through change(), which takes the snapshots around a callback. Canvas drags are
 * bracketed by editStarted() and editFinished(), which snapshot at the start and push at the end.
 * The stack's clean state marks the layout as saved and drives the title's star and the save
 * prompt on close.
 */
#include "ui/report/DesignerWindow.h"

#include "core/report/BarcodeObject.h"
#include "core/report/LineObject.h"
#include "core/report/PictureObject.h"
#include "core/report/ReportRunner.h"
#include "core/report/TextObject.h"
#include "core/report/Units.h"
#include "headless/cardio/CardQrVCard.h"
#include "headless/reportdoc/BandNames.h"
#include "headless/reportdoc/LayoutChange.h"
#include "headless/reportdoc/SampleDataSource.h"
#include "ui/FileChooser.h"
#include "ui/MessageBox.h"
#include "ui/report/DesignCanvas.h"
#include "ui/report/PageSetupDialog.h"
#include "ui/report/PropertyPanel.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QUndoStack>
#include <QVBoxLayout>

#include <map>

namespace lorvan::ui {

using report::ReportBand;
using report::ReportObject;

namespace {

// Height given to a band added from the band menu: 10 mm in report units.
constexpr double kNewBandHeight = 10 * report::kUnitsPerMm;

// Toolbar buttons never become the dialog's default, so Enter does not press one. With tab-only
// focus, a click leaves keyboard focus where it was, for example on the canvas, which takes the
// arrow keys.
QPushButton *button(const QString &text, const QString &name, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

DesignerWindow::DesignerWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("designerWindow"));
    setModal(true);
    m_undo = new QUndoStack(this);

    auto *save =
        button(QStringLiteral("Kaydet"), QStringLiteral("saveButton"), QStringLiteral("Kaydet (Ctrl+S)"), this);
    auto *addText = button(QStringLiteral("Metin"), QStringLiteral("addTextButton"),
                           QStringLiteral("Seçili banda metin kutusu ekle"), this);
    auto *addLine = button(QStringLiteral("Çizgi"), QStringLiteral("addLineButton"),
                           QStringLiteral("Seçili banda çizgi ekle"), this);
    auto *addPicture = button(QStringLiteral("Resim"), QStringLiteral("addPictureButton"),
                              QStringLiteral("Seçili banda resim ekle"), this);
    auto *addBarcode = button(QStringLiteral("Barkod"), QStringLiteral("addBarcodeButton"),
                              QStringLiteral("Seçili banda barkod ya da QR kod ekle"), this);
    m_deleteButton = button(QStringLiteral("Sil"), QStringLiteral("deleteButton"),
                            QStringLiteral("Seçili nesneyi sil (Delete)"), this);
    auto *addBand =
        button(QStringLiteral("Bant Ekle"), QStringLiteral("addBandButton"), QStringLiteral("Bant ekle"), this);
    auto *bandMenu = new QMenu(addBand);
    bandMenu->setObjectName(QStringLiteral("bandMenu"));
    // One action per band type, in the order of bandTypes(); each calls addBand with the type it
    // captured.
    for (ReportBand::Type type : bandTypes())
        bandMenu->addAction(bandTitle(type), this, [this, type] { this->addBand(type); });
    addBand->setMenu(bandMenu);
    m_removeBandButton = button(QStringLiteral("Bandı Sil"), QStringLiteral("removeBandButton"),
                                QStringLiteral("Seçili bandı nesneleriyle sil"), this);
    auto *pageSetup = button(QStringLiteral("Sayfa Düzeni"), QStringLiteral("pageSetupButton"),
                             QStringLiteral("Kağıt, yön ve kenar boşlukları"), this);
    m_undoButton =
        button(QStringLiteral("Geri Al"), QStringLiteral("undoButton"), QStringLiteral("Geri Al (Ctrl+Z)"), this);
    m_redoButton =
        button(QStringLiteral("Yinele"), QStringLiteral("redoButton"), QStringLiteral("Yinele (Ctrl+Y)"), this);
    auto *preview = button(QStringLiteral("Önizleme"), QStringLiteral("previewButton"),
                           QStringLiteral("Raporu örnek verilerle önizle"), this);
    auto *close = button(QStringLiteral("Kapat"), QStringLiteral("closeButton"), QStringLiteral("Kapat (Esc)"), this);
    m_pageBox = new QComboBox(this);
    m_pageBox->setObjectName(QStringLiteral("designPageBox"));
    m_pageBox->setToolTip(QStringLiteral("Düzenlenen sayfa"));
    auto *zoomBox = new QComboBox(this);
    zoomBox->setObjectName(QStringLiteral("designZoomBox"));
    zoomBox->setToolTip(QStringLiteral("Yakınlaştırma (Ctrl + fare tekerleği)"));
    const QList<int> zooms{50, 75, 100, 150, 200};
    for (int percent : zooms)
        zoomBox->addItem(QStringLiteral("%%1").arg(percent), percent);
    // Starts at 100 %, the canvas's initial zoom, so the box and the canvas agree before any
    // change.
    zoomBox->setCurrentIndex(zooms.indexOf(100));

    auto *bar = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{save, m_undoButton, m_redoButton, addText, addLine, addPicture,
                                                       addBarcode, m_deleteButton, addBand, m_removeBandButton,
                                                       pageSetup, m_pageBox, zoomBox, preview})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(close);

    m_canvas = new DesignCanvas;
    auto *canvasArea = new QScrollArea(this);
    canvasArea->setObjectName(QStringLiteral("canvasArea"));
    canvasArea->setWidget(m_canvas);
    // The canvas keeps its own size, which follows the zoom, and the area scrolls over it. The
    // panel below is instead stretched to its area's width.
    canvasArea->setWidgetResizable(false);
    canvasArea->setBackgroundRole(QPalette::Dark);
    m_panel = new PropertyPanel;
    auto *panelArea = new QScrollArea(this);
    panelArea->setObjectName(QStringLiteral("panelArea"));
    panelArea->setWidget(m_panel);
    panelArea->setWidgetResizable(true);
    panelArea->setMinimumWidth(300);
    auto *splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("designerSplitter"));
    splitter->addWidget(canvasArea);
    splitter->addWidget(panelArea);
    splitter->setStretchFactor(0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    connect(save, &QPushButton::clicked, this, &DesignerWindow::save);
    connect(addText, &QPushButton::clicked, this, &DesignerWindow::addText);
    connect(addLine, &QPushButton::clicked, this, &DesignerWindow::addLine);
    connect(addPicture, &QPushButton::clicked, this, &DesignerWindow::addPicture);
    connect(addBarcode, &QPushButton::clicked, this, &DesignerWindow::addBarcode);
    connect(m_deleteButton, &QPushButton::clicked, this, &DesignerWindow::deleteSelected);
    connect(m_removeBandButton, &QPushButton::clicked, this, &DesignerWindow::removeBand);
    connect(pageSetup, &QPushButton::clicked, this, &DesignerWindow::pageSetup);
    connect(m_undoButton, &QPushButton::clicked, m_undo, &QUndoStack::undo);
    connect(m_redoButton, &QPushButton::clicked, m_undo, &QUndoStack::redo);
    connect(preview, &QPushButton::clicked, this, &DesignerWindow::preview);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user's choice, not when open() clears and refills the box, so
    // refilling never switches pages by itself.
    connect(m_pageBox, &QComboBox::activated, this, &DesignerWindow::pageChosen);
    // The clean state changes on the first edit after a save or open and when undo returns to it;
    // the title's star follows it.
    connect(m_undo, &QUndoStack::cleanChanged, this, &DesignerWindow::updateTitle);
    connect(m_undo, &QUndoStack::canUndoChanged, m_undoButton, &QPushButton::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, m_redoButton, &QPushButton::setEnabled);
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &DesignerWindow::selectionChanged);
    connect(m_canvas, &DesignCanvas::editStarted, this, &DesignerWindow::editStarted);
    connect(m_canvas, &DesignCanvas::editFinished, this, &DesignerWindow::editFinished);
    connect(m_canvas, &DesignCanvas::objectActivated, m_panel, &PropertyPanel::focusText);
    connect(m_canvas, &DesignCanvas::contextMenuRequested, this, &DesignerWindow::showContextMenu);
    // The box's item data holds the percent, so index 2 gives setZoom(100).
    connect(zoomBox, &QComboBox::activated, this,
            [this, zoomBox](int index) { m_canvas->setZoom(zoomBox->itemData(index).toInt()); });
    // Keeps the box in step with zoom changes made on the canvas itself. A percent not in the list
    // (findData gives -1) leaves the box showing its previous value.
    connect(m_canvas, &DesignCanvas::zoomChanged, this, [zoomBox](int percent) {
        const int index = zoomBox->findData(percent);
        if (index >= 0)
            zoomBox->setCurrentIndex(index);
    });
    // The panel describes each edit as a callback on the selected band and object; here it runs
    // inside change(). The selection is captured before and passed as the selection after, so undo
    // and redo come back to the same band and object. Capturing edit by reference is enough
    // because change() runs the callback before returning.
    m_panel->setEditor([this](const QString &what, int mergeKey, const PropertyPanel::Edit &edit) {
        const DesignSelection selected = selection();
        change(
            what, mergeKey,
            [this, &edit, selected] {
                report::ReportPage *page = m_canvas->page();
                // The band is resolved again inside the callback from the captured indices, and a
                // stale index makes no change; the object is null for a band-only selection.
                if (!page || selected.band < 0 || selected.band >= int(page->bands().size()))
                    return;
                ReportBand &band = page->bands()[size_t(selected.band)];
                ReportObject *object = selected.object >= 0 && selected.object < band.objectCount()
                                           ? band.object(selected.object)
                                           : nullptr;
                edit(band, object);
            },
            selected);
    });

    // The stack starts empty, and canUndoChanged and canRedoChanged fire only on a change, so the
    // initial state is set by hand.
    m_undoButton->setEnabled(false);
    m_redoButton->setEnabled(false);
    // 85 % of the primary screen's available size in both directions; without a screen the dialog
    // keeps Qt's default size.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 0.85);

    // An empty layout until a file is opened: one A4 portrait page with 10 mm margins.
    m_report.addPage(report::ReportPage(QStringLiteral("Page1")));
    // Shows page 0 of the empty layout and loads the panel for the (empty) selection.
    refresh();
    updateTitle();
}

DesignerWindow::~DesignerWindow()
{
    // The undo commands call back into this window; they go first.
    m_undo->disconnect(this);
    // clear() deletes the commands; any clean or can-undo signals it emits no longer reach this
    // window's slots, such as updateTitle.
    m_undo->clear();
}

// Reads into a local report first, so a failed read returns its error with the current layout and
// undo history untouched. An empty path starts a new layout.
Result<void> DesignerWindow::open(const QString &path)
{
    report::Report loaded;
    if (!path.isEmpty()) {
        Result<void> read = loaded.loadFromFile(path);
        if (!read)
            return read;
    }
    // A layout without pages gets one, so the canvas always has a page 0 to show.
    if (loaded.pages().empty())
        loaded.addPage(report::ReportPage(QStringLiteral("Page1")));
    m_report = std::move(loaded);
    m_path = path;
    // The opened state is the new clean state; steps from the previous layout are dropped because
    // their XML belongs to it.
    m_undo->clear();
    m_pageBox->clear();
    for (const report::ReportPage &page : m_report.pages())
        m_pageBox->addItem(page.name());
    // The page chooser is shown only when there is more than one page to choose from.
    m_pageBox->setVisible(m_report.pages().size() > 1);
    m_canvas->setReport(&m_report, 0);
    m_canvas->setSelection({});
    refresh();
    updateTitle();
    return success();
}

// Runs a designer on the stack for one file. A failed open is both shown and returned; otherwise
// it returns success after the dialog closes, whether or not anything was saved.
Result<void> DesignerWindow::edit(const QString &path, QWidget *parent, PreviewWindow::Preparer preparer)
{
    DesignerWindow window(parent);
    Result<void> opened = window.open(path);
    if (!opened) {
        MessageBox::showError(opened.error(), parent);
        return opened;
    }
    if (preparer)
        window.setPreparer(std::move(preparer));
    window.exec();
    return success();
}

// A preparer that previews without real data. Each dataset name the layout mentions gets a
// SampleDataSource, and every variable reads as an empty string.
PreviewWindow::Preparer DesignerWindow::samplePreparer()
{
    return [](const report::Report &layout) -> Result<report::PreparedReport> {
        QStringList names;
        // Matches a qualified field reference such as [Orders."Total"] and captures the dataset
        // name, here Orders; spaces are allowed around the name and the dot.
        static const QRegularExpression qualified(QStringLiteral("\\[\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*\""));
        for (const report::ReportPage &page : layout.pages()) {
            names << page.dataset();
            for (const ReportBand &band : page.bands()) {
                names << band.dataset();
                for (const auto &object : band.objects()) {
                    QString text;
                    if (object->kind() == ReportObject::Kind::Text)
                        text = static_cast<const report::TextObject &>(*object).text();
                    else if (object->kind() == ReportObject::Kind::Barcode)
                        text = static_cast<const report::BarcodeObject &>(*object).text();
                    else
                        continue;
                    auto it = qualified.globalMatch(text);
                    while (it.hasNext())
                        names << it.next().captured(1);
                }
            }
        }
        // Pages and bands without a dataset add empty names, dropped here; removeDuplicates only
        // drops exact, case-sensitive repeats.
        names.removeAll(QString());
        names.removeDuplicates();
        std::map<QString, std::unique_ptr<report::SampleDataSource>> sources;
        report::ReportRunner runner(layout);
        for (const QString &name : names) {
            // Sources are keyed by the upper-cased name, so "Orders" and "orders" share one source
            // while each spelling is still registered with the runner. The map outlives run(),
            // which needs the raw pointers given to it.
            auto &source = sources[name.toUpper()];
            if (!source)
                source = std::make_unique<report::SampleDataSource>(3);
            runner.setDataSource(name, source.get());
        }
        runner.setVariableProvider([](const QString &) { return QVariant(QString()); });
        runner.setVCardMaker(&cardio::CardQrVCard::text);
        return runner.run();
    };
}

void DesignerWindow::setFields(const QStringList &fields) { m_panel->setFields(fields); }

DesignSelection DesignerWindow::selection() const { return m_canvas->selection(); }

bool DesignerWindow::isModified() const { return !m_undo->isClean(); }

// Keeps the canvas on its current page when that page still exists, otherwise on page 0, then
// pushes the current selection to the panel and the buttons.
void DesignerWindow::refresh()
{
    m_canvas->setReport(&m_report, m_canvas->pageIndex() < int(m_report.pages().size()) ? m_canvas->pageIndex() : 0);
    selectionChanged(m_canvas->selection());
    m_canvas->update();
}

void DesignerWindow::updateTitle()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("Yeni Rapor") : QFileInfo(m_path).fileName();
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1%2").arg(name, isModified() ? QStringLiteral(" *") : QString()));
}

// Turns the selection's indices into a band and an object, with bounds checks, so a stale index
// shows an empty panel instead of reading past the lists. Delete needs an object; removing a band
// needs a band.
void DesignerWindow::selectionChanged(const DesignSelection &selected)
{
    const report::ReportPage *page = m_canvas->page();
    const ReportBand *band = page && selected.band >= 0 && selected.band < int(page->bands().size())
                                 ? &page->bands()[size_t(selected.band)]
                                 : nullptr;
    const ReportObject *object =
        band && selected.object >= 0 && selected.object < band->objectCount() ? band->object(selected.object) : nullptr;
    m_panel->load(band, object);
    m_deleteButton->setEnabled(object != nullptr);
    m_removeBandButton->setEnabled(band != nullptr);
}

// The selection's indices belong to the previous page, so it is cleared along with the panel.
void DesignerWindow::pageChosen(int index)
{
    m_canvas->setReport(&m_report, index);
    m_canvas->setSelection({});
    selectionChanged({});
}

// Called by the canvas before a mouse or keyboard drag changes the layout directly; the snapshot
// and selection are held until editFinished().
void DesignerWindow::editStarted()
{
    m_pendingBefore = m_report.toXml();
    m_pendingSelection = m_canvas->selection();
}

void DesignerWindow::editFinished(const QString &what, int mergeKey)
{
    const QByteArray after = m_report.toXml();
    // A press without movement, or a drag back to the start, leaves the XML equal and adds no undo
    // step. mergeKey lets repeated arrow steps on the same selection merge into one step.
    if (after != m_pendingBefore) {
        m_undo->push(new LayoutChange(what, m_pendingBefore, after, m_pendingSelection, m_canvas->selection(), mergeKey,
                                      [this](const QByteArray &xml, const DesignSelection &s) { restore(xml, s); }));
    }
    m_pendingBefore.clear();
    // The panel shows the new position and size.
    selectionChanged(m_canvas->selection());
}

void DesignerWindow::change(const QString &what, int mergeKey, const std::function<void()> &edit,
                            const DesignSelection &selectionAfter)
{
    // The snapshots compare the whole serialized layout, so any edit, including one by the panel's
    // callback, is caught without knowing what it touched.
    const QByteArray before = m_report.toXml();
    const DesignSelection selectionBefore = m_canvas->selection();
    edit();
    const QByteArray after = m_report.toXml();
    // Nothing changed: no undo step, and the canvas is not reset or reselected either.
    if (after == before)
        return;
    m_undo->push(new LayoutChange(what, before, after, selectionBefore, selectionAfter, mergeKey,
                                  [this](const QByteArray &xml, const DesignSelection &s) { restore(xml, s); }));
    // Setting the same page again makes the canvas reread the page after an edit that may have
    // added or removed bands or objects.
    m_canvas->setReport(&m_report, m_canvas->pageIndex());
    // The selection is set only when it differs from the canvas's current one.
    if (selectionAfter != m_canvas->selection()) {
        m_canvas->setSelection(selectionAfter);
    }
    m_canvas->update();
}

// The callback each LayoutChange gets for undo and redo: it reloads the given XML into the report
// in place and reselects what was selected on that side of the step.
void DesignerWindow::restore(const QByteArray &xml, const DesignSelection &selected)
{
    Result<void> loaded = m_report.loadFromXml(xml);
    if (!loaded) {
        // Our own output; should it ever fail to read back, say so rather than show a half layout silently.
        MessageBox::showError(loaded.error(), this);
        return;
    }
    // The restored layout may have fewer pages than the one shown, so the page index is clamped to
    // the last page.
    m_canvas->setReport(&m_report, std::min(m_canvas->pageIndex(), int(m_report.pages().size()) - 1));
    m_canvas->setSelection(selected);
    selectionChanged(m_canvas->selection());
    m_canvas->update();
}

// Tries prefix1, prefix2, ... and returns the first name used by neither an object nor a band
// anywhere in the report; with Memo1 and Memo2 taken, Memo3.
QString DesignerWindow::uniqueName(const QString &prefix) const
{
    auto &report = const_cast<report::Report &>(m_report);
    for (int i = 1;; ++i) {
        const QString name = prefix + QString::number(i);
        if (!report.findObject(name) && !report.findBand(name))
            return name;
    }
}

// Adds a new object to the selected band, or to the first band when only a page is selected, as
// one undo step. Afterwards the new object is selected and the canvas has focus, so the arrow keys
// move it right away.
void DesignerWindow::addObject(std::unique_ptr<ReportObject> object, const QString &prefix, const QString &what)
{
    report::ReportPage *page = m_canvas->page();
    DesignSelection selected = m_canvas->selection();
    if (!page || page->bands().empty()) {
        MessageBox::information(QStringLiteral("Önce bir bant ekleyin."), this);
        return;
    }
    if (selected.band < 0)
        selected.band = 0;
    ReportBand &band = page->bands()[size_t(selected.band)];
    object->setName(uniqueName(prefix));
    // Inside the band where it can be seen: a box no taller than the band.
    QRectF g = object->geometry();
    if (object->kind() != ReportObject::Kind::Line && g.height() > band.height())
        g.setHeight(std::max(DesignCanvas::kStep, band.height()));
    object->setGeometry(g);
    // The object is appended, so the count before the add is its index after it, and that index is
    // what gets selected.
    const int index = band.objectCount();
    // std::function needs a copyable callback, which cannot hold a unique_ptr, so the object is
    // passed as a raw pointer and owned again inside the callback.
    auto *raw = object.release();
    change(what, -1, [&band, raw] { band.addObject(std::unique_ptr<ReportObject>(raw)); }, {selected.band, index});
    m_canvas->setFocus();
}

void DesignerWindow::addText()
{
    auto text = std::make_unique<report::TextObject>();
    // A 40 × 5 mm box with placeholder text, in Arial at the default size.
    text->setGeometry(QRectF(0, 0, 40 * report::kUnitsPerMm, 5 * report::kUnitsPerMm));
    text->setText(QStringLiteral("Metin"));
    text->setFontFamily(QStringLiteral("Arial"));
    text->setFontSize(kDefaultFontSize);
    addObject(std::move(text), QStringLiteral("Memo"), QStringLiteral("Metin ekle"));
}

void DesignerWindow::addLine()
{
    auto line = std::make_unique<report::LineObject>();
    // A horizontal line: 50 mm wide with zero height, which addObject leaves as it is.
    line->setGeometry(QRectF(0, 0, 50 * report::kUnitsPerMm, 0));
    addObject(std::move(line), QStringLiteral("Line"), QStringLiteral("Çizgi ekle"));
}

void DesignerWindow::addPicture()
{
    auto picture = std::make_unique<report::PictureObject>();
    picture->setGeometry(QRectF(0, 0, 30 * report::kUnitsPerMm, 30 * report::kUnitsPerMm));
    // A 30 × 30 mm picture with a frame on all four sides.
    picture->setFrame(ReportObject::FrameAll);
    addObject(std::move(picture), QStringLiteral("Picture"), QStringLiteral("Resim ekle"));
}

void DesignerWindow::addBarcode()
{
    // A QR code of the card: what a printed list or information form most often wants.
    auto code = std::make_unique<report::BarcodeObject>();
    code->setGeometry(QRectF(0, 0, 25 * report::kUnitsPerMm, 25 * report::kUnitsPerMm));
    code->setContent(report::BarcodeObject::Content::VCard);
    addObject(std::move(code), QStringLiteral("Barcode"), QStringLiteral("Barkod ekle"));
}

void DesignerWindow::deleteSelected()
{
    const DesignSelection selected = m_canvas->selection();
    report::ReportPage *page = m_canvas->page();
    // Needs a selected object whose band exists on the page; an object index past the band's list
    // is checked below.
    if (!page || !selected.hasObject() || selected.band >= int(page->bands().size()))
        return;
    ReportBand &band = page->bands()[size_t(selected.band)];
    if (selected.object >= band.objectCount())
        return;
    ReportObject *object = band.object(selected.object);
    // The object is removed by pointer. Afterwards the band stays selected without an object.
    change(QStringLiteral("Sil"), -1, [&band, object] { band.removeObject(object); }, {selected.band, -1});
}

// The copy lives in the window, not the system clipboard, and is a clone, so it outlives deleting
// or changing the original.
void DesignerWindow::copySelected()
{
    const DesignSelection selected = m_canvas->selection();
    const report::ReportPage *page = m_canvas->page();
    if (!page || !selected.hasObject() || selected.band >= int(page->bands().size()))
        return;
    const ReportBand &band = page->bands()[size_t(selected.band)];
    if (selected.object < band.objectCount())
        m_clipboard = band.object(selected.object)->clone();
}

// Only the delete changes the layout, so a cut is one undo step, "Sil".
void DesignerWindow::cutSelected()
{
    copySelected();
    deleteSelected();
}

void DesignerWindow::paste()
{
    if (!m_clipboard)
        return;
    // Pastes a clone, so the clipboard can be pasted again.
    std::unique_ptr<ReportObject> copy = m_clipboard->clone();
    // Beside the original rather than over it, where it could not be told apart.
    copy->setGeometry(copy->geometry().translated(DesignCanvas::kStep, DesignCanvas::kStep));
    // The clipboard moves with each paste, so each paste lands one more step away: an original at
    // (0, 0) gives (3.78, 3.78), then (7.56, 7.56).
    m_clipboard->setGeometry(copy->geometry());
    // The name prefix follows the kind; text and any other kind use Memo.
    QString prefix = QStringLiteral("Memo");
    if (copy->kind() == ReportObject::Kind::Line)
        prefix = QStringLiteral("Line");
    else if (copy->kind() == ReportObject::Kind::Picture)
        prefix = QStringLiteral("Picture");
    else if (copy->kind() == ReportObject::Kind::Barcode)
        prefix = QStringLiteral("Barcode");
    addObject(std::move(copy), prefix, QStringLiteral("Yapıştır"));
}

void DesignerWindow::bringToFront() { reorderSelected(true); }
void DesignerWindow::sendToBack() { reorderSelected(false); }

// Moves the selected object to the end of its band's list (toFront) or to its start, as one undo
// step. The band is rebuilt from clones in the new order: with A, B, C and A selected, toFront
// gives B, C, A and selects index 2.
void DesignerWindow::reorderSelected(bool toFront)
{
    const DesignSelection selected = m_canvas->selection();
    report::ReportPage *page = m_canvas->page();
    if (!page || !selected.hasObject() || selected.band >= int(page->bands().size()))
        return;
    ReportBand &band = page->bands()[size_t(selected.band)];
    if (selected.object >= band.objectCount())
        return;
    const int last = band.objectCount() - 1;
    change(toFront ? QStringLiteral("Öne getir") : QStringLiteral("Arkaya gönder"), -1,
           [&band, &selected, toFront] {
               std::vector<std::unique_ptr<ReportObject>> order;
               for (int i = 0; i < band.objectCount(); ++i)
                   order.push_back(band.object(i)->clone());
               std::unique_ptr<ReportObject> moved = std::move(order[size_t(selected.object)]);
               order.erase(order.begin() + selected.object);
               order.insert(toFront ? order.end() : order.begin(), std::move(moved));
               while (band.objectCount() > 0)
                   band.removeObject(band.object(0));
               for (auto &object : order)
                   band.addObject(std::move(object));
           },
           {selected.band, toFront ? last : 0});
}

// The canvas selects what was under the mouse before it asks for this menu. Cut, copy, delete and
// the order actions need an object. Paste needs both a clipboard and a band, since it pastes into
// the selected band. The add actions are always enabled and report when there is no band.
void DesignerWindow::showContextMenu(const QPoint &globalPos)
{
    const bool object = m_canvas->selection().hasObject();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("canvasMenu"));
    menu.addAction(QStringLiteral("Kes"), this, &DesignerWindow::cutSelected)->setEnabled(object);
    menu.addAction(QStringLiteral("Kopyala"), this, &DesignerWindow::copySelected)->setEnabled(object);
    menu.addAction(QStringLiteral("Yapıştır"), this, &DesignerWindow::paste)
        ->setEnabled(m_clipboard && m_canvas->selection().hasBand());
    menu.addAction(QStringLiteral("Sil"), this, &DesignerWindow::deleteSelected)->setEnabled(object);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Öne Getir"), this, &DesignerWindow::bringToFront)->setEnabled(object);
    menu.addAction(QStringLiteral("Arkaya Gönder"), this, &DesignerWindow::sendToBack)->setEnabled(object);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Metin Ekle"), this, &DesignerWindow::addText);
    menu.addAction(QStringLiteral("Çizgi Ekle"), this, &DesignerWindow::addLine);
    menu.addAction(QStringLiteral("Resim Ekle"), this, &DesignerWindow::addPicture);
    menu.addAction(QStringLiteral("Barkod Ekle"), this, &DesignerWindow::addBarcode);
    menu.exec(globalPos);
}

// Inserts a band at the place its type has in bandTypes(): after the last band whose type comes no
// later. With types at order 0, 1 and 3 on the page and a new type at order 2, it goes in at
// position 2, between the second and third bands.
void DesignerWindow::addBand(ReportBand::Type type)
{
    report::ReportPage *page = m_canvas->page();
    if (!page)
        return;
    // Bands keep the order in which they print.
    const int order = int(bandTypes().indexOf(type));
    int position = 0;
    // A new master data band takes the page's dataset, or, when the page has none, the dataset of
    // the first master data band already on the page.
    QString dataset = page->dataset();
    for (int i = 0; i < int(page->bands().size()); ++i) {
        const ReportBand &b = page->bands()[size_t(i)];
        if (int(bandTypes().indexOf(b.type())) <= order)
            position = i + 1;
        if (dataset.isEmpty() && b.type() == ReportBand::Type::MasterData)
            dataset = b.dataset();
    }
    QString prefix = ReportBand::typeName(type);
    // The name prefix is the type's name with its first letter upper-cased, numbered by
    // uniqueName.
    if (!prefix.isEmpty())
        prefix[0] = prefix[0].toUpper();
    ReportBand band(type, uniqueName(prefix));
    band.setHeight(kNewBandHeight);
    if (type == ReportBand::Type::MasterData)
        band.setDataset(dataset);
    change(QStringLiteral("Bant ekle"), -1,
           [page, position, &band] {
               auto &bands = page->bands();
               // band is moved into the page inside the callback, which change() runs exactly
               // once. The new band is then selected.
               bands.insert(bands.begin() + position, std::move(band));
           },
           {position, -1});
}

void DesignerWindow::removeBand()
{
    const DesignSelection selected = m_canvas->selection();
    report::ReportPage *page = m_canvas->page();
    if (!page || selected.band < 0 || selected.band >= int(page->bands().size()))
        return;
    const ReportBand &band = page->bands()[size_t(selected.band)];
    // Only a band with objects asks before deleting; an empty band goes at once. Either way undo
    // brings it back.
    if (band.objectCount() > 0
        && !MessageBox::question(
            QStringLiteral("\"%1\" bandı üzerindeki nesnelerle birlikte silinsin mi?").arg(band.name()), this))
        return;
    const int index = selected.band;
    change(QStringLiteral("Bandı sil"), -1, [page, index] { page->bands().erase(page->bands().begin() + index); }, {});
}

// The dialog starts from the page's current values; cancelling makes no change. Values applied
// unchanged leave the XML equal, so they add no undo step.
void DesignerWindow::pageSetup()
{
    report::ReportPage *page = m_canvas->page();
    if (!page)
        return;
    const std::optional<PageSetupDialog::Values> chosen =
        PageSetupDialog::ask(PageSetupDialog::Values::of(*page), this);
    if (!chosen)
        return;
    change(
        QStringLiteral("Sayfa düzeni"), -1, [page, &chosen] { chosen->applyTo(*page); }, m_canvas->selection());
}

void DesignerWindow::preview()
{
    // Uses the preparer given by the caller, if any, otherwise sample data for every dataset the
    // layout names.
    Result<void> shown = PreviewWindow::showModal(m_report, m_preparer ? m_preparer : samplePreparer(), this);
    if (!shown)
        MessageBox::showError(shown.error(), this);
}

bool DesignerWindow::save()
{
    QString path = m_path;
    // A new layout asks for a path first. Cancelling returns false without saving, and a name
    // without the .fr3 extension gets it appended.
    if (path.isEmpty()) {
        path = FileChooser::saveFile(this, QStringLiteral("Rapor Düzenini Kaydet"), QDir::homePath(),
                                     QStringLiteral("Rapor dosyaları (*.fr3)"));
        if (path.isEmpty())
            return false;
        if (!path.endsWith(QStringLiteral(".fr3"), Qt::CaseInsensitive))
            path += QStringLiteral(".fr3");
    }
    Result<void> saved = m_report.saveToFile(path);
    if (!saved) {
        MessageBox::showError(saved.error(), this);
        return false;
    }
    m_path = path;
    // The saved state becomes the clean state, so the title loses its star and isModified() is
    // false until the next edit.
    m_undo->setClean();
    updateTitle();
    return true;
}

// True when the window may close: nothing to save, the user chose not to save (the changes are
// dropped), or the save worked. It is false only when a save was asked for and failed or was
// cancelled.
bool DesignerWindow::askToSave()
{
    if (!isModified())
        return true;
    if (!MessageBox::question(QStringLiteral("Rapor düzeninde yapılan değişiklikler kaydedilsin mi?"), this))
        return true;
    return save();
}

// The close button, Escape and closing the window all end here through reject().
void DesignerWindow::done(int result)
{
    // A failed save keeps the window open, so that nothing is lost.
    if (!askToSave())
        return;
    QDialog::done(result);
}

// Keys the focused child does not accept reach the dialog here. Ctrl+Y redoes as well as the
// platform's own redo keys. Delete removes the selected object, or the selected band when no
// object is selected. Other keys, Escape among them, go to QDialog.
void DesignerWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Undo)) {
        m_undo->undo();
    } else if (event->matches(QKeySequence::Redo)
               || (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
        m_undo->redo();
    } else if (event->matches(QKeySequence::Save)) {
        save();
    } else if (event->matches(QKeySequence::Copy)) {
        copySelected();
    } else if (event->matches(QKeySequence::Cut)) {
        cutSelected();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (m_canvas->selection().hasObject())
            deleteSelected();
        else
            removeBand();
    } else {
        QDialog::keyPressEvent(event);
    }
}

} // namespace lorvan::ui
