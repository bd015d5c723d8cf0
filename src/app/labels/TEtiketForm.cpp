/*
 * Shows the card list used for label printing over EtiketTB. It has a read-only grid with a SEC
 * check box per card, a filter box per column under the header, a panel naming the filter, and
 * buttons to tick all, clear all, open the template wizard or open the template selection. Each
 * filter change becomes an SQL condition through CardFilter, and EtiketTB is reopened with it, so
 * the rows shown, counted and later printed are the same. Pending ticks are posted before a
 * requery, before the selection window opens and on closing.
 */
#include "app/labels/TEtiketForm.h"

#include "app/data/TDM.h"
#include "app/labels/LabelPrinting.h"
#include "app/labels/SelectionFlagModel.h"
#include "app/labels/TSablonForm.h"
#include "app/labels/TSablonSecForm.h"
#include "core/StopRequest.h"
#include "core/settings/ProgramFolder.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "headless/labels/LabelReport.h"
#include "ui/GridHeaderView.h"
#include "ui/ReadOnlyGrid.h"
#include "ui/WindowPlacement.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

namespace lorvan::app {

namespace {

// One grid column: the caption shown, the KART field, the starting width in pixels, and whether it
// is shown at first.
struct Column {
    const char *caption;
    const char *field;
    int width;
    bool visible;
};

// In the order of CardFilter::gridColumns().
const Column kColumns[] = {
    {"Seç", "SEC", 30, true},
    {"Adı Soyadı", "ADI_SOYADI", 200, true},
    {"Firma Ünvanı", "UNVANI", 200, true},
    {"Mesleği", "MESLEGI", 100, false},
    {"Grubu", "GRUP", 100, true},
    {"Ö.Kod 1", "OZEL_KOD_1", 60, true},
    {"Ö.Kod 2", "OZEL_KOD_2", 60, true},
    {"Ö.Kod 3", "OZEL_KOD_3", 60, true},
    {"İş İl", "IS_IL", 100, true},
    {"İş İlçe", "IS_ILCE", 100, true},
    {"İş Tel 1", "IS_TEL_1", 100, true},
    {"İş Tel 2", "IS_TEL_2", 100, true},
    {"Faks", "FAKS", 100, false},
    {"Web", "WEB", 200, false},
    {"E-Posta", "MAIL", 200, false},
    {"Cep Tel 1", "CEP_TEL_1", 100, true},
    {"Cep Tel 2", "CEP_TEL_2", 100, true},
    {"Sicil No", "SICIL_NO", 100, false},
    {"Doğum Yeri", "DOGUM_YERI", 150, false},
    {"Doğum Tarihi", "DOGUM_TARIHI", 100, false},
    {"Bağkur No", "BAGKUR", 100, false},
    {"Ssk No", "SSK", 100, false},
    {"T.C.Kimlik No", "TCKIMLIK", 90, false},
};

// The layout key passed to GYukle on opening and to GKaydet in done.
const QString kLayout = QStringLiteral("ETIKET");
// The base query. applyFilter appends " WHERE " and the filter condition to it; with no filter it
// is used as is.
const QString kSelect = QStringLiteral("SELECT * FROM KART");

// A replacement for opening the wizard. While it is empty, openWizard shows TSablonForm. The
// selection opener below works the same way.
TEtiketForm::Opener &wizardOpener()
{
    static TEtiketForm::Opener o;
    return o;
}

TEtiketForm::Opener &selectionOpener()
{
    static TEtiketForm::Opener o;
    return o;
}

} // namespace

TEtiketForm::TEtiketForm(TDM *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("EtiketForm"));
    setWindowTitle(QStringLiteral("Etiket"));
    setSizeGripEnabled(true);
    resize(900, 600);
    // Installed on every construction. setHandler replaces the earlier handler, so only one is
    // ever in force.
    LabelPrinting::installPreviewHandler();

