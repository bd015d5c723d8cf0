/*
 * A modal dialog that shows a prepared report in a PreviewView, with a toolbar for paging, zoom,
 * text search, page set-up, printing, PDF export, and saving or opening prepared-report files. The
 * window owns the PreparedReport. When it is built from a layout, it also keeps the layout and the
 * Preparer that turns it into pages, so page set-up can rerun the Preparer on a changed copy.
 * Every swap of the report goes through showPages: it hands the pages to the view, resets the
 * search state and enables or disables the buttons. Page moves go through goToPage, which moves
 * the view and then refreshes the label, spin box and arrow buttons. The view's two signals keep
 * the toolbar in step when the user scrolls or zooms inside the view itself.
 */
#include "ui/report/PreviewWindow.h"

#include "core/report/PdfExport.h"
#include "headless/reportdoc/PageSearch.h"
#include "headless/reportdoc/PreparedReportFile.h"
#include "ui/FileChooser.h"
#include "ui/MessageBox.h"
#include "ui/report/PageSetupDialog.h"
#include "ui/report/PreviewView.h"
#include "ui/report/ReportPrinter.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lorvan::ui {

namespace {

const QString kPdfFilter = QStringLiteral("PDF dosyaları (*.pdf)");
const QString kPreparedFilter = QStringLiteral("Hazır raporlar (*.lrp)");

// Indices into the zoom combo box, in the order the constructor adds its items: the two fitting
// modes, then one entry per PreviewView::zoomSteps() value from FirstPercent on. For example, if
// the steps began 50, 100, then index 3 would be 100%.
enum ZoomEntry { WholePage, PageWidth, FirstPercent };

// Buttons are not auto-default, so Enter in the search box or page box does not press one of them
// as the dialog's default. They take focus only by Tab, so a click leaves the keyboard focus where
// it was.
QPushButton *button(const QString &text, const QString &name, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Appends the extension only when the path does not already end with it, compared
// case-insensitively. For example, "rapor" becomes "rapor.pdf" and "RAPOR.PDF" stays as it is.
QString withSuffix(QString path, const QString &suffix)
{
    if (!path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        path += QLatin1Char('.') + suffix;
    return path;
}

} // namespace

PreviewWindow::PreviewWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("previewWindow"));
    setWindowTitle(QStringLiteral("Önizleme"));
    setModal(true);

