/*
 * A three-page modal wizard that makes a label template. Page one takes the sheet geometry in
 * millimetres, page two the KART fields chosen from the database's column list, and page three the
 * design, where field, custom text, address block and barcode items are placed on a surface the
 * size of one label. goForward checks each page before leaving it. enterDesignPage matches the
 * items to the chosen fields. Each design edit snapshots all items and records a DesignChange that
 * undo and redo replay through restore. finish stores through TemplateStore.
 */
#include "app/labels/TSablonForm.h"

#include "app/data/TDM.h"
#include "app/labels/BarcodeDesignItem.h"
#include "app/labels/CentimetreRuler.h"
#include "app/labels/DecimalEdit.h"
#include "app/labels/DesignItem.h"
#include "app/labels/LabelDesignArea.h"
#include "app/labels/LabelPreview.h"
#include "app/labels/TextInputBox.h"
#include "core/StopRequest.h"
#include "core/barcode/BarcodeEncoder.h"
#include "core/labels/CardFieldCaptions.h"
#include "core/labels/CardFields.h"
#include "core/labels/DesignSurface.h"
#include "core/labels/GlabelsTemplates.h"
#include "core/labels/LabelReportGeometry.h"
#include "core/labels/ScreenDensity.h"
#include "core/labels/SheetCatalogue.h"
#include "core/labels/TemplateChecks.h"
#include "core/labels/Units.h"
#include "core/text/Trim.h"
#include "db/Statement.h"
#include "headless/labels/TemplateStore.h"
#include "ui/FileChooser.h"
#include "ui/MessageBox.h"
#include "ui/Style.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lorvan::app {

namespace {

// Asked by finish when the user declines to save, and by reject.
const QString kCancelQuestion =
    QStringLiteral("Şablonda yaptığınız tüm değişlikleri iptal etmek istediğinize Emin misiniz ?");
// The prefix of the selection caption. It is shown alone while nothing is selected.
const QString kCaptionPrefix = QStringLiteral("Seçilen -->");

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    ui::Style::markCaption(label);
    return label;
}

DecimalEdit *decimalField(const QString &objectName, QWidget *parent)
{
    auto *edit = new DecimalEdit(parent);
    edit->setObjectName(objectName);
    ui::Style::markInput(edit);
    return edit;
}

QPushButton *button(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    // Enter in a field must not press a page button behind the user's back.
    b->setAutoDefault(false);
    return b;
}

// Replaceable through setColourChooser. By default it asks QColorDialog under the title "Yazı
// Rengi", which returns an invalid colour when cancelled.
TSablonForm::ColourChooser &colourChooser()
{
    static TSablonForm::ColourChooser chooser = [](const QColor &current, QWidget *parent) {
        return QColorDialog::getColor(current, parent, QStringLiteral("Yazı Rengi"));
    };
    return chooser;
}

// The KART column name of an entry of the field lists, which show captions.
constexpr int kColumnRole = Qt::UserRole + 1;

// Keeps a pixel coordinate where a widget can hold it, whatever was typed in millimetres.
int widgetCoordinate(int pixels) { return std::clamp(pixels, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }

} // namespace

TSablonForm::TSablonForm(TDM *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TSablonForm"));
    setWindowTitle(QStringLiteral("Şablon Sihirbazı"));
    setModal(true);

    auto *namePanel = new QGroupBox(QStringLiteral("Şablon Adı"), this);
    namePanel->setObjectName(QStringLiteral("SablonAdiPanel"));
    auto *nameLayout = new QHBoxLayout(namePanel);
    // Preset to "SABLON". chooseSheet replaces the name only while it still equals the
    // TemplateInput default.
    m_nameEdit = new QLineEdit(QStringLiteral("SABLON"), namePanel);
    m_nameEdit->setObjectName(QStringLiteral("SablonAdiEdit"));
    m_nameEdit->setMaxLength(100); // the width of SABLON_ADI
    ui::Style::markInput(m_nameEdit);
    nameLayout->addWidget(caption(QStringLiteral("Şablon Adı"), namePanel));
    nameLayout->addWidget(m_nameEdit, 1);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Sayfalar"));
    // Added in this order, so the stack indices are what currentPage returns and what
    // GeometryPage, FieldsPage and DesignPage are compared with.
    m_pages->addWidget(buildGeometryPage());
    m_pages->addWidget(buildFieldsPage());
    m_pages->addWidget(buildDesignPage());

    m_backButton = button(QStringLiteral("< Geri"), QStringLiteral("GeriBtn"), this);
    m_nextButton = button(QStringLiteral("İleri >"), QStringLiteral("IleriBtn"), this);
    m_finishButton = button(QStringLiteral("Son"), QStringLiteral("SonBtn"), this);
    m_cancelButton = button(QStringLiteral("İptal"), QStringLiteral("IptalBtn"), this);
    connect(m_backButton, &QPushButton::clicked, this, &TSablonForm::goBack);
    connect(m_nextButton, &QPushButton::clicked, this, &TSablonForm::goForward);
    connect(m_finishButton, &QPushButton::clicked, this, &TSablonForm::finish);
    // Cancel goes through the reject override, which asks before discarding unsaved work.
    connect(m_cancelButton, &QPushButton::clicked, this, &TSablonForm::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_nextButton);
    buttons->addWidget(m_finishButton);
    buttons->addSpacing(12);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(namePanel);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    setFixedSize(820, 600);
    // On the first page this disables Geri, shows İleri and hides Son.
    updateButtons();
}

TSablonForm::~TSablonForm() = default;

QWidget *TSablonForm::buildGeometryPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SayfaBilgileri"));
    // A default TemplateInput gives the starting value of every geometry box.
    const labels::TemplateInput defaults;

    struct NumberField {
        const char *caption;
        const char *objectName;
        // A pointer to a TemplateInput member. One loop can fill a box from the defaults, and
        // leaveGeometryPage writes the typed number back into the same member.
        double labels::TemplateInput::*member;
    };
    const NumberField sheet[] = {
        {"Sol Boşluk", "SolBoslukEdit", &labels::TemplateInput::leftMargin},
        {"Sağ Boşluk", "SagBoslukEdit", &labels::TemplateInput::rightMargin},
        {"Üst Boşluk", "UstBoslukEdit", &labels::TemplateInput::topMargin},
        {"Alt Boşluk", "AltBoslukEdit", &labels::TemplateInput::bottomMargin},
        {"Sayfa Eni", "SayfaEniEdit", &labels::TemplateInput::pageWidth},
        {"Sayfa Boyu", "SayfaBoyuEdit", &labels::TemplateInput::pageHeight},
    };
    const NumberField label[] = {
        {"Etiket Eni", "EtiketEniEdit", &labels::TemplateInput::labelWidth},
        {"Etiket Boyu", "EtiketBoyuEdit", &labels::TemplateInput::labelHeight},
        {"Yatay Ara Mesafe", "YatayMesafeEdit", &labels::TemplateInput::horizontalGap},
        {"Dikey Ara Mesafe", "DikeyMesafeEdit", &labels::TemplateInput::verticalGap},
        {"Kolon Sayısı", "KolonSayisiEdit", &labels::TemplateInput::columnCount},
    };

    auto panel = [&](const QString &title, const QString &objectName, const NumberField *fields, int count) {
        auto *box = new QGroupBox(title, page);
        box->setObjectName(objectName);
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < count; ++i) {
            const QString text = QString::fromUtf8(fields[i].caption);
            auto *edit = decimalField(QString::fromLatin1(fields[i].objectName), box);
            edit->setNumber(defaults.*fields[i].member);
            grid->addWidget(caption(text, box), i, 0);
            grid->addWidget(edit, i, 1);
            // m_geometryFields keeps each box with its caption and member. leaveGeometryPage,
            // loadTemplate and chooseSheet all walk it in this order.
            m_geometryFields.append({edit, text, fields[i].member});
        }
        // An empty stretch row after the last field keeps the rows packed at the top of the box.
        grid->setRowStretch(count, 1);
        auto *column = new QVBoxLayout;
        column->addWidget(box, 1);
        auto *note = new QLabel(QStringLiteral("Bilgiler mm cinsinden girilmelidir."), page);
        note->setObjectName(objectName + QStringLiteral("Not"));
        column->addWidget(note);
        return column;
    };

    // Ready-made sheets: by the maker's code or by size, typed in part ("L7160", "63,5 x 38,1").
    m_catalogueCombo = new QComboBox(page);
    m_catalogueCombo->setObjectName(QStringLiteral("HazirSayfaCombo"));
    // The combo is editable only for searching. NoInsert keeps typed text out of the list, and the
    // completer matches any part of a title regardless of case.
    m_catalogueCombo->setEditable(true);
    m_catalogueCombo->setInsertPolicy(QComboBox::NoInsert);
    m_catalogueCombo->setMaxVisibleItems(20);
    m_catalogueCombo->lineEdit()->setPlaceholderText(QStringLiteral("Ürün kodu ya da ölçü yazınız.."));
    m_catalogueCombo->completer()->setFilterMode(Qt::MatchContains);
    m_catalogueCombo->completer()->setCompletionMode(QCompleter::PopupCompletion);
    m_catalogueCombo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    connect(m_catalogueCombo, &QComboBox::activated, this,
            [this](int index) { chooseSheet(m_catalogueCombo->itemData(index).toInt()); });
    auto *importButton = button(QStringLiteral("gLabels Dosyası.."), QStringLiteral("GlabelsDosyaBtn"), page);
    connect(importButton, &QPushButton::clicked, this, &TSablonForm::importTemplateFile);
    auto *catalogueRow = new QHBoxLayout;
    catalogueRow->addWidget(caption(QStringLiteral("Hazır Etiket Sayfası"), page));
    catalogueRow->addWidget(m_catalogueCombo, 1);
    catalogueRow->addWidget(importButton);

    auto *panels = new QHBoxLayout;
    panels->addLayout(panel(QStringLiteral("Sayfa Ayarları"), QStringLiteral("SayfaAyarlari"), sheet, 6));
    panels->addLayout(panel(QStringLiteral("Etiket Ayarları"), QStringLiteral("EtiketAyarlari"), label, 5));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(catalogueRow);
    layout->addLayout(panels, 1);

    QStringList problems;
    // A failure of either source is gathered into problems instead of stopping the page. The
    // shipped file and the standard folders are read independently.
    auto shipped = labels::SheetCatalogue::readFile(labels::SheetCatalogue::shippedPath());
    if (shipped)
        addToCatalogue(*shipped);
    else
        problems << shipped.error().message;
    addToCatalogue(labels::GlabelsTemplates::readStandardFolders(&problems));
    // Not a reason to stop making a template by hand; the list says what it lacks.
    m_catalogueCombo->setToolTip(problems.join(QLatin1Char('\n')));
    // No sheet is preselected, so the default numbers stay in the boxes until the user picks one.
    m_catalogueCombo->setCurrentIndex(-1);
    return page;
}

