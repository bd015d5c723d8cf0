/*
 * Builds and runs the template selection dialog. It has a one-column list over the template
 * dataset, a sample panel with rulers and a white surface that holds one grey box per item of the
 * focused template, a values panel of page and label sizes, and a start-position map of one sheet.
 * The dataset's scroll and reset signals drive templateChanged, which refreshes the values,
 * preview, map, summary and offset spinners. Preview, print, test print, copy, delete and offset
 * storage act on the dataset's current row through TemplateStore objects made on each call.
 * Closing, by done or by the destructor, disconnects from the dataset and closes the list once,
 * guarded by m_closed.
 */
#include "app/labels/TSablonSecForm.h"

#include "app/data/TDM.h"
#include "app/labels/CentimetreRuler.h"
#include "app/labels/LabelPrinting.h"
#include "app/labels/TSablonForm.h"
#include "core/labels/DesignSurface.h"
#include "core/labels/LabelGrid.h"
#include "core/labels/ScreenDensity.h"
#include "core/labels/StartPositionMap.h"
#include "core/labels/Units.h"
#include "core/settings/ProgramFolder.h"
#include "db/DatasetTableModel.h"
#include "headless/labels/TemplateStore.h"
#include "ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lorvan::app {

namespace {

// One line of the values panel: the caption shown, the SablonTB column its value is read from, and
// whether " mm" is written after the value.
struct ValueRow {
    const char *caption;
    const char *column;
    bool millimetres;
};

// Page size and margins, in the order they stand on the panel from top to bottom.
const ValueRow kPageRows[] = {{"Sayfa Eni :", "SAYFA_ENI", true},   {"Sayfa Boyu :", "SAYFA_BOYU", true},
                              {"Sol Boşluk :", "SOL_BOSLUK", true}, {"Sağ Boşluk :", "SAG_BOSLUK", true},
                              {"Üst Boşluk :", "UST_BOSLUK", true}, {"Alt Boşluk :", "ALT_BOSLUK", true}};
// The column count is the one plain number, so it alone gets no unit.
const ValueRow kLabelRows[] = {{"Etiket Eni :", "ETIKET_ENI", true},
                               {"Etiket Boyu :", "ETIKET_BOYU", true},
                               {"Yatay Ara :", "YATAY_MESAFE", true},
                               {"Dikey Ara :", "DIKEY_MESAFE", true},
                               {"Kolon Sayısı :", "KOLON_SAYISI", false}};

} // namespace