    auto *wizard = new QPushButton(QStringLiteral("Şablon Sihirbazı"), this);
    wizard->setObjectName(QStringLiteral("WizardButton"));
    auto *select = new QPushButton(QStringLiteral("Şablon Seç - Yazdır"), this);
    select->setObjectName(QStringLiteral("SelectButton"));
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton *b : {wizard, select, close})
        b->setMinimumHeight(40);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("SummaryText"));
    auto *topBar = new QHBoxLayout;
    topBar->addWidget(wizard);
    topBar->addWidget(select);
    topBar->addSpacing(12);
    topBar->addWidget(m_summary);
    topBar->addStretch();
    topBar->addWidget(close);

    auto *all = new QToolButton(this);
    all->setObjectName(QStringLiteral("SelectAllButton"));
    all->setToolTip(QStringLiteral("Hepsini Seç"));
    all->setText(QStringLiteral("✔"));
    auto *none = new QToolButton(this);
    none->setObjectName(QStringLiteral("SelectNoneButton"));
    none->setToolTip(QStringLiteral("Hiçbirini Seçme"));
    none->setText(QStringLiteral("✘"));
    auto *strip = new QVBoxLayout;
    strip->addWidget(all);
    strip->addWidget(none);
    strip->addStretch();

    // Filter panel: always shown, says what the list is filtered by.
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("FilterPanel"));
    panel->setFrameStyle(QFrame::StyledPanel);
    m_filterText = new QLabel(panel);
    m_filterText->setObjectName(QStringLiteral("FilterText"));
    m_clearFilter = new QPushButton(QStringLiteral("Süzmeyi Kaldır"), panel);
    m_clearFilter->setObjectName(QStringLiteral("ClearFilterButton"));
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    panelLayout->addWidget(m_filterText, 1);
    panelLayout->addWidget(m_clearFilter);

    // The model reads EtiketTB directly. The field list is built from kColumns, so model column i
    // is kColumns[i]. The index-based width, visibility and filter-box loops below rely on that.
    m_model = new SelectionFlagModel(&m_dm->EtiketTB, this);
    QStringList fields;
    for (const Column &c : kColumns)
        fields << QString::fromLatin1(c.field);
    m_model->setFields(fields);
    for (const Column &c : kColumns)
        m_model->setHeaderCaption(QString::fromLatin1(c.field), QString::fromUtf8(c.caption));
    // A refused tick is reported through the message dialog. Every data change, each tick
    // included, refreshes the count of selected cards.
    connect(m_model, &SelectionFlagModel::storeFailed, this, &TEtiketForm::showError);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TEtiketForm::showSummary);
    m_grid = new ui::ReadOnlyGrid(this);
    m_grid->setObjectName(QStringLiteral("EtiketGrid"));
    m_grid->setSourceModel(m_model);
    // Column 0 is the SEC check box column.
    m_grid->setFixedColumns({0});
    // This list is filtered by the database through the filter row below, so that the cards shown,
    // ticked and printed are the same rows: no filter of the grid's own on top of it.
    m_grid->header()->setFilterButtonsShown(false);

    // Filter row: one box per column under the header, kept over its column.
    m_filterRow = new QWidget(this);
    m_filterRow->setObjectName(QStringLiteral("FilterRow"));
    // Taken from a default line edit's size hint, so each box fits a standard edit in height.
    m_filterRow->setFixedHeight(QLineEdit().sizeHint().height());
    for (const Column &c : kColumns) {
        const QString field = QString::fromLatin1(c.field);
        // Columns CardFilter cannot filter get no box, so m_filterEdits lacks those fields.
        // placeFilterEdits and setColumnFilter both allow for that.
        if (!CardFilter::isFilterable(field))
            continue;
        auto *edit = new QLineEdit(m_filterRow);
        edit->setObjectName(QStringLiteral("Filter_") + field);
        edit->setPlaceholderText(filterHint());
        edit->setToolTip(filterHint());
        // The filter is applied only on editingFinished and only when the text differs from the
        // filter's current text for that field. Leaving a box unchanged therefore sends no
        // requery.
        connect(edit, &QLineEdit::editingFinished, this, [this, field, edit] {
            if (edit->text() != m_filter.text(field)) {
                m_filter.set(field, edit->text());
                applyFilter();
            }
        });
        m_filterEdits.insert(field, edit);
    }
    QHeaderView *header = m_grid->view()->horizontalHeader();
    // Every header resize, move or geometry change, and every horizontal scroll, places the boxes
    // again so each stays over its own column.
    connect(header, &QHeaderView::sectionResized, this, &TEtiketForm::placeFilterEdits);
    connect(header, &QHeaderView::sectionMoved, this, &TEtiketForm::placeFilterEdits);
    connect(header, &QHeaderView::geometriesChanged, this, &TEtiketForm::placeFilterEdits);
    connect(m_grid->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TEtiketForm::placeFilterEdits);

    auto *gridColumn = new QVBoxLayout;
    gridColumn->setSpacing(0);
    gridColumn->addWidget(panel);
    gridColumn->addWidget(m_filterRow);
    gridColumn->addWidget(m_grid, 1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(strip);
    middle->addLayout(gridColumn, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topBar);
    layout->addLayout(middle, 1);

    connect(wizard, &QPushButton::clicked, this, &TEtiketForm::openWizard);
    connect(select, &QPushButton::clicked, this, &TEtiketForm::openSelection);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(all, &QToolButton::clicked, this, [this] {
        if (auto done = setAll(QStringLiteral("E")); !done)
            showError(done.error().message);
    });
    connect(none, &QToolButton::clicked, this, [this] {
        if (auto done = setAll(QStringLiteral("H")); !done)
            showError(done.error().message);
    });
    connect(m_clearFilter, &QPushButton::clicked, this, &TEtiketForm::clearFilter);
    // Moving to another row stores a pending tick (the dataset posts when its row moves).
    connect(m_grid, &ui::ReadOnlyGrid::currentSourceRowChanged, this, [this](int row) {
        // The dataset posts a pending tick when its current row moves, so following the grid here
        // stores it. A negative row (no current row) and the row already current are ignored.
        if (row >= 0 && row != m_dm->EtiketTB.currentRow())
            m_dm->EtiketTB.setCurrentRow(row);
    });

    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")),
                            QStringLiteral("Etiket Formu"), /*sizeable*/ true);

    // Opening: all cards, the saved layout (or the starting one), every card unticked.
    m_dm->EtiketTB.close();
    m_dm->EtiketTB.setSelectSql(kSelect);
    // A failed open is shown but does not stop the window from being built.
    if (auto opened = m_dm->EtiketTB.open(); !opened)
        showError(opened.error().message);
    QTableView *view = m_grid->view();
    // Index i of the view is kColumns[i], because the model's field list was set from the same
    // array.
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        view->setColumnWidth(i, kColumns[i].width);
        m_grid->setColumnShown(i, kColumns[i].visible);
    }
    // The defaults (widths, visibility, sort by name) are all set before GYukle is called with
    // kLayout.
    m_grid->sortBy(1, Qt::AscendingOrder);
    m_dm->GYukle(view, kLayout);
    m_grid->showFixedColumns();
    // Every card is unticked on opening. The filter is still empty here, so the UPDATE covers all
    // of KART.
    if (auto cleared = setAll(QStringLiteral("H")); !cleared)
        showError(cleared.error().message);
    // The panel is filled once at opening; afterwards applyFilter keeps it current.
    showFilterPanel();
}