QWidget *TSablonForm::buildFieldsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AlanSecimi"));

    // target is a reference to the member pointer, so the lambda can create each list and store it
    // in its member.
    auto list = [page](const QString &title, const QString &objectName, QListWidget *&target) {
        auto *column = new QVBoxLayout;
        auto *label = new QLabel(title, page);
        ui::Style::markCaption(label);
        target = new QListWidget(page);
        target->setObjectName(objectName);
        // Single selection: the move buttons take only the first selected entry.
        target->setSelectionMode(QAbstractItemView::SingleSelection);
        column->addWidget(label);
        column->addWidget(target, 1);
        return column;
    };

    m_toChosenButton = new QToolButton(page);
    m_toChosenButton->setObjectName(QStringLiteral("EkleBtn"));
    m_toChosenButton->setArrowType(Qt::RightArrow);
    m_toChosenButton->setToolTip(QStringLiteral("Seçilenlere ekle"));
    m_toChosenButton->setFixedSize(40, 32);
    m_toSourceButton = new QToolButton(page);
    m_toSourceButton->setObjectName(QStringLiteral("CikarBtn"));
    m_toSourceButton->setArrowType(Qt::LeftArrow);
    m_toSourceButton->setToolTip(QStringLiteral("Seçilenlerden çıkar"));
    m_toSourceButton->setFixedSize(40, 32);
    connect(m_toChosenButton, &QToolButton::clicked, this, &TSablonForm::moveToChosen);
    connect(m_toSourceButton, &QToolButton::clicked, this, &TSablonForm::moveToSource);

    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_toChosenButton);
    middle->addWidget(m_toSourceButton);
    middle->addStretch(1);

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(list(QStringLiteral("Kaynak Değişkenler"), QStringLiteral("KaynakList"), m_sourceList), 1);
    layout->addLayout(middle);
    layout->addLayout(list(QStringLiteral("Seçilenler"), QStringLiteral("SecilenList"), m_chosenList), 1);
    // A double-click moves the entry across, as its button would.
    connect(m_sourceList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *entry) {
        // Selected first, because moveToChosen and moveToSource move the selected entry, not the
        // clicked one.
        entry->setSelected(true);
        moveToChosen();
    });
    connect(m_chosenList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *entry) {
        entry->setSelected(true);
        moveToSource();
    });

    return page;
}