    m_first = button(QStringLiteral("|<"), QStringLiteral("firstPageButton"), QStringLiteral("İlk Sayfa (Home)"), this);
    m_prior =
        button(QStringLiteral("<"), QStringLiteral("priorPageButton"), QStringLiteral("Önceki Sayfa (PgUp)"), this);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    m_pageBox->setToolTip(QStringLiteral("Sayfa No"));
    // With keyboard tracking off, valueChanged fires only on Enter or focus loss, so typing "12"
    // does not jump to page 1 first.
    m_pageBox->setKeyboardTracking(false);
    m_next =
        button(QStringLiteral(">"), QStringLiteral("nextPageButton"), QStringLiteral("Sonraki Sayfa (PgDn)"), this);
    m_last = button(QStringLiteral(">|"), QStringLiteral("lastPageButton"), QStringLiteral("Son Sayfa (End)"), this);
    for (QPushButton *b : {m_first, m_prior, m_next, m_last})
        b->setMaximumWidth(36);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));

    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setToolTip(QStringLiteral("Yakınlaştırma (+ / -)"));
    m_zoomBox->addItem(QStringLiteral("Tüm Sayfa"));
    m_zoomBox->addItem(QStringLiteral("Sayfa Genişliği"));
    // One item per zoom step after the two fitting entries, which keeps the ZoomEntry arithmetic
    // valid.
    for (int percent : PreviewView::zoomSteps())
        m_zoomBox->addItem(QStringLiteral("%%1").arg(percent));

    m_searchBox = new QLineEdit(this);
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_searchBox->setPlaceholderText(QStringLiteral("Aranacak metin"));
    m_searchBox->setClearButtonEnabled(true);
    m_searchBox->setMinimumWidth(160);
    m_find = button(QStringLiteral("Bul"), QStringLiteral("findButton"), QStringLiteral("Sonrakini Bul (F3)"), this);

    m_pageSetup = button(QStringLiteral("Sayfa Düzeni"), QStringLiteral("pageSetupButton"),
                         QStringLiteral("Kağıt, yön ve kenar boşlukları"), this);
    m_print = button(QStringLiteral("Yazdır"), QStringLiteral("printButton"), QStringLiteral("Yazdır (Ctrl+P)"), this);
    m_pdf =
        button(QStringLiteral("PDF"), QStringLiteral("pdfButton"), QStringLiteral("PDF dosyası olarak kaydet"), this);
    m_save =
        button(QStringLiteral("Kaydet"), QStringLiteral("saveButton"), QStringLiteral("Hazır raporu kaydet"), this);
    m_open = button(QStringLiteral("Aç"), QStringLiteral("openButton"), QStringLiteral("Hazır rapor aç"), this);
    m_close = button(QStringLiteral("Kapat"), QStringLiteral("closeButton"), QStringLiteral("Kapat (Esc)"), this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_print);
    bar->addWidget(m_pdf);
    bar->addWidget(m_open);
    bar->addWidget(m_save);
    bar->addWidget(m_pageSetup);
    bar->addSpacing(12);
    bar->addWidget(m_zoomBox);
    bar->addSpacing(12);
    bar->addWidget(m_first);
    bar->addWidget(m_prior);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addWidget(m_pageLabel);
    bar->addSpacing(12);
    bar->addWidget(m_searchBox, 1);
    bar->addWidget(m_find);
    bar->addSpacing(12);
    bar->addWidget(m_close);

    m_view = new PreviewView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);

    connect(m_first, &QPushButton::clicked, this, &PreviewWindow::firstPage);
    connect(m_prior, &QPushButton::clicked, this, &PreviewWindow::priorPage);
    connect(m_next, &QPushButton::clicked, this, &PreviewWindow::nextPage);
    connect(m_last, &QPushButton::clicked, this, &PreviewWindow::lastPage);
    // The spin box counts from 1 and the view from 0. The check skips a move to the page already
    // shown.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) {
        if (value - 1 != m_view->currentPage())
            goToPage(value - 1);
    });
    connect(m_zoomBox, &QComboBox::activated, this, &PreviewWindow::zoomChosen);
    connect(m_find, &QPushButton::clicked, this, [this] { findNext(m_searchBox->text()); });
    connect(m_searchBox, &QLineEdit::returnPressed, this, [this] { findNext(m_searchBox->text()); });
    connect(m_pageSetup, &QPushButton::clicked, this, &PreviewWindow::pageSetup);
    connect(m_print, &QPushButton::clicked, this, &PreviewWindow::print);
    connect(m_pdf, &QPushButton::clicked, this, &PreviewWindow::exportPdf);
    connect(m_save, &QPushButton::clicked, this, &PreviewWindow::saveReport);
    connect(m_open, &QPushButton::clicked, this, &PreviewWindow::openReport);
    // Closing rejects the dialog, which ends exec() in showModal.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // Scrolling or zooming inside the view reaches the toolbar only through these two signals.
    connect(m_view, &PreviewView::currentPageChanged, this, &PreviewWindow::updatePageState);
    connect(m_view, &PreviewView::zoomChanged, this, &PreviewWindow::updateZoomBox);

    // The window takes 85% of the primary screen's available size, and keeps its default size when
    // there is no screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 0.85);
    // With no report yet, showPages sets the page range to 0..0 and disables printing, PDF, saving
    // and search.
    showPages();
    m_view->setFocus();
}

// Members such as m_prepared are destroyed before the QWidget base deletes its child widgets.
// Detaching the view first keeps it from holding a pointer to a destroyed report.
PreviewWindow::~PreviewWindow() { m_view->setReport(nullptr); }

// Dropping the layout and preparer turns pageSetup into a no-op, and showPages disables its
// button.
void PreviewWindow::setPreparedReport(report::PreparedReport report)
{
    m_prepared = std::move(report);
    m_layout.clear();
    m_preparer = nullptr;
    showPages();
}

// The preparer runs before any member changes, so on an error the window keeps whatever it showed
// before.
Result<void> PreviewWindow::setReportLayout(const report::Report &layout, Preparer preparer)
{
    Result<report::PreparedReport> prepared = preparer(layout);
    if (!prepared)
        return prepared.error();
    m_prepared = std::move(prepared).value();
    m_layout = layout;
    m_preparer = std::move(preparer);
    showPages();
    return success();
}

// The window lives on the stack for the duration of exec(). Once the layout was prepared, the
// result is success however the window was closed.
Result<void> PreviewWindow::showModal(const report::Report &layout, Preparer preparer, QWidget *parent)
{
    PreviewWindow window(parent);
    Result<void> set = window.setReportLayout(layout, std::move(preparer));
    if (!set)
        return set;
    window.exec();
    return success();
}