// Counts through a separate query on VMTS with the same condition as the list. The count therefore
// matches the ticked cards a print run would take. On failure, the label shows the error text
// instead of a count.
void TEtiketForm::showSummary()
{
    // The cards the printout takes: ticked and let through by the filter.
    auto cards = LabelReport::countSelectedCards(&m_dm->VMTS, m_filter.sqlCondition());
    m_summary->setText(cards ? LabelReport::selectionSummary(*cards)
                             : QStringLiteral("Seçili kartlar sayılamadı: ") + cards.error().message);
}

TEtiketForm::~TEtiketForm()
{
    // A form destroyed without being closed still runs done. That way a pending tick is posted,
    // the layout is saved and EtiketTB is closed.
    if (!m_closed)
        done(QDialog::Rejected);
}

void TEtiketForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The boxes need the header's laid-out geometry, which exists only once the dialog is shown.
    placeFilterEdits();
}

void TEtiketForm::done(int result)
{
    // m_closed makes the clean-up run once, whether done is reached through a button, reject or
    // the destructor.
    if (!m_closed) {
        m_closed = true;
        // A flag the database refused is said so, not dropped without a word (the window closes anyway).
        // On a stop signal nothing pending is stored.
        if (m_dm->EtiketTB.state() == db::Dataset::State::Edit && !StopRequest::isRequested()) {
            if (auto posted = m_dm->EtiketTB.post(); !posted)
                showError(posted.error().message);
        }
        // A failed layout save only goes to the warning log; it does not stop the closing.
        if (auto saved = m_dm->GKaydet(m_grid->view(), kLayout); !saved)
            qWarning("%s", qPrintable(saved.error().message));
        // Closed last, after the pending post and after the layout save, which reads the grid.
        m_dm->EtiketTB.close();
    }
    QDialog::done(result);
}