QWidget *TSablonForm::buildDesignPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("EtiketTasarimi"));

    auto *samplePanel = new QGroupBox(QStringLiteral("Etiket Örneği"), page);
    samplePanel->setObjectName(QStringLiteral("EtiketOrnegi"));
    auto *sampleLayout = new QVBoxLayout(samplePanel);
    m_designArea = new LabelDesignArea(samplePanel);
    m_designArea->setObjectName(QStringLiteral("TasarimAlani"));
    // Child of the dialog. enterDesignPage clears it on each entry to the design page.
    m_undo = new QUndoStack(this);

    // The editing tools over the label: history, alignment, grid and zoom.
    auto tool = [&](const QString &text, const QString &objectName, const QString &tip, auto slot) {
        auto *b = new QToolButton(samplePanel);
        b->setText(text);
        b->setObjectName(objectName);
        b->setToolTip(tip);
        // NoFocus: clicking a tool leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    auto *tools = new QHBoxLayout;
    tools->setSpacing(2);
    QToolButton *undoButton = tool(QStringLiteral("Geri Al"), QStringLiteral("GeriAlBtn"),
                                   QStringLiteral("Son değişikliği geri alır (Ctrl+Z)"), &TSablonForm::undo);
    QToolButton *redoButton = tool(QStringLiteral("Yinele"), QStringLiteral("YineleBtn"),
                                   QStringLiteral("Geri alınan değişikliği yineler (Ctrl+Y)"), &TSablonForm::redo);
    // Disabled until the stack reports that it can undo or redo.
    undoButton->setEnabled(false);
    redoButton->setEnabled(false);
    connect(m_undo, &QUndoStack::canUndoChanged, undoButton, &QToolButton::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, redoButton, &QToolButton::setEnabled);
    tools->addWidget(undoButton);
    tools->addWidget(redoButton);
    tools->addSpacing(6);
    const struct {
        const char *text;
        const char *objectName;
        const char *tip;
        Alignment alignment;
    } aligns[] = {
        {"Sola", "SolaHizalaBtn", "Seçilenleri sola hizalar", Alignment::Left},
        {"Sağa", "SagaHizalaBtn", "Seçilenleri sağa hizalar", Alignment::Right},
        {"Üste", "UsteHizalaBtn", "Seçilenleri üste hizalar", Alignment::Top},
        {"Alta", "AltaHizalaBtn", "Seçilenleri alta hizalar", Alignment::Bottom},
        {"Ortala", "YatayOrtalaBtn", "Seçilenleri etiketin yatay ortasına alır", Alignment::CentreAcross},
        {"Dikey Ortala", "DikeyOrtalaBtn", "Seçilenleri etiketin dikey ortasına alır", Alignment::CentreDown},
    };
    for (const auto &a : aligns) {
        // Copied out so each lambda captures its own alignment value.
        const Alignment alignment = a.alignment;
        tools->addWidget(tool(QString::fromUtf8(a.text), QString::fromLatin1(a.objectName), QString::fromUtf8(a.tip),
                              [this, alignment] { align(alignment); }));
    }
    tools->addStretch(1);
    auto *viewTools = new QHBoxLayout;
    viewTools->setSpacing(2);
    m_gridCheck = new QCheckBox(QStringLiteral("Izgaraya Yasla (0,5 mm)"), samplePanel);
    m_gridCheck->setObjectName(QStringLiteral("IzgaraCheck"));
    m_gridCheck->setFocusPolicy(Qt::NoFocus);
    connect(m_gridCheck, &QCheckBox::toggled, this, &TSablonForm::setSnapToGrid);
    viewTools->addWidget(m_gridCheck);
    viewTools->addStretch(1);
    viewTools->addWidget(tool(QStringLiteral("-"), QStringLiteral("UzaklastirBtn"), QStringLiteral("Uzaklaştır"),
                              [this] { setZoom(zoom() / 1.25); }));
    m_zoomLabel = new QLabel(QStringLiteral("%100"), samplePanel);
    m_zoomLabel->setObjectName(QStringLiteral("YakinlikLabel"));
    viewTools->addWidget(m_zoomLabel);
    viewTools->addWidget(tool(QStringLiteral("+"), QStringLiteral("YakinlastirBtn"), QStringLiteral("Yakınlaştır"),
                              [this] { setZoom(zoom() * 1.25); }));
    viewTools->addWidget(tool(QStringLiteral("Sığdır"), QStringLiteral("SigdirBtn"),
                              QStringLiteral("Etiketi alana sığdırır"), &TSablonForm::zoomToFit));
    viewTools->addWidget(tool(QStringLiteral("%100"), QStringLiteral("GercekBoyutBtn"), QStringLiteral("Gerçek boyut"),
                              [this] { setZoom(1.0); }));
    sampleLayout->addLayout(tools);
    sampleLayout->addWidget(m_designArea, 1);
    sampleLayout->addLayout(viewTools);

    connect(m_designArea, &LabelDesignArea::undoRequested, this, &TSablonForm::undo);
    connect(m_designArea, &LabelDesignArea::redoRequested, this, &TSablonForm::redo);
    connect(m_designArea, &LabelDesignArea::deleteRequested, this, &TSablonForm::deleteSelected);
    connect(m_designArea, &LabelDesignArea::copyRequested, this, &TSablonForm::copySelected);
    connect(m_designArea, &LabelDesignArea::pasteRequested, this, &TSablonForm::paste);
    connect(m_designArea, &LabelDesignArea::nudgeRequested, this, &TSablonForm::nudge);
    connect(m_designArea, &LabelDesignArea::zoomStepRequested, this,
            [this](int steps) { setZoom(zoom() * std::pow(1.25, steps)); });
    connect(m_designArea, &LabelDesignArea::bandSelected, this, [this](QRect canvasRect, bool add) {
        // The band comes in canvas pixels; dividing by the zoom gives design pixels. At zoom 2, a
        // band 100 pixels wide covers 50 design pixels.
        const double z = zoom();
        selectInRect(QRectF(canvasRect.x() / z, canvasRect.y() / z, canvasRect.width() / z, canvasRect.height() / z),
                     add);
    });

    auto *settings = new QGroupBox(QStringLiteral("Ayar Paneli"), page);
    settings->setObjectName(QStringLiteral("AyarPaneli"));
    settings->setFixedWidth(250);
    auto *grid = new QGridLayout(settings);

    m_selectedCaption = new QLabel(kCaptionPrefix, settings);
    m_selectedCaption->setObjectName(QStringLiteral("SecilenLabel"));
    m_selectedCaption->setWordWrap(true);
    grid->addWidget(m_selectedCaption, 0, 0, 1, 4);

    m_heightEdit = decimalField(QStringLiteral("BoyEdit"), settings);
    m_widthEdit = decimalField(QStringLiteral("EnEdit"), settings);
    m_topEdit = decimalField(QStringLiteral("UsttenEdit"), settings);
    m_leftEdit = decimalField(QStringLiteral("SoldanEdit"), settings);
    grid->addWidget(caption(QStringLiteral("Boy"), settings), 1, 0);
    grid->addWidget(m_heightEdit, 1, 1);
    grid->addWidget(caption(QStringLiteral("En"), settings), 1, 2);
    grid->addWidget(m_widthEdit, 1, 3);
    grid->addWidget(caption(QStringLiteral("Üstten"), settings), 2, 0);
    grid->addWidget(m_topEdit, 2, 1);
    grid->addWidget(caption(QStringLiteral("Soldan"), settings), 2, 2);
    grid->addWidget(m_leftEdit, 2, 3);

    m_fontEdit = new QSpinBox(settings);
    m_fontEdit->setObjectName(QStringLiteral("FontEdit"));
    // The font box allows 1 to 500 points and starts at 8.
    m_fontEdit->setRange(1, 500);
    m_fontEdit->setValue(8);
    ui::Style::markInput(m_fontEdit);
    m_boldCheck = new QCheckBox(QStringLiteral("Kalın"), settings);
    m_boldCheck->setObjectName(QStringLiteral("KalinCheck"));
    m_italicCheck = new QCheckBox(QStringLiteral("İtalik"), settings);
    m_italicCheck->setObjectName(QStringLiteral("ItalikCheck"));
    grid->addWidget(caption(QStringLiteral("Font"), settings), 3, 0);
    grid->addWidget(m_fontEdit, 3, 1);
    grid->addWidget(m_boldCheck, 3, 2);
    grid->addWidget(m_italicCheck, 3, 3);

    // The item's own style: family, colour, alignment, and what happens when the text does not fit.
    m_familyCombo = new QFontComboBox(settings);
    m_familyCombo->setObjectName(QStringLiteral("YaziTipiCombo"));
    m_familyCombo->setWritingSystem(QFontDatabase::Latin);
    m_familyCombo->setMaximumWidth(180);
    grid->addWidget(caption(QStringLiteral("Yazı Tipi"), settings), 4, 0);
    grid->addWidget(m_familyCombo, 4, 1, 1, 3);
    m_colourButton = button(QStringLiteral("Renk"), QStringLiteral("RenkBtn"), settings);
    m_alignCombo = new QComboBox(settings);
    m_alignCombo->setObjectName(QStringLiteral("HizaCombo"));
    m_alignCombo->addItem(QStringLiteral("Sola"), int(labels::TemplateItem::Align::Left));
    m_alignCombo->addItem(QStringLiteral("Ortaya"), int(labels::TemplateItem::Align::Centre));
    m_alignCombo->addItem(QStringLiteral("Sağa"), int(labels::TemplateItem::Align::Right));
    grid->addWidget(m_colourButton, 5, 0, 1, 2);
    grid->addWidget(m_alignCombo, 5, 2, 1, 2);
    m_fitCombo = new QComboBox(settings);
    m_fitCombo->setObjectName(QStringLiteral("SigdirCombo"));
    m_fitCombo->setToolTip(QStringLiteral("Metin kutusuna sığmadığında ne yapılacağı"));
    m_fitCombo->addItem(QStringLiteral("Yazıyı küçült"), int(labels::TemplateItem::Fit::Shrink));
    m_fitCombo->addItem(QStringLiteral("Alt satıra geç"), int(labels::TemplateItem::Fit::Wrap));
    m_fitCombo->addItem(QStringLiteral("Sözcükte kes (…)"), int(labels::TemplateItem::Fit::Ellipsis));
    m_fitCombo->addItem(QStringLiteral("Eski şablon gibi"), int(labels::TemplateItem::Fit::AsBefore));
    grid->addWidget(caption(QStringLiteral("Sığmazsa"), settings), 6, 0);
    grid->addWidget(m_fitCombo, 6, 1, 1, 3);
    m_minimumFontEdit = new QSpinBox(settings);
    m_minimumFontEdit->setObjectName(QStringLiteral("EnKucukFontEdit"));
    m_minimumFontEdit->setRange(1, 72);
    m_minimumFontEdit->setValue(labels::TemplateItem::kDefaultMinimumFontSize);
    m_minimumFontEdit->setToolTip(QStringLiteral("Küçültmede inilecek en küçük font"));
    grid->addWidget(caption(QStringLiteral("En Küçük Font"), settings), 7, 0, 1, 2);
    grid->addWidget(m_minimumFontEdit, 7, 2, 1, 2);

    m_addTextButton = button(QStringLiteral("Özel Metin Ekle"), QStringLiteral("OzelMetinEkleBtn"), settings);
    grid->addWidget(m_addTextButton, 8, 0, 1, 4);
    m_addAddressButton = button(QStringLiteral("Adres Bloğu Ekle"), QStringLiteral("AdresBloguEkleBtn"), settings);
    m_addAddressButton->setToolTip(
        QStringLiteral("Seçilen alanları alt alta tek kutuda basar; boş satırlar ve tekrarlanan satırlar atlanır"));
    grid->addWidget(m_addAddressButton, 9, 0, 1, 4);
    m_addBarcodeButton = button(QStringLiteral("Barkod / QR Ekle"), QStringLiteral("BarkodEkleBtn"), settings);
    grid->addWidget(m_addBarcodeButton, 10, 0, 1, 4);
    auto *hint = new QLabel(QStringLiteral("Özel metin işlemleri için sağ tıklayınız"), settings);
    hint->setObjectName(QStringLiteral("OzelMetinIpucu"));
    hint->setWordWrap(true);
    grid->addWidget(hint, 10, 0, 1, 4);
    m_previewButton = button(QStringLiteral("Önizleme"), QStringLiteral("OnizlemeBtn"), settings);
    grid->addWidget(m_previewButton, 11, 0, 1, 4);
    grid->setRowStretch(12, 1);

    // Every style control applies through applyStyle. The text passed names the undo entry.
    connect(m_familyCombo, &QFontComboBox::currentFontChanged, this,
            [this] { applyStyle(QStringLiteral("Yazı Tipi")); });
    connect(m_alignCombo, &QComboBox::currentIndexChanged, this, [this] { applyStyle(QStringLiteral("Hiza")); });
    connect(m_fitCombo, &QComboBox::currentIndexChanged, this, [this] { applyStyle(QStringLiteral("Sığdırma")); });
    connect(m_minimumFontEdit, &QSpinBox::valueChanged, this,
            [this] { applyStyle(QStringLiteral("En Küçük Font"), 2); });
    connect(m_colourButton, &QPushButton::clicked, this, [this] {
        DesignItem *item = currentItem();
        if (!item)
            return;
        const int current = item->style().colour;
        // A colour of -1 means none is stored, and it is offered as black. A cancelled dialog's
        // invalid colour changes nothing.
        const QColor chosen = colourChooser()(current < 0 ? QColor(Qt::black) : QColor::fromRgb(QRgb(current)), this);
        if (!chosen.isValid())
            return;
        // Only the 24 RGB bits are kept, so the alpha byte never reaches the stored value; opaque
        // red 0xffff0000 becomes 0xff0000.
        showColour(int(chosen.rgb() & 0xffffff));
        applyStyle(QStringLiteral("Renk"));
    });
    connect(m_addAddressButton, &QPushButton::clicked, this, &TSablonForm::addAddressBlock);

    for (DecimalEdit *field : {m_heightEdit, m_widthEdit, m_topEdit, m_leftEdit})
        connect(field, &QLineEdit::textChanged, this, [this, field] { applyField(field); });
    connect(m_fontEdit, &QSpinBox::valueChanged, this, [this](int points) {
        DesignItem *item = currentItem();
        // Skipped when the box only echoes the item's own size, as it does while showItemValues
        // fills it.
        if (!item || item->fontSize() == points)
            return;
        const DesignChange::State before = snapshot();
        item->setFontSize(points);
        // The width stays as designed; a custom text's height follows its new line height.
        if (item->isCustomText() && !qobject_cast<BarcodeDesignItem *>(item)) {
            const QRectF rect = item->designRect();
            item->setDesignRect(QRectF(rect.topLeft(), QSizeF(rect.width(), item->oneLineHeight())));
        }
        // (identity << 4) | 5 keeps font changes of one item apart from its size boxes, which
        // applyField keys 1 to 4; identity 3 gives 53.
        recordChange(QStringLiteral("Font"), before, (item->identity() << 4) | 5);
    });
    connect(m_boldCheck, &QCheckBox::toggled, this, [this](bool on) {
        DesignItem *item = currentItem();
        if (!item || item->isBold() == on)
            return;
        const DesignChange::State before = snapshot();
        item->setBold(on);
        // Recorded without a merge key, unlike the font size.
        recordChange(QStringLiteral("Kalın"), before);
    });
    connect(m_italicCheck, &QCheckBox::toggled, this, [this](bool on) {
        DesignItem *item = currentItem();
        if (!item || item->isItalic() == on)
            return;
        const DesignChange::State before = snapshot();
        item->setItalic(on);
        recordChange(QStringLiteral("İtalik"), before);
    });
    connect(m_addTextButton, &QPushButton::clicked, this, &TSablonForm::addCustomText);
    connect(m_addBarcodeButton, &QPushButton::clicked, this, &TSablonForm::addBarcode);
    connect(m_previewButton, &QPushButton::clicked, this, &TSablonForm::preview);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(samplePanel, 1);
    layout->addWidget(settings);
    return page;
}

int TSablonForm::currentPage() const { return m_pages->currentIndex(); }

DesignItem *TSablonForm::currentItem() const
{
    // With nothing selected, the first card-field item stands in, so the settings panel still acts
    // on an item. The result is null only when no card field exists.
    if (m_selected)
        return m_selected;
    for (DesignItem *item : m_items) {
        if (item->kind() == labels::TemplateItem::Kind::CardField)
            return item;
    }
    return nullptr;
}

QList<labels::TemplateItem> TSablonForm::templateItems() const
{
    QList<labels::TemplateItem> result;
    result.reserve(m_items.size());
    // In m_items order, which is the order of making, not of stacking.
    for (const DesignItem *item : m_items)
        result.append(item->toTemplateItem());
    return result;
}

void TSablonForm::updateButtons()
{
    const int page = currentPage();
    // Back from the design page too: the items stay as they were placed.
    m_backButton->setVisible(true);
    m_backButton->setEnabled(page != GeometryPage);
    m_nextButton->setVisible(page != DesignPage);
    m_finishButton->setVisible(page == DesignPage);
}

void TSablonForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // openRun runs on the first showing only, after loadTemplate may have set m_loadedItems. Later
    // showings keep the user's work.
    if (!m_opened) {
        m_opened = true;
        openRun();
    }
}