// Lays out three panels side by side and wires the buttons and the list, and only then calls
// openDatasets, so every widget that templateChanged touches already exists.
TSablonSecForm::TSablonSecForm(TDM *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("SablonSecForm"));
    setWindowTitle(QStringLiteral("Şablon Seç "));
    setSizeGripEnabled(true);
    resize(900, 560);

    // Templates.
    auto *templates = new QGroupBox(QStringLiteral("Şablonlar"), this);
    // The model reads SablonTB itself and shows only the template name column.
    m_model = new db::DatasetTableModel(&m_dm->SablonTB, this);
    m_model->setFields({QStringLiteral("SABLON_ADI")});
    m_model->setHeaderCaption(QStringLiteral("SABLON_ADI"), QStringLiteral("Şablon Adı"));
    m_list = new QTableView(templates);
    m_list->setObjectName(QStringLiteral("SablonList"));
    m_list->setModel(m_model);
    // Read-only, with whole-row single selection, so a selection always names exactly one dataset
    // row.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // Shown in place of an empty list; templateChanged shows it whenever the dataset is closed or
    // has no rows.
    m_emptyList = new QLabel(noTemplateText(), templates);
    m_emptyList->setObjectName(QStringLiteral("EmptyListLabel"));
    m_emptyList->setAlignment(Qt::AlignCenter);
    auto *templatesLayout = new QVBoxLayout(templates);
    templatesLayout->addWidget(m_emptyList);
    templatesLayout->addWidget(m_list, 1);

    // Label sample: rulers (their markers stay at 0 here) around a grey scrollable area.
    auto *sample = new QGroupBox(QStringLiteral("Etiket Örneği"), this);
    auto *top = new CentimetreRuler(Qt::Horizontal, sample);
    auto *left = new CentimetreRuler(Qt::Vertical, sample);
    auto *area = new QScrollArea(sample);
    area->setObjectName(QStringLiteral("LabelArea"));
    area->setBackgroundRole(QPalette::Dark);
    // The grey canvas is what the scroll area scrolls; the white surface on it is sized by
    // buildPreview.
    auto *canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("LabelCanvas"));
    canvas->setAutoFillBackground(true);
    QPalette grey = canvas->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    canvas->setPalette(grey);
    m_surface = new QWidget(canvas);
    m_surface->setObjectName(QStringLiteral("LabelSurface"));
    m_surface->setAutoFillBackground(true);
    QPalette white = m_surface->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_surface->setPalette(white);
    // Stays hidden until buildPreview finds a template to draw.
    m_surface->hide();
    area->setWidget(canvas);
    // The canvas fills the area, but buildPreview raises its minimum size to the surface's size,
    // so a larger surface brings up scroll bars.
    area->setWidgetResizable(true);
    auto *previewButton = new QPushButton(QStringLiteral("Önizleme"), sample);
    previewButton->setObjectName(QStringLiteral("PreviewButton"));
    auto *printButton = new QPushButton(QStringLiteral("Yazdır"), sample);
    printButton->setObjectName(QStringLiteral("PrintButton"));
    auto *deleteButton = new QPushButton(QStringLiteral("Şablon Sil"), sample);
    deleteButton->setObjectName(QStringLiteral("DeleteButton"));
    auto *copyButton = new QPushButton(QStringLiteral("Kopyala - Düzenle"), sample);
    copyButton->setObjectName(QStringLiteral("CopyButton"));
    copyButton->setToolTip(QStringLiteral("Seçilen şablonu sihirbazda açar; yeni bir adla kaydedilir."));
    auto *closeButton = new QPushButton(QStringLiteral("Kapat"), sample);
    closeButton->setObjectName(QStringLiteral("CloseButton"));
    auto *sampleGrid = new QGridLayout(sample);
    sampleGrid->setSpacing(0);
    sampleGrid->addWidget(top, 0, 1);
    sampleGrid->addWidget(left, 1, 0);
    sampleGrid->addWidget(area, 1, 1);
    // How much will be printed, before it is: the chosen cards, the copies of each, the sheets.
    m_copies = new QSpinBox(sample);
    m_copies->setObjectName(QStringLiteral("CopiesSpin"));
    // The lowest value is 1, so at least one label per card is always asked for.
    m_copies->setRange(1, LabelReport::kMostCopies);
    m_copies->setSuffix(QStringLiteral(" adet"));
    m_copies->setToolTip(QStringLiteral("Her karttan basılacak etiket sayısı"));
    m_summary = new QLabel(sample);
    m_summary->setObjectName(QStringLiteral("SummaryText"));
    auto *summaryRow = new QHBoxLayout;
    summaryRow->addWidget(new QLabel(QStringLiteral("Kart başına:"), sample));
    summaryRow->addWidget(m_copies);
    summaryRow->addSpacing(12);
    summaryRow->addWidget(m_summary, 1);
    // Grid rows are: 0 the top ruler, 1 the left ruler and the area, 2 the button bar, 3 this
    // summary, 4 the offset row. Rows 2 to 4 span both columns.
    sampleGrid->addLayout(summaryRow, 3, 0, 1, 2);

    // The printer offset of the focused template, stored as it is changed, and a test print of the
    // label outlines to measure it by.
    auto *offsetRow = new QHBoxLayout;
    offsetRow->addWidget(new QLabel(QStringLiteral("Yazıcı kayması (0,1 mm)  Sağa:"), sample));
    // Both offset spinners are built alike, in tenths of a millimetre, within plus or minus
    // kMostOffset. Each change is written at once by storeOffset.
    for (QSpinBox **spin : {&m_offsetX, &m_offsetY}) {
        *spin = new QSpinBox(sample);
        (*spin)->setRange(-kMostOffset, kMostOffset);
        // The "Aşağı:" caption is added just before the second spinner, so it stands between the
        // two spinners.
        if (spin == &m_offsetY)
            offsetRow->addWidget(new QLabel(QStringLiteral("Aşağı:"), sample));
        offsetRow->addWidget(*spin);
        connect(*spin, &QSpinBox::valueChanged, this, &TSablonSecForm::storeOffset);
    }
    m_offsetX->setObjectName(QStringLiteral("OffsetXSpin"));
    m_offsetY->setObjectName(QStringLiteral("OffsetYSpin"));
    auto *testPrint = new QPushButton(QStringLiteral("Deneme Baskısı"), sample);
    testPrint->setObjectName(QStringLiteral("TestPrintButton"));
    testPrint->setToolTip(QStringLiteral("Yalnız etiket çerçevelerini basar; kaymayı ölçmek için."));
    // Kept from becoming the default button. keyPressEvent also swallows Enter.
    testPrint->setAutoDefault(false);
    connect(testPrint, &QPushButton::clicked, this, [this] {
        // With no template there are no outlines to print.
        if (!m_dm->SablonTB.isOpen() || m_dm->SablonTB.isEmpty())
            return;
        // Errors from the printer path go to the shared message dialog rather than the summary
        // line.
        if (auto done = LabelPrinting::printOutlines(focusedTemplate().labelTemplate, this); !done)
            showError(done.error().message);
    });
    offsetRow->addWidget(testPrint);
    offsetRow->addStretch(1);
    sampleGrid->addLayout(offsetRow, 4, 0, 1, 2);
    // Changing the copies per card changes the sheet count, so the summary is rebuilt.
    connect(m_copies, &QSpinBox::valueChanged, this, &TSablonSecForm::showSummary);
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {previewButton, printButton, deleteButton, copyButton, closeButton})
        bar->addWidget(b);
    sampleGrid->addLayout(bar, 2, 0, 1, 2);

    // Values and the start-position map; the map stands at a fixed place of this panel.
    m_values = new QGroupBox(QStringLiteral("Şablon Özellikleri"), this);
    m_values->setObjectName(QStringLiteral("ValuesPanel"));
    // The panel places its children by absolute geometry rather than a layout, so this minimum
    // keeps room for the rows and the map below them.
    m_values->setMinimumSize(200, 400);
    // Running top edge shared by both lambdas. A heading advances it by 18 and a row by 17.
    // Traced: page heading at 18, six page rows from 36 to 121, y then 138, plus 4 gives 142 for
    // the label heading, and five label rows from 160 to 228.
    int y = 18;
    auto addHeading = [&](const QString &text) {
        auto *heading = new QLabel(text, m_values);
        heading->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
        heading->setGeometry(8, y, 180, 16);
        y += 18;
    };
    auto addRows = [&](const auto &rows) {
        for (const ValueRow &row : rows) {
            auto *caption = new QLabel(QString::fromUtf8(row.caption), m_values);
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            caption->setGeometry(8, y, 90, 16);
            auto *value = new QLabel(m_values);
            value->setObjectName(QStringLiteral("Value_") + QString::fromLatin1(row.column));
            // showValues reads the row through this property and appends the unit property after
            // the value.
            value->setProperty("column", QString::fromLatin1(row.column));
            value->setProperty("unit", row.millimetres ? QStringLiteral(" mm") : QString());
            QFont bold = value->font();
            bold.setBold(true);
            value->setFont(bold);
            value->setGeometry(102, y, 90, 16);
            // The list order is the panel order: page rows first, then label rows.
            m_valueLabels.append(value);
            y += 17;
        }
    };
    addHeading(QStringLiteral("Sayfa Bilgileri"));
    addRows(kPageRows);
    y += 4;
    addHeading(QStringLiteral("Etiket Bilgileri"));
    addRows(kLabelRows);

    // Stretch factors 1, 3 and 0: the sample panel takes most of the width, and the values panel
    // keeps its minimum.
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(templates, 1);
    layout->addWidget(sample, 3);
    layout->addWidget(m_values, 0);

    connect(previewButton, &QPushButton::clicked, this, [this] { runOutput(false); });
    connect(printButton, &QPushButton::clicked, this, [this] { runOutput(true); });
    connect(deleteButton, &QPushButton::clicked, this, &TSablonSecForm::deleteTemplate);
    connect(copyButton, &QPushButton::clicked, this, &TSablonSecForm::copyTemplate);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // A click in the list moves the dataset. When templateChanged has just moved the list to
    // follow the dataset, the rows are already equal and nothing is written back, which stops the
    // two from chasing each other.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != m_dm->SablonTB.currentRow())
                    m_model->setCurrentRow(current.row());
            });

    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")),
                            QStringLiteral("Şablon Seç Yazdır"), /*sizeable*/ true);
    // Last step, after every widget and connection used by templateChanged is in place.
    openDatasets();
}