bool TEtiketForm::setColumnFilter(const QString &column, const QString &text)
{
    // CardFilter refuses a column it cannot filter. Nothing changes then, and the caller gets
    // false.
    if (!m_filter.set(column, text))
        return false;
    // setText does not emit editingFinished, so the box's own handler stays quiet and only the
    // applyFilter below runs.
    if (QLineEdit *edit = m_filterEdits.value(column))
        edit->setText(text);
    applyFilter();
    return true;
}

void TEtiketForm::clearFilter()
{
    m_filter.clear();
    // Only the boxes and the filter are cleared; a single applyFilter then lists all cards.
    for (QLineEdit *edit : std::as_const(m_filterEdits))
        edit->clear();
    applyFilter();
}

void TEtiketForm::applyFilter()
{
    db::Dataset &cards = m_dm->EtiketTB;
    // A pending tick is posted before the requery. If the post fails, the error is shown and the
    // old list stays open with its old query.
    if (cards.state() == db::Dataset::State::Edit) {
        if (auto posted = cards.post(); !posted) {
            showError(posted.error().message);
            return;
        }
    }
    const QString condition = m_filter.sqlCondition();
    cards.close();
    // With condition "(C)" the query becomes SELECT * FROM KART WHERE (C). An empty condition
    // lists every card.
    cards.setSelectSql(condition.isEmpty() ? kSelect : kSelect + QStringLiteral(" WHERE ") + condition);
    if (auto opened = cards.open(); !opened)
        showError(opened.error().message);
    // Panel and summary are refreshed even when the reopen failed, so both follow the filter now
    // in force.
    showFilterPanel();
    showSummary();
}

void TEtiketForm::showFilterPanel()
{
    QStringList parts;
    // Each term pairs a field with its text. The field name is swapped for its caption when
    // kColumns has it, e.g. ADI_SOYADI shows as "Adı Soyadı". Terms are joined with " ve ".
    for (const auto &term : m_filter.terms()) {
        QString caption = term.first;
        for (const Column &c : kColumns)
            if (term.first == QLatin1String(c.field))
                caption = QString::fromUtf8(c.caption);
        parts << QStringLiteral("%1 içinde \"%2\"").arg(caption, term.second);
    }
    m_filterText->setText(parts.isEmpty() ? QStringLiteral("Süzme yok: tüm kartlar listeleniyor.")
                                          : QStringLiteral("Süzme: ") + parts.join(QStringLiteral(" ve ")));
    // Clearing is offered only while at least one term exists.
    m_clearFilter->setEnabled(!parts.isEmpty());
}