void TSablonForm::openRun()
{
    m_saved = false;
    // The screen density is read once per run. Every design pixel and millimetre conversion
    // afterwards uses it.
    m_pixelsPerMillimetre = labels::ScreenDensity::pixelsPerMillimetre();
    m_designArea->setPixelsPerMillimetre(m_pixelsPerMillimetre);

    m_sourceList->clear();
    m_chosenList->clear();
    // The card columns as the database describes "SELECT * FROM KART": prepared, never run, so no card is read.
    db::Statement cards(&m_dm->VMTS, QStringLiteral("SELECT * FROM KART"));
    if (auto prepared = cards.prepare(); !prepared) {
        // Without the column list, the fields page stays empty, and leaveFieldsPage will refuse to
        // go on.
        ui::MessageBox::showError(prepared.error(), this);
    } else {
        QStringList columns;
        for (const db::ColumnInfo &column : cards.columns())
            columns << column.name;
        // Shown by their Turkish captions; the column name, which is what is stored, rides along.
        for (const QString &column : labels::CardFields::offeredFrom(columns)) {
            auto *entry = new QListWidgetItem(labels::CardFieldCaptions::caption(column), m_sourceList);
            // The caption is only for display. The column name in kColumnRole is what goes into
            // chosen, the item text and the store.
            entry->setData(kColumnRole, column);
            entry->setToolTip(column);
        }
    }
    // Card fields of a loaded template start chosen, in the template's order. Each is taken from
    // the source list so it never appears twice. A stored field the database no longer offers is
    // left out.
    if (m_loadedItems) {
        // The loaded template's card fields, chosen in its order.
        for (const labels::TemplateItem &item : std::as_const(*m_loadedItems)) {
            // Barcodes are skipped even when they print a card field, so they do not tick that
            // field.
            if (item.kind != labels::TemplateItem::Kind::CardField || item.isBarcode())
                continue;
            for (int row = 0; row < m_sourceList->count(); ++row) {
                // Only the first matching entry moves; the inner loop stops there.
                if (m_sourceList->item(row)->data(kColumnRole).toString() == item.text) {
                    m_chosenList->addItem(m_sourceList->takeItem(row));
                    break;
                }
            }
        }
    }
    m_toChosenButton->setEnabled(true);
    m_toSourceButton->setEnabled(true);
    m_pages->setCurrentIndex(GeometryPage);
    updateButtons();
}

void TSablonForm::goForward()
{
    switch (currentPage()) {
    case GeometryPage:
        if (leaveGeometryPage())
            m_pages->setCurrentIndex(FieldsPage);
        break;
    case FieldsPage:
        if (leaveFieldsPage()) {
            enterDesignPage();
            m_pages->setCurrentIndex(DesignPage);
        }
        break;
    default:
        break;
    }
    updateButtons();
}

void TSablonForm::goBack()
{
    if (currentPage() == FieldsPage)
        m_pages->setCurrentIndex(GeometryPage);
    else if (currentPage() == DesignPage)
        m_pages->setCurrentIndex(FieldsPage);
    updateButtons();
}

bool TSablonForm::leaveGeometryPage()
{
    // The name is told about first, but the numbers are still checked, so that the user learns of
    // both problems at once.
    bool named = true;
    // Blanks and control characters alone count as no name.
    if (text::Trim::blanksAndControls(m_nameEdit->text()).isEmpty()) {
        inform(QStringLiteral("Lütfen Şablon Adını Yazınız.."));
        named = false;
    }

    labels::TemplateInput input;
    input.name = m_nameEdit->text();
    for (const GeometryField &field : m_geometryFields) {
        const auto value = field.edit->number();
        // An unparsable box stops the check at once with the focus on it. Later boxes are not
        // checked.
        if (!value) {
            inform(QStringLiteral("\"%1\" için geçerli bir sayı yazınız.").arg(field.caption));
            field.edit->setFocus();
            return false;
        }
        input.*field.member = *value;
    }
    // rounded can refuse the whole input with its own message.
    auto rounded = input.rounded();
    if (!rounded) {
        inform(rounded.error().message);
        return false;
    }
    // Any positive acrossOverrun refuses the page with the TemplateChecks message for that amount.
    if (const qint64 overrun = rounded->acrossOverrun(); overrun > 0) {
        inform(labels::TemplateChecks::doesNotFitMessage(overrun));
        return false;
    }
    // A missing name blocks only after the numbers have passed. The name message has been shown
    // already.
    if (!named)
        return false;
    // m_geometry is replaced only on success, so a refused page leaves the design page with its
    // last geometry.
    m_geometry = rounded.value();
    return true;
}

bool TSablonForm::leaveFieldsPage()
{
    if (m_chosenList->count() == 0) {
        inform(QStringLiteral("Lütfen En az 1 Alan Seçiniz.."));
        return false;
    }
    return true;
}

void TSablonForm::moveToChosen()
{
    // Moves the first selected entry to the end of the other list. It turns on the opposite arrow
    // once that list has entries, and turns its own arrow off when its list is empty.
    const auto selected = m_sourceList->selectedItems();
    if (!selected.isEmpty()) {
        // takeItem hands the entry over without deleting it, so its kColumnRole data travels with
        // it.
        QListWidgetItem *entry = m_sourceList->takeItem(m_sourceList->row(selected.first()));
        m_chosenList->addItem(entry);
        m_sourceList->clearSelection();
        m_chosenList->clearSelection();
    }
    if (m_chosenList->count() > 0)
        m_toSourceButton->setEnabled(true);
    if (m_sourceList->count() == 0)
        m_toChosenButton->setEnabled(false);
}

void TSablonForm::moveToSource()
{
    const auto selected = m_chosenList->selectedItems();
    if (!selected.isEmpty()) {
        QListWidgetItem *entry = m_chosenList->takeItem(m_chosenList->row(selected.first()));
        m_sourceList->addItem(entry);
        m_sourceList->clearSelection();
        m_chosenList->clearSelection();
    }
    if (m_sourceList->count() > 0)
        m_toChosenButton->setEnabled(true);
    if (m_chosenList->count() == 0)
        m_toSourceButton->setEnabled(false);
}

void TSablonForm::enterDesignPage()
{
    // Entered again after going back: the surface follows the sheet, the items of fields no longer
    // chosen go, newly chosen fields get an item; everything else stays where the user put it.
    const QSize size = labels::DesignSurface::size(m_geometry, m_pixelsPerMillimetre);
    m_designArea->setSurfaceSize(size);

    QStringList chosen;
    for (int k = 0; k < m_chosenList->count(); ++k)
        chosen << m_chosenList->item(k)->data(kColumnRole).toString();
    // Loaded items are created on the first entry only. After that the items on the surface are
    // the design.
    if (!m_designBuilt && m_loadedItems) {
        for (const labels::TemplateItem &stored : std::as_const(*m_loadedItems)) {
            const bool field = stored.kind == labels::TemplateItem::Kind::CardField && !stored.isBarcode();
            // Stored card fields no longer chosen are dropped. Custom texts, address blocks and
            // barcodes always come in.
            if (field && !chosen.contains(stored.text))
                continue;
            DesignItem *item = makeFromStored(stored);
            item->setFontSize(stored.fontSize);
            item->setBold(stored.bold);
            item->setItalic(stored.italic);
            // Stored coordinates are rounded to whole pixels and clamped to what a widget can
            // hold.
            const auto pixels = [](double value) { return widgetCoordinate(labels::Units::roundToEvenInt(value)); };
            item->setDesignRect(
                QRectF(pixels(stored.left), pixels(stored.top), pixels(stored.width), pixels(stored.height)));
        }
    }
    m_designBuilt = true;

    QList<DesignItem *> fields;
    QList<DesignItem *> texts;
    for (DesignItem *item : std::as_const(m_items)) {
        // Custom texts, address blocks and barcodes stay whatever the field lists say.
        if (item->kind() != labels::TemplateItem::Kind::CardField || qobject_cast<BarcodeDesignItem *>(item)) {
            texts.append(item);
        } else if (!chosen.contains(item->text())) {
            if (m_selected == item)
                m_selected = nullptr;
            // hide makes it vanish at once; deleteLater frees it once control is back in the event
            // loop.
            item->deleteLater();
            item->hide();
        } else {
            fields.append(item);
        }
    }
    // m_items is rebuilt: chosen fields in list order, then every other item.
    m_items.clear();
    QList<QRect> stack;
    for (int k = 0; k < chosen.size(); ++k) {
        const auto existing = std::find_if(fields.begin(), fields.end(),
                                           [&](const DesignItem *item) { return item->text() == chosen.at(k); });
        if (existing != fields.end()) {
            m_items.append(*existing);
            fields.erase(existing);
            continue;
        }
        // placeOnSurface already appended the item. Taking it off and appending it again leaves
        // one entry in chosen order.
        DesignItem *item = makeItem(labels::TemplateItem::Kind::CardField, chosen.at(k));
        m_items.removeLast();
        m_items.append(item);
        // A new item takes the place its position in the list has in a new design.
        if (stack.isEmpty())
            stack = labels::DesignSurface::stackItems(size, int(chosen.size()), item->oneLineHeight());
        item->setDesignRect(QRectF(stack.value(k)));
    }
    for (DesignItem *twice : std::as_const(fields)) { // a field placed twice keeps its first item
        if (m_selected == twice)
            m_selected = nullptr;
        twice->hide();
        twice->deleteLater();
    }
    m_items += texts;
    // Selection entries whose items were dropped are removed, so no later command reaches a
    // deleted item.
    m_selection.removeIf([&](DesignItem *item) { return !m_items.contains(item); });
    for (DesignItem *item : std::as_const(m_items))
        item->setZoom(zoom());
    // The history covers the design page as entered this time.
    m_undo->clear();
    // Markers and panel are refreshed for a selection that survived.
    if (m_selected)
        showItemValues(m_selected);
}

DesignItem *TSablonForm::makeItem(labels::TemplateItem::Kind kind, const QString &text, int identity)
{
    // A positive identity is kept, as when restoring or loading; otherwise a fresh one is taken.
    // Undo snapshots find items by this number.
    if (identity <= 0)
        identity = m_nextIdentity++;
    auto *item = new DesignItem(kind, text, identity, m_designArea->canvas());
    // New items shrink a text that does not fit; a loaded or restored item takes its own style after.
    item->setStyle(QString(), -1, labels::TemplateItem::Align::Left, labels::TemplateItem::Fit::Shrink, 0);
    return placeOnSurface(item);
}