// Covers a dialog that is destroyed without done having run. The m_closed flag keeps the close
// work from running twice.
TSablonSecForm::~TSablonSecForm()
{
    if (!m_closed)
        done(QDialog::Rejected);
}

// Runs from the constructor and again after the wizard in copyTemplate. An open failure is shown
// but does not stop the refresh; templateChanged copes with a closed dataset.
void TSablonSecForm::openDatasets()
{
    m_pixelsPerMillimetre = labels::ScreenDensity::pixelsPerMillimetre();
    TemplateStore store = templateStore();
    if (auto opened = store.openTemplates(); !opened)
        showError(opened.error().message);
    if (auto opened = store.openItemsOfCurrent(); !opened)
        showError(opened.error().message);
    // Connected after the master link, so that the items have followed when the window redraws.
    connect(&m_dm->SablonTB, &db::Dataset::afterScroll, this, &TSablonSecForm::templateChanged);
    // A reset of the rows also refreshes the window, not only a move of the current row.
    connect(&m_dm->SablonTB, &db::Dataset::rowsReset, this, &TSablonSecForm::templateChanged);
    // Nothing has scrolled yet at this point, so the first refresh is called by hand.
    templateChanged();
}

// Writes both spinner values as the offset of the current SABLON_ID. It is skipped while
// templateChanged fills the spinners. Otherwise, on a move from a template at (5, 0) to one at (0,
// 3), setting X first would store (0, 0) over the new template's Y of 3.
void TSablonSecForm::storeOffset()
{
    if (m_showingOffset || !m_dm->SablonTB.isOpen() || m_dm->SablonTB.isEmpty())
        return;
    const int id = m_dm->SablonTB.field(QStringLiteral("SABLON_ID")).toInt();
    if (auto stored = TemplateStore::writeOffset(&m_dm->VMTS, id, QPoint(m_offsetX->value(), m_offsetY->value()));
        !stored)
        showError(stored.error().message);
}