void TEtiketForm::placeFilterEdits()
{
    QTableView *view = m_grid->view();
    QHeaderView *header = view->horizontalHeader();
    // offset is where the view's first column starts inside m_filterRow. It is the horizontal
    // distance between the two widgets, plus the view's frame width, plus the row header's width
    // when that header is shown.
    const int offset = view->mapTo(this, QPoint(0, 0)).x() - m_filterRow->mapTo(this, QPoint(0, 0)).x()
                       + view->frameWidth()
                       + (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0);
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        QLineEdit *edit = m_filterEdits.value(QString::fromLatin1(kColumns[i].field));
        if (!edit)
            continue;
        // A hidden column hides its box, so no stray edit stays at the old position.
        if (header->isSectionHidden(i)) {
            edit->hide();
            continue;
        }
        // sectionViewportPosition already includes scrolling and moved sections. Each box
        // therefore starts at offset plus that position and is as wide as its section.
        edit->setGeometry(offset + header->sectionViewportPosition(i), 0, header->sectionSize(i),
                          m_filterRow->height());
        edit->show();
    }
}

// Writes the flag to every card the filter lets through in one UPDATE instead of row by row.
// EtiketTB is then reopened to show the result.
Result<void> TEtiketForm::setAll(const QString &flag)
{
    db::Dataset &cards = m_dm->EtiketTB;
    if (cards.state() == db::Dataset::State::Edit)
        cards.cancel(); // the flag of every listed card is about to be written anyway
    // The flag is quoted through db::Statement. With no filter the statement is UPDATE KART SET
    // SEC= and the quoted flag, which covers all of KART.
    QString sql = QStringLiteral("UPDATE KART SET SEC=") + db::Statement::quoted(flag);
    const QString condition = m_filter.sqlCondition();
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    auto done = m_dm->execEtiketQR(sql);
    // EtiketQR is closed whether the update succeeded or not.
    m_dm->EtiketQR.close();
    if (!done)
        return done.error();
    cards.close();
    // The caller gets the reopen's result; the summary is refreshed before that in either case.
    auto reopened = cards.open();
    showSummary();
    return reopened;
}

void TEtiketForm::openWizard()
{
    // An installed opener replaces the modal wizard entirely.
    if (wizardOpener()) {
        wizardOpener()(this);
        return;
    }
    TSablonForm form(m_dm, this);
    form.exec();
}

void TEtiketForm::openSelection()
{
    db::Dataset &cards = m_dm->EtiketTB;
    // A pending tick is posted before the selection window opens, so its selected-card query sees
    // it. A failed post keeps the window from opening.
    if (cards.state() == db::Dataset::State::Edit) {
        if (auto posted = cards.post(); !posted) {
            showError(posted.error().message);
            return;
        }
    }
    // The selection opener is consulted only after that post, so a replacement sees the same
    // stored ticks.
    if (selectionOpener()) {
        selectionOpener()(this);
        return;
    }
    TSablonSecForm form(m_dm, this);
    // The selection window gets the list's own condition, so it prints exactly the cards listed
    // here.
    form.setFilterCondition(filterCondition());
    form.exec();
}

void TEtiketForm::setWizardOpener(Opener opener) { wizardOpener() = std::move(opener); }

void TEtiketForm::setSelectionOpener(Opener opener) { selectionOpener() = std::move(opener); }

void TEtiketForm::showError(const QString &message)
{
    // Every error of this form goes through MesajVer, with this form as its parent.
    m_dm->MesajVer.setText(message);
    m_dm->MesajVer.execute(this);
}

void TEtiketForm::keyPressEvent(QKeyEvent *event)
{
    // Enter belongs to the field that has the focus; no button of the window fires on it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the key here keeps QDialog from pressing its default button. Every other key
        // goes to QDialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lorvan::app