DesignItem *TSablonForm::placeOnSurface(DesignItem *item)
{
    item->setZoom(zoom());
    // All four item signals go to the form, which handles dragging for the whole selection.
    connect(item, &DesignItem::pressed, this, &TSablonForm::itemPressed);
    connect(item, &DesignItem::togglePressed, this, &TSablonForm::toggleSelected);
    connect(item, &DesignItem::moved, this, &TSablonForm::itemMoved);
    connect(item, &DesignItem::released, this, &TSablonForm::itemReleased);
    m_items.append(item);
    item->show();
    return item;
}

void TSablonForm::giveMenu(DesignItem *item, const ItemMenu &menu)
{
    // The menu is a child of the item, so it goes when the item is deleted.
    auto *popup = new QMenu(item);
    popup->setObjectName(menu.name);
    QAction *change = popup->addAction(menu.changeText);
    change->setObjectName(menu.changeName);
    QAction *remove = popup->addAction(menu.removeText);
    remove->setObjectName(menu.removeName);
    // change and remove are form members. They act on m_selected, not on the item the menu belongs
    // to.
    connect(change, &QAction::triggered, this, menu.change);
    connect(remove, &QAction::triggered, this, menu.remove);
    item->setContextMenu(popup);
}

void TSablonForm::selectItem(DesignItem *item)
{
    m_selected = item;
    // The selection list is replaced by this one item.
    m_selection = {item};
    paintSelection();
}

void TSablonForm::paintSelection()
{
    for (DesignItem *other : std::as_const(m_items))
        other->setBackground(m_selection.contains(other) ? DesignItem::selectedColour() : DesignItem::idleColour());
}

void TSablonForm::toggleSelected(DesignItem *item)
{
    m_designArea->setFocus(Qt::MouseFocusReason);
    // removeOne reports whether the item was selected. If the current item is removed, the last
    // one still selected becomes current, or none.
    if (m_selection.removeOne(item)) {
        if (m_selected == item)
            m_selected = m_selection.isEmpty() ? nullptr : m_selection.last();
    } else {
        m_selection.append(item);
        m_selected = item;
    }
    paintSelection();
    // The panel follows the new current item, or shows the bare prefix when nothing is left.
    showSelectionValues();
}

void TSablonForm::showSelectionValues()
{
    if (m_selected) {
        showItemValues(m_selected);
        return;
    }
    m_selectedCaption->setText(kCaptionPrefix);
    // Markers go back to 0,0 when nothing is selected.
    m_designArea->setMarkers(0, 0);
}

void TSablonForm::selectInRect(const QRectF &designRect, bool add)
{
    // Without add, the band starts a new selection; with it, the items it touches join the
    // existing one.
    if (!add)
        m_selection.clear();
    for (DesignItem *item : std::as_const(m_items)) {
        if (item->designRect().intersects(designRect) && !m_selection.contains(item))
            m_selection.append(item);
    }
    // The current item stays if it is still selected; otherwise the first selected item, or none.
    if (!m_selection.contains(m_selected))
        m_selected = m_selection.isEmpty() ? nullptr : m_selection.first();
    paintSelection();
    showSelectionValues();
}

void TSablonForm::showItemValues(DesignItem *item)
{
    // Shown values applied back would round a place kept in fractions of a pixel.
    const QScopedValueRollback<bool> showing(m_showingValues, true);
    const double ppm = m_pixelsPerMillimetre;
    // The fields are set as the user would type them; applied back they leave the item in place.
    const QRectF rect = item->designRect();
    m_heightEdit->setNumber(labels::Units::pixelsToMillimetres(rect.height(), ppm));
    m_widthEdit->setNumber(labels::Units::pixelsToMillimetres(rect.width(), ppm));
    const double left = labels::Units::pixelsToMillimetres(rect.left(), ppm);
    const double top = labels::Units::pixelsToMillimetres(rect.top(), ppm);
    m_leftEdit->setNumber(left);
    m_topEdit->setNumber(top);
    // The markers get the same millimetre values as the boxes.
    m_designArea->setMarkers(left, top);
    m_selectedCaption->setText(kCaptionPrefix + QLatin1Char(' ') + item->text());
    m_fontEdit->setValue(item->fontSize());
    m_boldCheck->setChecked(item->isBold());
    m_italicCheck->setChecked(item->isItalic());
    const labels::TemplateItem &style = item->style();
    // An item without a family of its own shows the window's font. applyStyle turns that font back
    // into no family.
    m_familyCombo->setCurrentFont(QFont(style.fontFamily.isEmpty() ? font().family() : style.fontFamily));
    m_alignCombo->setCurrentIndex(m_alignCombo->findData(int(style.align)));
    m_fitCombo->setCurrentIndex(m_fitCombo->findData(int(style.fit)));
    // A minimum of 0 or less means none is stored, so the default is shown.
    m_minimumFontEdit->setValue(style.minimumFontSize > 0 ? style.minimumFontSize
                                                          : labels::TemplateItem::kDefaultMinimumFontSize);
    showColour(style.colour);
}

void TSablonForm::showColour(int colour)
{
    // m_colour is what applyStyle stores next. Showing an item therefore also sets the colour its
    // next style change writes.
    m_colour = colour;
    const QColor shown = colour < 0 ? QColor(Qt::black) : QColor::fromRgb(QRgb(colour));
    m_colourButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(shown.name()));
}

void TSablonForm::applyStyle(const QString &what, int mergeKey)
{
    DesignItem *item = currentItem();
    // m_showingValues is set while showItemValues fills the controls, so their change signals do
    // not write back.
    if (!item || m_showingValues)
        return;
    const labels::TemplateItem &was = item->style();
    // The window's own font stands for "no family of its own", so that picking nothing stores nothing.
    QString family = m_familyCombo->currentFont().family();
    // The family is left empty only if the item had none and the combo still shows the window's
    // font. An item with a family keeps it, even when that family is the window's font.
    if (was.fontFamily.isEmpty() && family == font().family())
        family.clear();
    const auto align = labels::TemplateItem::Align(m_alignCombo->currentData().toInt());
    const auto fit = labels::TemplateItem::Fit(m_fitCombo->currentData().toInt());
    int minimum = m_minimumFontEdit->value();
    // Likewise, the default minimum shown for an item without one is stored as 0.
    if (was.minimumFontSize <= 0 && minimum == labels::TemplateItem::kDefaultMinimumFontSize)
        minimum = 0;
    const DesignChange::State before = snapshot();
    item->setStyle(family, m_colour, align, fit, minimum);
    // A negative mergeKey gives -1. Otherwise the key is (identity << 4) | mergeKey, so identity 2
    // with key 2 gives 34.
    recordChange(what, before, mergeKey < 0 ? -1 : (item->identity() << 4) | mergeKey);
}

void TSablonForm::setColourChooser(ColourChooser chooser)
{
    // An empty chooser brings back the QColorDialog default, so colourChooser() is never left
    // empty.
    colourChooser() = chooser ? std::move(chooser) : [](const QColor &current, QWidget *parent) {
        return QColorDialog::getColor(current, parent, QStringLiteral("Yazı Rengi"));
    };
}

void TSablonForm::addAddressBlock()
{
    QStringList columns;
    // The block's text is the chosen column names joined by newlines, in list order. With no
    // chosen field, nothing is added.
    for (int k = 0; k < m_chosenList->count(); ++k)
        columns << m_chosenList->item(k)->data(kColumnRole).toString();
    if (columns.isEmpty())
        return;
    const DesignChange::State before = snapshot();
    // Taken before the block exists, so its own rectangle does not count as occupied.
    const QList<QRectF> taken = takenRects();
    DesignItem *item = makeItem(labels::TemplateItem::Kind::AddressBlock, columns.join(QLatin1Char('\n')));
    // One line per field at the item's font, as wide as a new field, never higher than the label.
    const QSizeF label = labelSize();
    // Height is (line height - 2) per field plus 2. A line height of 12 and three fields give 32
    // pixels. Width and height are both cut to the label.
    const QSizeF size(std::min(label.width(), double(labels::DesignSurface::newItemWidth(int(label.width())))),
                      std::min(label.height(), double((item->oneLineHeight() - 2) * columns.size() + 2)));
    const QPointF first(labels::DesignSurface::kFirstOffset, labels::DesignSurface::kFirstOffset);
    // With no free place the block goes to 0,0, and keptInside holds it on the label.
    const QPointF corner = labels::DesignSurface::freePlace(label, taken, size, first).value_or(QPointF(0, 0));
    item->setDesignRect(labels::DesignSurface::keptInside(QRectF(corner, size), label));
    item->raise();
    // Selected and shown at once, unlike a custom text.
    selectItem(item);
    showItemValues(item);
    recordChange(QStringLiteral("Adres Bloğu Ekle"), before);
}

void TSablonForm::itemPressed(DesignItem *item, QPoint positionInItem)
{
    // Pressing one of several selected items drags them all; any other press selects that item alone.
    if (m_selection.size() > 1 && m_selection.contains(item)) {
        m_selected = item;
        paintSelection();
    } else {
        selectItem(item);
    }
    m_designArea->setFocus(Qt::MouseFocusReason);
    // On top while it is worked on; the stored order is the order of making, not of stacking.
    item->raise();
    showItemValues(item);
    m_dragging = true;
    // m_skipNextMove drops the first move after a press. m_dragFrom records each selected
    // rectangle in selection order, so every move is measured from the press and not added up.
    m_skipNextMove = true;
    m_pressPosition = positionInItem;
    m_dragWidgetStart = item->pos();
    m_dragFrom.clear();
    for (DesignItem *dragged : std::as_const(m_selection))
        m_dragFrom.append(dragged->designRect());
    // The state before the drag. itemReleased records one undo entry from it for the whole drag.
    m_dragBefore = snapshot();
}