void PreviewWindow::showModal(report::PreparedReport report, QWidget *parent)
{
    PreviewWindow window(parent);
    window.setPreparedReport(std::move(report));
    window.exec();
}

void PreviewWindow::showPages()
{
    // Hits from the old pages mean nothing for the new ones. Clearing m_lastSearch makes the next
    // findNext start afresh on the page in sight.
    m_hitPage = m_hitItem = -1;
    m_lastSearch.clear();
    // The address never changes, but the contents behind it were replaced, so the view is told
    // again.
    m_view->setReport(&m_prepared);
    const bool any = m_prepared.pageCount() > 0;
    // The range is 1..count, or 0..0 for an empty report so the box can show 0.
    m_pageBox->setRange(any ? 1 : 0, m_prepared.pageCount());
    // Page set-up needs a preparer to rerun the layout, so it is offered only when one is kept.
    m_pageSetup->setEnabled(bool(m_preparer));
    for (QWidget *w : {static_cast<QWidget *>(m_print), static_cast<QWidget *>(m_pdf), static_cast<QWidget *>(m_save),
                       static_cast<QWidget *>(m_find)})
        w->setEnabled(any);
    updatePageState();
    updateZoomBox();
}

int PreviewWindow::currentPage() const { return m_view->currentPage(); }

QString PreviewWindow::pageText() const { return m_pageLabel->text(); }

void PreviewWindow::updatePageState()
{
    const int count = m_prepared.pageCount();
    // The label uses 1-based numbers, with 0 when there are no pages. For page index 4 of 10 it
    // reads 5 / 10; on the last page current equals count, which disables next and last.
    const int current = count > 0 ? m_view->currentPage() + 1 : 0;
    m_pageLabel->setText(QStringLiteral("Sayfa %1 / %2").arg(current).arg(count));
    {
        // Blocking signals stops the valueChanged handler from calling goToPage again for a value
        // set here.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setValue(current);
    }
    m_first->setEnabled(current > 1);
    m_prior->setEnabled(current > 1);
    m_next->setEnabled(current < count);
    m_last->setEnabled(current < count);
}

void PreviewWindow::updateZoomBox()
{
    switch (m_view->zoomMode()) {
    case PreviewView::ZoomMode::WholePage:
        m_zoomBox->setCurrentIndex(WholePage);
        return;
    case PreviewView::ZoomMode::PageWidth:
        m_zoomBox->setCurrentIndex(PageWidth);
        return;
    case PreviewView::ZoomMode::Percent:
        break;
    }
    // A percent that is not among the zoom steps leaves the combo box's selection as it was.
    const int step = PreviewView::zoomSteps().indexOf(m_view->zoomPercent());
    if (step >= 0)
        m_zoomBox->setCurrentIndex(FirstPercent + step);
}

// Connected to activated, which fires only on a user choice, so setCurrentIndex in updateZoomBox
// does not loop back here. Indices past the last step are ignored.
void PreviewWindow::zoomChosen(int index)
{
    if (index == WholePage)
        m_view->setZoom(PreviewView::ZoomMode::WholePage);
    else if (index == PageWidth)
        m_view->setZoom(PreviewView::ZoomMode::PageWidth);
    else if (index >= FirstPercent && index - FirstPercent < PreviewView::zoomSteps().size())
        m_view->setZoom(PreviewView::ZoomMode::Percent, PreviewView::zoomSteps().at(index - FirstPercent));
}

// These four compute the target without clamping. For example, priorPage on page 0 passes -1, and
// lastPage on an empty report passes -1.
void PreviewWindow::firstPage() { goToPage(0); }
void PreviewWindow::priorPage() { goToPage(m_view->currentPage() - 1); }
void PreviewWindow::nextPage() { goToPage(m_view->currentPage() + 1); }
void PreviewWindow::lastPage() { goToPage(m_prepared.pageCount() - 1); }

void PreviewWindow::goToPage(int index)
{
    // The toolbar is refreshed here directly as well as through currentPageChanged.
    m_view->goToPage(index);
    updatePageState();
}

bool PreviewWindow::findNext(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Repeating the same text continues after the last hit (m_hitPage, m_hitItem). New text
    // restarts on the page in sight with item -1, before its first item.
    if (text != m_lastSearch) {
        // A new search starts on the page in sight.
        m_lastSearch = text;
        m_hitPage = m_view->currentPage();
        m_hitItem = -1;
    }
    // The searcher is built per call over the pages currently held.
    const report::PageSearch search(m_prepared);
    const report::PageSearch::Hit hit = search.findNext(text, m_hitPage, m_hitItem);
    // When nothing more is found, the mark is cleared but the last hit position is kept.
    if (!hit.isValid()) {
        m_view->setHighlight(-1, {});
        MessageBox::information(QStringLiteral("\"%1\" bulunamadı.").arg(text), this);
        return false;
    }
    m_hitPage = hit.page;
    m_hitItem = hit.item;
    // The view moves to the page first and then marks the hit rectangle on it.
    goToPage(hit.page);
    m_view->setHighlight(hit.page, hit.rect);
    return true;
}