// Counts the cards that match m_filter. On failure the reason goes into the summary label itself.
// With no template, a null template pointer is passed, so the summary is still formed.
void TSablonSecForm::showSummary()
{
    auto cards = LabelReport::countSelectedCards(&m_dm->VMTS, m_filter);
    if (!cards) {
        m_summary->setText(QStringLiteral("Seçili kartlar sayılamadı: ") + cards.error().message);
        return;
    }
    const bool any = m_dm->SablonTB.isOpen() && !m_dm->SablonTB.isEmpty();
    // Held in a named local because its address is passed to selectionSummary.
    const StoredTemplate stored = any ? focusedTemplate() : StoredTemplate{};
    m_summary->setText(LabelReport::selectionSummary(*cards, any ? &stored.labelTemplate : nullptr, m_startPosition,
                                                     m_copies->value()));
}

// The template is read before the list is closed, since focusedTemplate reads the open datasets.
// Disconnecting first keeps the wizard's use of the datasets from refreshing this window.
void TSablonSecForm::copyTemplate()
{
    if (!m_dm->SablonTB.isOpen() || m_dm->SablonTB.isEmpty())
        return;
    const StoredTemplate stored = focusedTemplate();
    // The wizard sets the datasets' statements for its own use; the list is opened again after it.
    disconnect(&m_dm->SablonTB, nullptr, this, nullptr);
    templateStore().closeList();
    {
        // The inner scope destroys the wizard before the datasets are opened again.
        TSablonForm wizard(m_dm, this);
        wizard.loadTemplate(stored);
        wizard.exec();
    }
    // Reconnects the signals and refreshes, so a copy saved under a new name shows in the list.
    openDatasets();
}

// The close work runs only the first time, whether reached by a button, Escape or the destructor.
// QDialog::done still runs every time.
void TSablonSecForm::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        disconnect(&m_dm->SablonTB, nullptr, this, nullptr);
        templateStore().closeList();
    }
    QDialog::done(result);
}

// A fresh TemplateStore over the template and item datasets is made on each call; the form keeps
// none.
TemplateStore TSablonSecForm::templateStore() const { return TemplateStore(&m_dm->SablonTB, &m_dm->AlanTB); }

// Reads the dataset's current row. Every caller checks first that the dataset is open and not
// empty.
StoredTemplate TSablonSecForm::focusedTemplate() const { return templateStore().current(); }