void TSablonForm::itemMoved(DesignItem *item, QPoint positionInItem)
{
    // Only moves of the grabbed item count, so a drag is not applied once per selected item.
    if (!m_dragging || item != m_selected)
        return;
    // The move that the press itself may cause is not a drag.
    if (m_skipNextMove) {
        m_skipNextMove = false;
        return;
    }
    const QRectF was = item->designRect();
    const double left = labels::Units::pixelsToMillimetres(was.left(), m_pixelsPerMillimetre);
    const double top = labels::Units::pixelsToMillimetres(was.top(), m_pixelsPerMillimetre);
    {
        // Echoing the place into the boxes must not reach applyField.
        const QScopedValueRollback<bool> showing(m_showingValues, true);
        m_leftEdit->setNumber(left);
        m_topEdit->setNumber(top);
    }
    m_designArea->setMarkers(left, top);
    // The pointer's whole way since the press, in design pixels: the grabbed item follows it, the
    // other selected items keep their distance to it.
    const QPoint travelled = (item->pos() - m_dragWidgetStart) + (positionInItem - m_pressPosition);
    // Dividing by the zoom turns canvas pixels into design pixels. 30 canvas pixels at zoom 1.5
    // move the group 20 design pixels.
    QPointF offset(travelled.x() / zoom(), travelled.y() / zoom());
    const qsizetype grabbed = m_selection.indexOf(item);
    // Snapping rounds the grabbed item's new corner to the kGridMillimetres grid and shifts the
    // whole group by that correction, so distances inside the group stay the same.
    if (m_snapToGrid && grabbed >= 0) {
        const double step = kGridMillimetres * m_pixelsPerMillimetre;
        const QPointF corner = m_dragFrom.at(grabbed).topLeft() + offset;
        offset += QPointF(labels::DesignSurface::snapped(corner.x(), step) - corner.x(),
                          labels::DesignSurface::snapped(corner.y(), step) - corner.y());
    }
    moveItems(m_selection, m_dragFrom, offset);
}

void TSablonForm::itemReleased(DesignItem *)
{
    // One entry per drag. recordChange drops it when nothing moved.
    if (m_dragging)
        recordChange(QStringLiteral("Taşı"), m_dragBefore);
    m_dragging = false;
}

void TSablonForm::moveItems(const QList<DesignItem *> &items, const QList<QRectF> &from, QPointF offset)
{
    // items and from must pair up by index; otherwise nothing moves.
    if (items.isEmpty() || items.size() != from.size())
        return;
    // The group moves as one and stops at the label's edges; a group already sticking out is not
    // pulled in by moving along the other axis.
    QRectF group;
    for (const QRectF &rect : from)
        group = group.isNull() ? rect : group.united(rect);
    const QRectF target = group.translated(offset);
    const QRectF inside = labels::DesignSurface::keptInside(target, labelSize());
    // applied is the offset corrected by how far keptInside moved the group. A group at left 5
    // moved by -10 is held at the edge: the applied x is -5.
    QPointF applied = offset + (inside.topLeft() - target.topLeft());
    // The 1e-9 allowance absorbs rounding in the comparison of doubles.
    const bool wasInsideAcross = group.left() >= 0 && group.right() <= labelSize().width() + 1e-9;
    const bool wasInsideDown = group.top() >= 0 && group.bottom() <= labelSize().height() + 1e-9;
    // On an axis where the group already stuck out, it moves by the raw offset.
    if (!wasInsideAcross)
        applied.setX(offset.x());
    if (!wasInsideDown)
        applied.setY(offset.y());
    for (qsizetype i = 0; i < items.size(); ++i)
        items.at(i)->setDesignRect(from.at(i).translated(applied));
}

QSizeF TSablonForm::labelSize() const { return QSizeF(m_designArea->designSize()); }

QList<QRectF> TSablonForm::takenRects(const QList<DesignItem *> &except) const
{
    QList<QRectF> taken;
    for (const DesignItem *item : m_items) {
        // Items in except are left out. Callers here pass none, so all items count as taken.
        if (!except.contains(item))
            taken.append(item->designRect());
    }
    return taken;
}

DesignChange::State TSablonForm::snapshot() const
{
    DesignChange::State state;
    state.reserve(m_items.size());
    for (const DesignItem *item : m_items)
        state.append({item->identity(), item->toTemplateItem()});
    return state;
}

void TSablonForm::recordChange(const QString &text, const DesignChange::State &before, int mergeKey)
{
    DesignChange::State after = snapshot();
    // An edit that changed nothing leaves no undo entry.
    if (after == before)
        return;
    // QUndoStack::push calls the command's redo at once. The callback given here is how the
    // command brings the items to a state.
    m_undo->push(new DesignChange(
        text, before, std::move(after), [this](const DesignChange::State &state) { restore(state); }, mergeKey));
}

void TSablonForm::restore(const DesignChange::State &state)
{
    // Items are matched to entries by identity and reused. Missing items are made again under
    // their old identity, and the rest are hidden and deleted. m_items then follows the snapshot's
    // order.
    QList<DesignItem *> items;
    QList<DesignItem *> old = m_items;
    for (const DesignChange::Entry &entry : state) {
        const auto found = std::find_if(old.begin(), old.end(),
                                        [&](const DesignItem *item) { return item->identity() == entry.identity; });
        DesignItem *item = nullptr;
        if (found != old.end()) {
            item = *found;
            old.erase(found);
        } else {
            item = makeFromStored(entry.item, entry.identity);
            // makeFromStored appended the new item. It is taken off because m_items is replaced as
            // a whole below.
            m_items.removeLast();
        }
        item->applyTemplateItem(entry.item);
        items.append(item);
    }
    for (DesignItem *gone : std::as_const(old)) {
        m_selection.removeOne(gone);
        if (m_selected == gone)
            m_selected = nullptr;
        gone->hide();
        gone->deleteLater();
    }
    m_items = items;
    // A drag in progress is dropped, so its release records nothing.
    m_dragging = false;
    paintSelection();
    showSelectionValues();
}

void TSablonForm::undo()
{
    // Ignored while dragging, so a drag's single entry is never split by an undo.
    if (m_dragging)
        return;
    m_undo->undo();
}

void TSablonForm::redo()
{
    if (m_dragging)
        return;
    m_undo->redo();
}

void TSablonForm::deleteSelected()
{
    if (m_selection.isEmpty() || m_dragging)
        return;
    const DesignChange::State before = snapshot();
    // Every selected item is removed, not only the current one.
    for (DesignItem *item : std::as_const(m_selection)) {
        m_items.removeOne(item);
        item->hide();
        item->deleteLater();
    }
    m_selection.clear();
    m_selected = nullptr;
    m_selectedCaption->setText(kCaptionPrefix);
    recordChange(QStringLiteral("Sil"), before);
}

void TSablonForm::copySelected()
{
    if (m_selection.isEmpty())
        return;
    // Each copy replaces the clipboard.
    m_clipboard.clear();
    // In the order of making, whatever order they were picked in.
    for (const DesignItem *item : std::as_const(m_items)) {
        if (m_selection.contains(item))
            m_clipboard.append(item->toTemplateItem());
    }
}

void TSablonForm::paste()
{
    // Nothing is pasted with an empty clipboard or off the design page.
    if (m_clipboard.isEmpty() || currentPage() != DesignPage)
        return;
    const DesignChange::State before = snapshot();
    // Two millimetres right and down of the copied ones, so the copy is seen at once; kept on the
    // label, and moved to free room when it would cover another item.
    const double shift = 2.0 * m_pixelsPerMillimetre;
    QList<DesignItem *> pasted;
    for (const labels::TemplateItem &copied : std::as_const(m_clipboard)) {
        labels::TemplateItem placed = copied;
        // At 4 pixels per millimetre the shift is 8 design pixels, so an item copied at 10,10
        // pastes at 18,18 unless that place overlaps another item.
        QRectF rect = labels::DesignSurface::keptInside(
            QRectF(copied.left + shift, copied.top + shift, copied.width, copied.height), labelSize());
        // taken is recomputed for each copy, so each pasted item also avoids the ones pasted
        // before it.
        const QList<QRectF> taken = takenRects();
        if (std::any_of(taken.begin(), taken.end(), [&](const QRectF &other) { return other.intersects(rect); })) {
            // With no free place, the copy stays where it overlaps.
            if (const auto free = labels::DesignSurface::freePlace(labelSize(), taken, rect.size(), rect.topLeft()))
                rect.moveTopLeft(*free);
        }
        placed.left = rect.left();
        placed.top = rect.top();
        DesignItem *item = makeFromStored(placed);
        item->raise();
        pasted.append(item);
    }
    m_selection = pasted;
    // Not empty here, since the clipboard held at least one item.
    m_selected = pasted.last();
    paintSelection();
    showSelectionValues();
    recordChange(QStringLiteral("Yapıştır"), before);
}

void TSablonForm::nudge(int dx, int dy, bool coarse)
{
    if (m_selection.isEmpty() || m_dragging)
        return;
    const DesignChange::State before = snapshot();
    // A step is 0.1 mm, or 1 mm when coarse. dx and dy give the direction and the count.
    const double step = (coarse ? 1.0 : 0.1) * m_pixelsPerMillimetre;
    QList<QRectF> from;
    for (const DesignItem *item : std::as_const(m_selection))
        from.append(item->designRect());
    moveItems(m_selection, from, QPointF(dx * step, dy * step));
    showSelectionValues();
    // Merge key 1 is passed as is, without the item identity.
    recordChange(QStringLiteral("Kaydır"), before, 1);
}

void TSablonForm::align(Alignment alignment)
{
    if (m_selection.isEmpty() || m_dragging)
        return;
    const DesignChange::State before = snapshot();
    const QSizeF label = labelSize();
    QRectF group;
    for (const DesignItem *item : std::as_const(m_selection))
        group = group.isNull() ? item->designRect() : group.united(item->designRect());
    // A single item aligns to the label's edge. Several align to the edge of their common bounding
    // rectangle. Centring always uses the label.
    const bool one = m_selection.size() == 1;
    for (DesignItem *item : std::as_const(m_selection)) {
        QRectF rect = item->designRect();
        switch (alignment) {
        case Alignment::Left:
            rect.moveLeft(one ? 0.0 : group.left());
            break;
        case Alignment::Right:
            rect.moveRight(one ? label.width() : group.right());
            break;
        case Alignment::Top:
            rect.moveTop(one ? 0.0 : group.top());
            break;
        case Alignment::Bottom:
            rect.moveBottom(one ? label.height() : group.bottom());
            break;
        case Alignment::CentreAcross:
            rect.moveLeft((label.width() - rect.width()) / 2);
            break;
        case Alignment::CentreDown:
            rect.moveTop((label.height() - rect.height()) / 2);
            break;
        }
        // Every result is kept inside the label.
        item->setDesignRect(labels::DesignSurface::keptInside(rect, label));
    }
    showSelectionValues();
    recordChange(QStringLiteral("Hizala"), before);
}