void PreviewWindow::pageSetup()
{
    // The dialog starts from the first page's values, and the chosen values are applied to every
    // page of a copy of the layout.
    if (!m_preparer || m_layout.pages().empty())
        return;
    const std::optional<PageSetupDialog::Values> chosen =
        PageSetupDialog::ask(PageSetupDialog::Values::of(m_layout.pages().front()), this);
    if (!chosen)
        return;
    report::Report changed = m_layout;
    for (report::ReportPage &page : changed.pages())
        chosen->applyTo(page);
    // Only the changed copy is prepared. Layout and pages are replaced together, and only on
    // success.
    Result<report::PreparedReport> prepared = m_preparer(changed);
    if (!prepared) {
        // The pages in sight stay as they were.
        MessageBox::showError(prepared.error(), this);
        return;
    }
    // The page index is taken before the pages are replaced, so the reader returns to the same
    // index in the new pages.
    const int page = m_view->currentPage();
    m_prepared = std::move(prepared).value();
    m_layout = std::move(changed);
    showPages();
    goToPage(page);
}

void PreviewWindow::print()
{
    if (m_prepared.pageCount() == 0)
        return;
    // The printer gets the current page. Only an error is reported; the bool result is not used
    // here.
    Result<bool> printed = ReportPrinter::print(m_prepared, this, m_view->currentPage());
    if (!printed)
        MessageBox::showError(printed.error(), this);
}

void PreviewWindow::exportPdf()
{
    if (m_prepared.pageCount() == 0)
        return;
    QString path = FileChooser::saveFile(this, QStringLiteral("PDF Olarak Kaydet"), QDir::homePath(), kPdfFilter);
    // An empty path means the file chooser was cancelled.
    if (path.isEmpty())
        return;
    path = withSuffix(path, QStringLiteral("pdf"));
    Result<void> written = report::PdfExport::write(m_prepared, path);
    if (!written)
        MessageBox::showError(written.error(), this);
}

void PreviewWindow::saveReport()
{
    if (m_prepared.pageCount() == 0)
        return;
    QString path =
        FileChooser::saveFile(this, QStringLiteral("Hazır Raporu Kaydet"), QDir::homePath(), kPreparedFilter);
    if (path.isEmpty())
        return;
    // The extension comes from PreparedReportFile::kSuffix, so saved files match the open filter's
    // format.
    path = withSuffix(path, QString::fromLatin1(report::PreparedReportFile::kSuffix));
    Result<void> written = report::PreparedReportFile::write(m_prepared, path);
    if (!written)
        MessageBox::showError(written.error(), this);
}

void PreviewWindow::openReport()
{
    const QString path =
        FileChooser::openFile(this, QStringLiteral("Hazır Rapor Aç"), QDir::homePath(), kPreparedFilter);
    if (path.isEmpty())
        return;
    Result<report::PreparedReport> read = report::PreparedReportFile::read(path);
    if (!read) {
        // The pages in sight stay.
        MessageBox::showError(read.error(), this);
        return;
    }
    // Opened files carry no layout, so setPreparedReport leaves page set-up off for them.
    setPreparedReport(std::move(read).value());
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    // Print runs for the Print key or for Ctrl+P with no other modifier. F3 repeats the search
    // with the text in the box.
    if (event->matches(QKeySequence::Print)
        || (event->key() == Qt::Key_P && event->modifiers() == Qt::ControlModifier)) {
        print();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        findNext(m_searchBox->text());
        return;
    }
    // Shift is allowed along with no modifier, so a "+" typed with Shift still zooms. Any other
    // key falls through to QDialog, which handles Esc.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ShiftModifier) {
        switch (event->key()) {
        case Qt::Key_PageUp:
            priorPage();
            return;
        case Qt::Key_PageDown:
            nextPage();
            return;
        case Qt::Key_Home:
            firstPage();
            return;
        case Qt::Key_End:
            lastPage();
            return;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            m_view->zoomIn();
            return;
        case Qt::Key_Minus:
            m_view->zoomOut();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace lorvan::ui