void TSablonSecForm::templateChanged()
{
    const bool any = m_dm->SablonTB.isOpen() && !m_dm->SablonTB.isEmpty();
    m_emptyList->setVisible(!any);
    // The list follows the dataset here. The selection handler in the constructor then sees equal
    // rows and leaves the dataset alone.
    if (any && m_list->currentIndex().row() != m_dm->SablonTB.currentRow())
        m_list->setCurrentIndex(m_model->index(m_dm->SablonTB.currentRow(), 0));
    showValues();
    buildPreview();
    buildMap();
    showSummary();
    // The guard stops storeOffset from writing while the two spinners are set one after the other.
    m_showingOffset = true;
    // With no template, a default-built LabelTemplate supplies the values shown in the disabled
    // spinners.
    const labels::LabelTemplate shown = any ? focusedTemplate().labelTemplate : labels::LabelTemplate();
    m_offsetX->setValue(shown.offsetX);
    m_offsetY->setValue(shown.offsetY);
    m_offsetX->setEnabled(any);
    m_offsetY->setEnabled(any);
    m_showingOffset = false;
}

// Each label shows its column of the current row as an integer. Length columns are instead
// formatted from the template's exact sheet when it has one, taking the matching ExactSheet member
// through the pointer-to-member table. KOLON_SAYISI is not in the table, so it always stays an
// integer. With no template, every label is emptied.
void TSablonSecForm::showValues()
{
    const bool any = m_dm->SablonTB.isOpen() && !m_dm->SablonTB.isEmpty();
    // Lengths from the exact sheet where the template has one ("63,5 mm"), else as stored.
    const std::optional<labels::ExactSheet> exact = any ? focusedTemplate().labelTemplate.exact : std::nullopt;
    const QHash<QString, qint64 labels::ExactSheet::*> lengths = {
        {QStringLiteral("SAYFA_ENI"), &labels::ExactSheet::pageWidth},
        {QStringLiteral("SAYFA_BOYU"), &labels::ExactSheet::pageHeight},
        {QStringLiteral("SOL_BOSLUK"), &labels::ExactSheet::leftMargin},
        {QStringLiteral("SAG_BOSLUK"), &labels::ExactSheet::rightMargin},
        {QStringLiteral("UST_BOSLUK"), &labels::ExactSheet::topMargin},
        {QStringLiteral("ALT_BOSLUK"), &labels::ExactSheet::bottomMargin},
        {QStringLiteral("ETIKET_ENI"), &labels::ExactSheet::labelWidth},
        {QStringLiteral("ETIKET_BOYU"), &labels::ExactSheet::labelHeight},
        {QStringLiteral("YATAY_MESAFE"), &labels::ExactSheet::horizontalGap},
        {QStringLiteral("DIKEY_MESAFE"), &labels::ExactSheet::verticalGap}};
    for (QLabel *value : m_valueLabels) {
        const QString column = value->property("column").toString();
        const QVariant v = any ? m_dm->SablonTB.field(column) : QVariant();
        QString text = QString::number(v.toLongLong());
        if (exact && lengths.contains(column))
            text = labels::Units::hundredthsText((*exact).*lengths.value(column));
        value->setText(any ? text + value->property("unit").toString() : QString());
    }
}

// Deletes the previous item labels, then sizes the surface from the template and screen density,
// and puts one framed label per item at the item's stored position and size.
void TSablonSecForm::buildPreview()
{
    qDeleteAll(m_items);
    m_items.clear();
    if (!m_dm->SablonTB.isOpen() || m_dm->SablonTB.isEmpty()) {
        m_surface->hide();
        return;
    }
    const StoredTemplate stored = focusedTemplate();
    const labels::LabelTemplate &t = stored.labelTemplate;
    // A surface too large to draw is kept to a size a widget can have; the values panel shows the truth.
    constexpr int kLargest = 16000;
    const QSize size = labels::DesignSurface::size(t, m_pixelsPerMillimetre);
    // Each side is kept within 0 to 16000; a surface computed as 20000 pixels wide is drawn 16000
    // wide.
    const int height = std::clamp(size.height(), 0, kLargest);
    const int width = std::clamp(size.width(), 0, kLargest);
    m_surface->setGeometry(0, 0, width, height);
    // The canvas minimum follows the surface, which lets the scroll area scroll over it.
    m_surface->parentWidget()->setMinimumSize(width, height);
    m_surface->show();
    for (const labels::TemplateItem &item : stored.items) {
        auto *box = new QLabel(item.text, m_surface);
        box->setObjectName(QStringLiteral("PreviewItem"));
        box->setFrameShape(QFrame::Box);
        box->setLineWidth(1);
        box->setAutoFillBackground(true);
        QPalette silver = box->palette();
        silver.setColor(QPalette::Window, QColor(192, 192, 192));
        box->setPalette(silver);
        QFont font = this->font();
        // A font size of zero or less keeps the dialog's font size.
        if (item.fontSize > 0)
            font.setPointSize(item.fontSize);
        font.setBold(item.bold);
        font.setItalic(item.italic);
        box->setFont(font);
        box->setGeometry(int(item.left), int(item.top), int(item.width), int(item.height));
        box->show();
        m_items.append(box);
    }
}