void TSablonForm::setSnapToGrid(bool on)
{
    m_snapToGrid = on;
    // The box is set only when it differs, so a call from its own toggled signal does not loop.
    if (m_gridCheck->isChecked() != on)
        m_gridCheck->setChecked(on);
}

double TSablonForm::zoom() const { return m_designArea->zoom(); }

void TSablonForm::setZoom(double zoom)
{
    // Items and the label take the zoom the area reports after setting it, not the argument.
    m_designArea->setZoom(zoom);
    for (DesignItem *item : std::as_const(m_items))
        item->setZoom(m_designArea->zoom());
    // Shown as a whole percentage: 1.5625 shows as %156.
    m_zoomLabel->setText(QStringLiteral("%%1").arg(std::lround(m_designArea->zoom() * 100)));
}

void TSablonForm::zoomToFit() { setZoom(m_designArea->fittingZoom()); }

void TSablonForm::applyField(DecimalEdit *field)
{
    DesignItem *item = currentItem();
    if (!item || m_showingValues)
        return;
    // While the user is still typing (an empty field, a lone minus) nothing moves.
    const auto value = field->number();
    if (!value)
        return;
    // Converted to whole design pixels and clamped to what a widget can hold.
    const int pixels = widgetCoordinate(labels::Units::millimetresToPixels(*value, m_pixelsPerMillimetre));
    const DesignChange::State before = snapshot();
    QRectF rect = item->designRect();
    // fieldKey names the box. (identity << 4) | fieldKey is the merge key, so identity 3 with the
    // left box gives 52.
    int fieldKey = 0;
    if (field == m_heightEdit) {
        rect.setHeight(pixels);
        fieldKey = 1;
    } else if (field == m_widthEdit) {
        rect.setWidth(pixels);
        fieldKey = 2;
    } else if (field == m_topEdit) {
        rect.moveTop(pixels);
        fieldKey = 3;
    } else if (field == m_leftEdit) {
        rect.moveLeft(pixels);
        fieldKey = 4;
    }
    item->setDesignRect(rect);
    recordChange(QStringLiteral("Ölçü"), before, (item->identity() << 4) | fieldKey);
}

void TSablonForm::addCustomText()
{
    // The box opens with "Sayın" already typed. Cancelling or leaving it empty adds nothing.
    const auto typed = TextInputBox::ask(
        {QStringLiteral("Özel Metninizi Giriniz.."), QStringLiteral("Özel Metin"), QStringLiteral("Sayın")}, this);
    if (!typed || typed->isEmpty())
        return;
    const DesignChange::State before = snapshot();
    // Taken before the new item exists, so its own rectangle is not counted.
    const QList<QRectF> taken = takenRects();
    DesignItem *item = makeCustomText(*typed);
    // Sized to its text before a free place is sought, so the search uses its real size.
    item->fitToText();
    // On free room of the label, never over another item; where there is none, at the first place.
    const QPointF first(labels::DesignSurface::kFirstOffset, labels::DesignSurface::kFirstOffset);
    const QPointF corner =
        labels::DesignSurface::freePlace(labelSize(), taken, item->designRect().size(), first).value_or(first);
    item->setDesignRect(QRectF(corner, item->designRect().size()));
    item->raise();
    recordChange(QStringLiteral("Özel Metin Ekle"), before);
}

DesignItem *TSablonForm::makeCustomText(const QString &text, int identity)
{
    DesignItem *item = makeItem(labels::TemplateItem::Kind::CustomText, text, identity);
    // Each custom text gets its own change-and-delete menu.
    giveMenu(item, {QStringLiteral("OzelMetinMenu"), QStringLiteral("Özel Metni Değiştir"),
                    QStringLiteral("OzelMetniDegistir"), QStringLiteral("Özel Metni Sil"),
                    QStringLiteral("OzelMetniSil"), &TSablonForm::changeCustomText, &TSablonForm::deleteCustomText});
    return item;
}

void TSablonForm::changeCustomText()
{
    DesignItem *item = m_selected;
    // Barcodes are excluded; their own menu uses changeBarcode and deleteBarcode.
    if (!item || !item->isCustomText() || qobject_cast<BarcodeDesignItem *>(item))
        return;
    const auto typed = TextInputBox::ask(
        {QStringLiteral("Özel Metninizi Giriniz.."), QStringLiteral("Özel Metin"), item->text()}, this);
    // Text of spaces only is refused here, whereas addCustomText refuses only a fully empty text.
    if (!typed || typed->trimmed().isEmpty())
        return;
    const DesignChange::State before = snapshot();
    item->setText(*typed);
    item->fitToText();
    recordChange(QStringLiteral("Özel Metni Değiştir"), before);
    // The caption is set after recording, from the new text.
    m_selectedCaption->setText(kCaptionPrefix + QLatin1Char(' ') + item->text());
}

void TSablonForm::deleteCustomText()
{
    DesignItem *item = m_selected;
    if (!item || !item->isCustomText() || qobject_cast<BarcodeDesignItem *>(item))
        return;
    removeItem(item, QStringLiteral("Özel Metni Sil"));
}

void TSablonForm::removeItem(DesignItem *item, const QString &undoText)
{
    const DesignChange::State before = snapshot();
    m_items.removeOne(item);
    m_selection.removeOne(item);
    m_selected = nullptr;
    m_dragging = false;
    m_selectedCaption->setText(kCaptionPrefix);
    item->hide();
    // Later: the command may come from the item's own menu.
    item->deleteLater();
    paintSelection();
    recordChange(undoText, before);
}

QStringList TSablonForm::offeredFields() const
{
    QStringList fields;
    // Chosen fields first, then the source list.
    for (const QListWidget *list : {m_chosenList, m_sourceList})
        for (int k = 0; k < list->count(); ++k)
            fields << list->item(k)->data(kColumnRole).toString();
    return fields;
}

QString TSablonForm::barcodeRefusal(const BarcodeItemDialog::Choice &choice) const
{
    using Content = BarcodeItemDialog::Content;
    // A refusal is a message for the user; an empty string means the choice can be used.
    const barcode::SymbologyInfo &info = barcode::symbologyInfo(choice.symbology);
    switch (choice.content) {
    case Content::WholeCard:
        // A whole card can go only into a two-dimensional symbology.
        if (!info.twoDimensional)
            return QStringLiteral("%1 bir kartın tamamını (vCard) taşıyamaz; QR kod ya da DataMatrix seçiniz.")
                .arg(info.title);
        return {};
    case Content::CardField:
        // The text must be a KART column name.
        if (!labels::CardFields::isColumnName(choice.text))
            return QStringLiteral("Lütfen barkodun basılacağı kart alanını seçiniz..");
        return {};
    case Content::FixedText:
        // Fixed text is encoded here once, so a text the symbology cannot hold is refused before
        // any item exists.
        if (auto encoded = barcode::BarcodeEncoder::encode(choice.symbology, choice.text); !encoded)
            return encoded.error().message;
        return {};
    }
    return {};
}

DesignItem *TSablonForm::makeFromStored(const labels::TemplateItem &stored, int identity)
{
    // Barcodes are checked first, since a barcode item also has kind CardField or CustomText.
    DesignItem *item = stored.isBarcode() ? makeBarcode(stored, identity)
                       : stored.kind == labels::TemplateItem::Kind::CustomText
                           ? makeCustomText(stored.text, identity)
                           : makeItem(stored.kind, stored.text, identity);
    // The stored style, size and place are applied over the defaults makeItem set.
    item->applyTemplateItem(stored);
    return item;
}

DesignItem *TSablonForm::makeBarcode(const labels::TemplateItem &stored, int identity)
{
    if (identity <= 0)
        identity = m_nextIdentity++;
    // stored.barcode is dereferenced, so it must hold a symbology.
    auto *item = new BarcodeDesignItem(*stored.barcode, stored.kind, stored.text, stored.barcodeOfCard, identity,
                                       m_designArea->canvas());
    giveMenu(item, {QStringLiteral("BarkodMenu"), QStringLiteral("Barkodu Değiştir"), QStringLiteral("BarkoduDegistir"),
                    QStringLiteral("Barkodu Sil"), QStringLiteral("BarkoduSil"), &TSablonForm::changeBarcode,
                    &TSablonForm::deleteBarcode});
    return placeOnSurface(item);
}

void TSablonForm::addBarcode()
{
    BarcodeItemDialog::Request request{QStringLiteral("Barkod / QR Kod"), offeredFields(), {}};
    const auto choice = BarcodeItemDialog::ask(request, this);
    if (!choice)
        return;
    if (const QString refusal = barcodeRefusal(*choice); !refusal.isEmpty()) {
        inform(refusal);
        return;
    }
    const DesignChange::State before = snapshot();
    const QList<QRectF> taken = takenRects();
    labels::TemplateItem stored;
    stored.barcode = choice->symbology;
    // A whole-card barcode is marked by barcodeOfCard. Its kind is CustomText, as for fixed text.
    stored.barcodeOfCard = choice->content == BarcodeItemDialog::Content::WholeCard;
    stored.kind = choice->content == BarcodeItemDialog::Content::CardField ? labels::TemplateItem::Kind::CardField
                                                                           : labels::TemplateItem::Kind::CustomText;
    stored.text = choice->text;
    DesignItem *item = makeBarcode(stored);
    // A square for the matrix codes, a strip for the linear ones; never more than the label.
    const QSizeF label = labelSize();
    const bool square = barcode::symbologyInfo(choice->symbology).twoDimensional;
    const double margin = 2 * labels::DesignSurface::kFirstOffset;
    // Linear codes start 40 by 15 mm and matrix codes 20 by 20. Each side is cut to the label
    // minus twice kFirstOffset and is never under 8 pixels.
    const double width = std::max(
        8.0, std::min(static_cast<double>(labels::Units::millimetresToPixels(square ? 20 : 40, m_pixelsPerMillimetre)),
                      label.width() - margin));
    const double height = std::max(
        8.0, std::min(static_cast<double>(labels::Units::millimetresToPixels(square ? 20 : 15, m_pixelsPerMillimetre)),
                      label.height() - margin));
    // A matrix code takes the smaller side, so it stays square after the cuts.
    const QSizeF size = square ? QSizeF(std::min(width, height), std::min(width, height)) : QSizeF(width, height);
    // On free room of the label, never over another item; where there is none, at the first place.
    const QPointF first(labels::DesignSurface::kFirstOffset, labels::DesignSurface::kFirstOffset);
    const QPointF corner = labels::DesignSurface::freePlace(label, taken, size, first).value_or(first);
    item->setDesignRect(QRectF(corner, size));
    item->raise();
    selectItem(item);
    recordChange(QStringLiteral("Barkod / QR Ekle"), before);
}

void TSablonForm::changeBarcode()
{
    auto *item = qobject_cast<BarcodeDesignItem *>(m_selected);
    if (!item)
        return;
    BarcodeItemDialog::Choice current;
    current.symbology = item->symbology();
    // WholeCard when the item belongs to the card; otherwise its kind picks CardField or
    // FixedText.
    current.content = item->isOfCard()                              ? BarcodeItemDialog::Content::WholeCard
                      : item->kind() == DesignItem::Kind::CardField ? BarcodeItemDialog::Content::CardField
                                                                    : BarcodeItemDialog::Content::FixedText;
    current.text = item->text();
    const auto choice = BarcodeItemDialog::ask({QStringLiteral("Barkod / QR Kod"), offeredFields(), current}, this);
    if (!choice)
        return;
    if (const QString refusal = barcodeRefusal(*choice); !refusal.isEmpty()) {
        inform(refusal);
        return;
    }
    const DesignChange::State before = snapshot();
    item->setCode(choice->symbology,
                  choice->content == BarcodeItemDialog::Content::CardField ? DesignItem::Kind::CardField
                                                                           : DesignItem::Kind::CustomText,
                  choice->text, choice->content == BarcodeItemDialog::Content::WholeCard);
    // The caption comes from the item's tool tip after setCode.
    m_selectedCaption->setText(kCaptionPrefix + QLatin1Char(' ') + item->toolTip());
    recordChange(QStringLiteral("Barkodu Değiştir"), before);
}

void TSablonForm::deleteBarcode()
{
    if (auto *item = qobject_cast<BarcodeDesignItem *>(m_selected))
        removeItem(item, QStringLiteral("Barkodu Sil"));
}

void TSablonForm::preview()
{
    const QList<labels::TemplateItem> items = templateItems();
    // Built here first, so a design the geometry cannot lay out is reported inside the wizard.
    auto geometry = labels::LabelReportGeometry::build(m_geometry, items, m_pixelsPerMillimetre, true);
    if (!geometry) {
        inform(geometry.error().message);
        return;
    }
    LabelPreviewRequest request;
    request.labelTemplate = m_geometry;
    // The trimmed name. Previewing stores nothing.
    request.labelTemplate.name = text::Trim::blanksAndControls(m_nameEdit->text());
    request.items = items;
    request.geometry = geometry.value();
    // Without a handler, which the Etiket window installs, LabelPreview returns the missing-report
    // message and it is shown here.
    if (auto shown = LabelPreview::show(request, this); !shown)
        inform(shown.error().message);
}

void TSablonForm::finish()
{
    m_dm->SoruSor.setText(QStringLiteral("Yapılan Şablon Kayıt Edilsin mi ?"));
    // Declining the save asks whether to drop every change. Declining that too returns to the
    // wizard.
    if (!m_dm->SoruSor.confirmed(this)) {
        m_dm->SoruSor.setText(kCancelQuestion);
        if (m_dm->SoruSor.confirmed(this))
            close(); // the ordinary close, which asks once more: nothing was stored
        return;
    }

    const QString name = text::Trim::blanksAndControls(m_nameEdit->text());
    if (name.isEmpty()) {
        inform(QStringLiteral("Şablon adını boş geçemezsiniz. Lütfen Değiştiriniz.."));
        m_nameEdit->setFocus();
        return;
    }
    // A failed lookup is shown and the save stops. Only a definite "not taken" goes on.
    const auto taken = nameTaken(name);
    if (!taken) {
        ui::MessageBox::showError(taken.error(), this);
        return;
    }
    if (taken.value()) {
        inform(QStringLiteral("Bu şablon adı daha önce kullanılmış. Lütfen Değiştiriniz.."));
        m_nameEdit->setFocus();
        return;
    }
    if (auto stored = storeTemplate(name); !stored) {
        ui::MessageBox::showError(stored.error(), this);
        return;
    }
    inform(QStringLiteral("Kayıt işlemi tamamlandı.."));
    // m_saved keeps reject from asking again.
    m_saved = true;
    accept();
}

void TSablonForm::reject()
{
    // No question once saved, or when a stop was requested.
    if (!m_saved && !StopRequest::isRequested()) {
        m_dm->SoruSor.setText(kCancelQuestion);
        if (!m_dm->SoruSor.confirmed(this))
            return;
    }
    QDialog::reject();
}

Result<bool> TSablonForm::nameTaken(const QString &name)
{
    // A store is built over SablonTB and AlanTB for each call.
    return TemplateStore(&m_dm->SablonTB, &m_dm->AlanTB).nameTaken(name);
}

Result<void> TSablonForm::storeTemplate(const QString &name)
{
    if (auto stored = TemplateStore(&m_dm->SablonTB, &m_dm->AlanTB).add(m_geometry, name, templateItems()); !stored)
        return stored.error();
    return success();
}

void TSablonForm::loadTemplate(const StoredTemplate &stored)
{
    // Fills the first page from a stored template and keeps its items. Call it before the first
    // showing, since openRun and enterDesignPage read m_loadedItems then.
    const labels::LabelTemplate &t = stored.labelTemplate;
    // The stored name plus " - kopya".
    m_nameEdit->setText(text::Trim::blanksAndControls(t.name) + QStringLiteral(" - kopya"));
    const labels::ExactSheet sheet = t.sheet();
    // Sheet sizes are held in hundredths of a millimetre and converted back for the boxes.
    const auto mm = [](qint64 hundredths) { return labels::ExactSheet::toMillimetres(hundredths); };
    labels::TemplateInput input;
    input.leftMargin = mm(sheet.leftMargin);
    input.rightMargin = mm(sheet.rightMargin);
    input.topMargin = mm(sheet.topMargin);
    input.bottomMargin = mm(sheet.bottomMargin);
    input.pageWidth = mm(sheet.pageWidth);
    input.pageHeight = mm(sheet.pageHeight);
    input.labelWidth = mm(sheet.labelWidth);
    input.labelHeight = mm(sheet.labelHeight);
    input.horizontalGap = mm(sheet.horizontalGap);
    input.verticalGap = mm(sheet.verticalGap);
    input.columnCount = t.columnCount;
    for (const GeometryField &field : std::as_const(m_geometryFields))
        field.edit->setNumber(input.*field.member);
    // The template's items are applied only when the wizard reaches the fields and design pages.
    m_loadedItems = stored.items;
}

void TSablonForm::addToCatalogue(const QList<labels::CatalogueSheet> &sheets)
{
    for (const labels::CatalogueSheet &sheet : sheets) {
        m_catalogue.append(sheet);
        // The combo's item data is the index in m_catalogue, which only grows.
        m_catalogueCombo->addItem(sheet.title(), int(m_catalogue.size() - 1));
    }
}

void TSablonForm::chooseSheet(int catalogueIndex)
{
    // Out-of-range indexes, -1 among them, are ignored.
    if (catalogueIndex < 0 || catalogueIndex >= m_catalogue.size())
        return;
    const labels::CatalogueSheet &sheet = m_catalogue.at(catalogueIndex);
    // A sheet carrying an unsupported reason is named in a message and left unapplied.
    if (!sheet.unsupported.isEmpty()) {
        inform(QStringLiteral("Bu etiket sayfası basılamaz: %1.").arg(sheet.unsupported));
        return;
    }
    const auto mm = [](qint64 hundredths) { return labels::ExactSheet::toMillimetres(hundredths); };
    labels::TemplateInput input;
    input.leftMargin = mm(sheet.sheet.leftMargin);
    input.rightMargin = mm(sheet.sheet.rightMargin);
    input.topMargin = mm(sheet.sheet.topMargin);
    input.bottomMargin = mm(sheet.sheet.bottomMargin);
    input.pageWidth = mm(sheet.sheet.pageWidth);
    input.pageHeight = mm(sheet.sheet.pageHeight);
    input.labelWidth = mm(sheet.sheet.labelWidth);
    input.labelHeight = mm(sheet.sheet.labelHeight);
    input.horizontalGap = mm(sheet.sheet.horizontalGap);
    input.verticalGap = mm(sheet.sheet.verticalGap);
    input.columnCount = sheet.columns;
    for (const GeometryField &field : std::as_const(m_geometryFields))
        field.edit->setNumber(input.*field.member);
    // A name the user has not given yet becomes the sheet's.
    if (text::Trim::blanksAndControls(m_nameEdit->text()) == labels::TemplateInput().name)
        m_nameEdit->setText(sheet.toTemplate().name);
}

void TSablonForm::importTemplateFile()
{
    const QString path =
        ui::FileChooser::openFile(this, QStringLiteral("gLabels Şablon Dosyası"), QString(),
                                  QStringLiteral("gLabels şablonları (*.xml *.template);;Tüm dosyalar (*)"));
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return;
    auto read = labels::GlabelsTemplates::readFile(path);
    if (!read) {
        inform(read.error().message);
        return;
    }
    // first is the catalogue index of the first imported sheet; it is used to select that sheet.
    const int first = int(m_catalogue.size());
    addToCatalogue(*read);
    // The count is reported even when it is zero.
    inform(QStringLiteral("%1 etiket sayfası eklendi.").arg(read->size()));
    if (!read->isEmpty())
        m_catalogueCombo->setCurrentIndex(m_catalogueCombo->findData(first));
}

void TSablonForm::inform(const QString &text)
{
    m_dm->MesajVer.setText(text);
    m_dm->MesajVer.execute(this);
}

} // namespace lorvan::app