// Deleting the frame also deletes its button group and buttons, which are its Qt children, so the
// other pointers are only reset. Each template change resets the start position to 1.
void TSablonSecForm::buildMap()
{
    delete m_map;
    m_map = nullptr;
    m_positions = nullptr;
    m_positionButtons.clear();
    m_startPosition = 1;
    if (!m_dm->SablonTB.isOpen() || m_dm->SablonTB.isEmpty())
        return;
    // Button rectangles and the map's size come from the template and screen density. The frame is
    // placed at a fixed point of the values panel.
    auto map = labels::StartPositionMap::build(focusedTemplate().labelTemplate, m_pixelsPerMillimetre);
    if (!map) {
        // An unprintable template: no positions to choose; printing says why.
        return;
    }
    m_map = new QFrame(m_values);
    m_map->setObjectName(QStringLiteral("PositionMap"));
    m_map->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_map->setGeometry(labels::StartPositionMap::kPanelLeft, labels::StartPositionMap::kPanelTop, map->size.width(),
                       map->size.height());
    m_positions = new QButtonGroup(m_map);
    m_positions->setExclusive(true);
    for (const labels::StartPositionButton &b : map->buttons) {
        auto *button = new QToolButton(m_map);
        button->setObjectName(QStringLiteral("Position%1").arg(b.number));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; }"
                                             "QToolButton:checked { background: palette(highlight); }"));
        button->setGeometry(b.rect);
        button->setToolTip(QString::number(b.number));
        // The button's id in the exclusive group is its position number. A click stores that
        // number and refreshes the summary's sheet count.
        m_positions->addButton(button, b.number);
        m_positionButtons.append(button);
        connect(button, &QToolButton::clicked, this, [this, number = b.number] {
            m_startPosition = number;
            showSummary();
        });
    }
    // The first button built is checked, so a new map never shows no choice.
    if (!m_positionButtons.isEmpty())
        m_positionButtons.first()->setChecked(true);
    m_map->show();
}

// Preview and print share one path and differ only in the Output value. Each passes the filter,
// the start position and the copies per card.
void TSablonSecForm::runOutput(bool print)
{
    if (!m_dm->SablonTB.isOpen() || m_dm->SablonTB.isEmpty())
        return;
    auto done = LabelPrinting::run(*m_dm, focusedTemplate(), m_pixelsPerMillimetre, m_filter, m_startPosition,
                                   print ? LabelPrinting::Output::Print : LabelPrinting::Output::Preview, this,
                                   m_copies->value());
    if (!done)
        showError(done.error().message);
}

void TSablonSecForm::deleteTemplate()
{
    db::Dataset &templates = m_dm->SablonTB;
    if (!templates.isOpen() || templates.isEmpty())
        return;
    // The question is asked through the shared confirmation component, and nothing is removed
    // unless it is confirmed.
    m_dm->SoruSor.setText(QStringLiteral("Seçilen Şablon Silinsin mi ?"));
    if (!m_dm->SoruSor.confirmed(this))
        return;
    // The template goes with its items; the list has moved to a neighbour by then.
    if (auto removed = templateStore().removeCurrent(); !removed) {
        showError(removed.error().message);
        return;
    }
    // Refreshed by hand so that the list, values, preview, map and summary show the row that is
    // now current.
    templateChanged();
}

// Messages go through the data module's shared message component, shown over this dialog.
void TSablonSecForm::showError(const QString &message)
{
    m_dm->MesajVer.setText(message);
    m_dm->MesajVer.execute(this);
}

// A swallowed Enter never reaches QDialog, whose handler would otherwise press a default button.
// Other keys, Escape among them, go on to QDialog.
void TSablonSecForm::keyPressEvent(QKeyEvent *event)
{
    // Enter belongs to the field that has the focus; no button of the window fires on it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lorvan::app
