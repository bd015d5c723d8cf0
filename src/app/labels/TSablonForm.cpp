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
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lorvan::app {

namespace {

const QString kCancelQuestion =
    QStringLiteral("Şablonda yaptığınız tüm değişlikleri iptal etmek istediğinize Emin misiniz ?");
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
    m_nameEdit = new QLineEdit(QStringLiteral("SABLON"), namePanel);
    m_nameEdit->setObjectName(QStringLiteral("SablonAdiEdit"));
    m_nameEdit->setMaxLength(100); // the width of SABLON_ADI
    ui::Style::markInput(m_nameEdit);
    nameLayout->addWidget(caption(QStringLiteral("Şablon Adı"), namePanel));
    nameLayout->addWidget(m_nameEdit, 1);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Sayfalar"));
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
    updateButtons();
}

TSablonForm::~TSablonForm() = default;

QWidget *TSablonForm::buildGeometryPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SayfaBilgileri"));
    const labels::TemplateInput defaults;

    struct NumberField {
        const char *caption;
        const char *objectName;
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
            m_geometryFields.append({edit, text, fields[i].member});
        }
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
    auto shipped = labels::SheetCatalogue::readFile(labels::SheetCatalogue::shippedPath());
    if (shipped)
        addToCatalogue(*shipped);
    else
        problems << shipped.error().message;
    addToCatalogue(labels::GlabelsTemplates::readStandardFolders(&problems));
    // Not a reason to stop making a template by hand; the list says what it lacks.
    m_catalogueCombo->setToolTip(problems.join(QLatin1Char('\n')));
    m_catalogueCombo->setCurrentIndex(-1);
    return page;
}

QWidget *TSablonForm::buildFieldsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AlanSecimi"));

    auto list = [page](const QString &title, const QString &objectName, QListWidget *&target) {
        auto *column = new QVBoxLayout;
        auto *label = new QLabel(title, page);
        ui::Style::markCaption(label);
        target = new QListWidget(page);
        target->setObjectName(objectName);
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
    sampleLayout->addWidget(m_designArea);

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

    m_addTextButton = button(QStringLiteral("Özel Metin Ekle"), QStringLiteral("OzelMetinEkleBtn"), settings);
    grid->addWidget(m_addTextButton, 4, 0, 1, 2);
    m_addBarcodeButton = button(QStringLiteral("Barkod / QR Ekle"), QStringLiteral("BarkodEkleBtn"), settings);
    grid->addWidget(m_addBarcodeButton, 4, 2, 1, 2);
    auto *hint = new QLabel(QStringLiteral("Özel metin işlemleri için sağ tıklayınız"), settings);
    hint->setObjectName(QStringLiteral("OzelMetinIpucu"));
    hint->setWordWrap(true);
    grid->addWidget(hint, 5, 0, 1, 4);
    m_previewButton = button(QStringLiteral("Önizleme"), QStringLiteral("OnizlemeBtn"), settings);
    grid->addWidget(m_previewButton, 6, 0, 1, 4);
    grid->setRowStretch(7, 1);

    for (DecimalEdit *field : {m_heightEdit, m_widthEdit, m_topEdit, m_leftEdit})
        connect(field, &QLineEdit::textChanged, this, [this, field] { applyField(field); });
    connect(m_fontEdit, &QSpinBox::valueChanged, this, [this](int points) {
        DesignItem *item = currentItem();
        if (!item || item->fontSize() == points)
            return;
        item->setFontSize(points);
        // The width stays as designed; a custom text's height follows its new line height.
        if (item->isCustomText() && !qobject_cast<BarcodeDesignItem *>(item))
            item->resize(item->width(), item->oneLineHeight());
    });
    connect(m_boldCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (DesignItem *item = currentItem())
            item->setBold(on);
    });
    connect(m_italicCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (DesignItem *item = currentItem())
            item->setItalic(on);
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
    if (m_selected)
        return m_selected;
    for (DesignItem *item : m_items) {
        if (!item->isCustomText())
            return item;
    }
    return nullptr;
}

QList<labels::TemplateItem> TSablonForm::templateItems() const
{
    QList<labels::TemplateItem> result;
    result.reserve(m_items.size());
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
    if (!m_opened) {
        m_opened = true;
        openRun();
    }
}

void TSablonForm::openRun()
{
    m_saved = false;
    m_pixelsPerMillimetre = labels::ScreenDensity::pixelsPerMillimetre();
    m_designArea->setPixelsPerMillimetre(m_pixelsPerMillimetre);

    m_sourceList->clear();
    m_chosenList->clear();
    // The card columns as the database describes "SELECT * FROM KART": prepared, never run, so no card is read.
    db::Statement cards(&m_dm->VMTS, QStringLiteral("SELECT * FROM KART"));
    if (auto prepared = cards.prepare(); !prepared) {
        ui::MessageBox::showError(prepared.error(), this);
    } else {
        QStringList columns;
        for (const db::ColumnInfo &column : cards.columns())
            columns << column.name;
        m_sourceList->addItems(labels::CardFields::offeredFrom(columns));
    }
    if (m_loadedItems) {
        // The loaded template's card fields, chosen in its order.
        for (const labels::TemplateItem &item : std::as_const(*m_loadedItems)) {
            if (item.kind != labels::TemplateItem::Kind::CardField || item.isBarcode())
                continue;
            const auto found = m_sourceList->findItems(item.text, Qt::MatchExactly);
            if (!found.isEmpty())
                m_chosenList->addItem(m_sourceList->takeItem(m_sourceList->row(found.first())));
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
    if (text::Trim::blanksAndControls(m_nameEdit->text()).isEmpty()) {
        inform(QStringLiteral("Lütfen Şablon Adını Yazınız.."));
        named = false;
    }

    labels::TemplateInput input;
    input.name = m_nameEdit->text();
    for (const GeometryField &field : m_geometryFields) {
        const auto value = field.edit->number();
        if (!value) {
            inform(QStringLiteral("\"%1\" için geçerli bir sayı yazınız.").arg(field.caption));
            field.edit->setFocus();
            return false;
        }
        input.*field.member = *value;
    }
    auto rounded = input.rounded();
    if (!rounded) {
        inform(rounded.error().message);
        return false;
    }
    if (const qint64 overrun = rounded->acrossOverrun(); overrun > 0) {
        inform(labels::TemplateChecks::doesNotFitMessage(overrun));
        return false;
    }
    if (!named)
        return false;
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
    const auto selected = m_sourceList->selectedItems();
    if (!selected.isEmpty()) {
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
        chosen << m_chosenList->item(k)->text();
    if (!m_designBuilt && m_loadedItems) {
        for (const labels::TemplateItem &stored : std::as_const(*m_loadedItems)) {
            const bool field = stored.kind == labels::TemplateItem::Kind::CardField && !stored.isBarcode();
            if (field && !chosen.contains(stored.text))
                continue;
            DesignItem *item = stored.isBarcode() ? makeBarcode(stored)
                               : field            ? makeItem(stored.kind, stored.text)
                                                  : makeCustomText(stored.text);
            item->setFontSize(stored.fontSize);
            item->setBold(stored.bold);
            item->setItalic(stored.italic);
            const auto pixels = [](double value) { return widgetCoordinate(labels::Units::roundToEvenInt(value)); };
            item->setGeometry(pixels(stored.left), pixels(stored.top), pixels(stored.width), pixels(stored.height));
        }
    }
    m_designBuilt = true;

    QList<DesignItem *> fields;
    QList<DesignItem *> texts;
    for (DesignItem *item : std::as_const(m_items)) {
        // Barcodes stand free of the chosen fields, as custom texts do.
        if (item->isCustomText() || qobject_cast<BarcodeDesignItem *>(item)) {
            texts.append(item);
        } else if (!chosen.contains(item->text())) {
            if (m_selected == item)
                m_selected = nullptr;
            item->deleteLater();
            item->hide();
        } else {
            fields.append(item);
        }
    }
    m_items.clear();
    const QList<QPoint> corners = labels::DesignSurface::placeItems(size.height(), int(chosen.size()));
    for (int k = 0; k < chosen.size(); ++k) {
        const auto existing = std::find_if(fields.begin(), fields.end(),
                                           [&](const DesignItem *item) { return item->text() == chosen.at(k); });
        if (existing != fields.end()) {
            m_items.append(*existing);
            fields.erase(existing);
            continue;
        }
        DesignItem *item = makeItem(labels::TemplateItem::Kind::CardField, chosen.at(k));
        m_items.removeLast();
        m_items.append(item);
        item->resize(labels::DesignSurface::newItemWidth(size.width()), item->oneLineHeight());
        item->move(corners.at(k));
    }
    for (DesignItem *twice : std::as_const(fields)) { // a field placed twice keeps its first item
        if (m_selected == twice)
            m_selected = nullptr;
        twice->hide();
        twice->deleteLater();
    }
    m_items += texts;
    if (m_selected)
        showItemValues(m_selected);
}

DesignItem *TSablonForm::makeItem(labels::TemplateItem::Kind kind, const QString &text)
{
    auto *item = new DesignItem(kind, text, m_nextIdentity++, m_designArea->canvas());
    connect(item, &DesignItem::pressed, this, &TSablonForm::itemPressed);
    connect(item, &DesignItem::moved, this, &TSablonForm::itemMoved);
    connect(item, &DesignItem::released, this, &TSablonForm::itemReleased);
    m_items.append(item);
    item->show();
    return item;
}

void TSablonForm::selectItem(DesignItem *item)
{
    m_selected = item;
    for (DesignItem *other : m_items)
        other->setBackground(other == item ? DesignItem::selectedColour() : DesignItem::idleColour());
}

void TSablonForm::showItemValues(DesignItem *item)
{
    const double ppm = m_pixelsPerMillimetre;
    // The fields are set as the user would type them; applied back they leave the item in place.
    m_heightEdit->setNumber(labels::Units::pixelsToMillimetres(item->height(), ppm));
    m_widthEdit->setNumber(labels::Units::pixelsToMillimetres(item->width(), ppm));
    const double left = labels::Units::pixelsToMillimetres(item->x(), ppm);
    const double top = labels::Units::pixelsToMillimetres(item->y(), ppm);
    m_leftEdit->setNumber(left);
    m_topEdit->setNumber(top);
    m_designArea->setMarkers(left, top);
    m_selectedCaption->setText(kCaptionPrefix + QLatin1Char(' ') + item->text());
    m_fontEdit->setValue(item->fontSize());
    m_boldCheck->setChecked(item->isBold());
    m_italicCheck->setChecked(item->isItalic());
}

void TSablonForm::itemPressed(DesignItem *item, QPoint positionInItem)
{
    selectItem(item);
    // On top while it is worked on; the stored order is the order of making, not of stacking.
    item->raise();
    showItemValues(item);
    m_dragging = true;
    m_skipNextMove = true;
    m_pressPosition = positionInItem;
}

void TSablonForm::itemMoved(DesignItem *item, QPoint positionInItem)
{
    if (!m_dragging || item != m_selected)
        return;
    // The move that the press itself may cause is not a drag.
    if (m_skipNextMove) {
        m_skipNextMove = false;
        return;
    }
    const double left = labels::Units::pixelsToMillimetres(item->x(), m_pixelsPerMillimetre);
    const double top = labels::Units::pixelsToMillimetres(item->y(), m_pixelsPerMillimetre);
    m_leftEdit->setNumber(left);
    m_topEdit->setNumber(top);
    m_designArea->setMarkers(left, top);
    item->move(item->pos() + (positionInItem - m_pressPosition));
}

void TSablonForm::itemReleased(DesignItem *) { m_dragging = false; }

void TSablonForm::applyField(DecimalEdit *field)
{
    DesignItem *item = currentItem();
    if (!item)
        return;
    // While the user is still typing (an empty field, a lone minus) nothing moves.
    const auto value = field->number();
    if (!value)
        return;
    const int pixels = widgetCoordinate(labels::Units::millimetresToPixels(*value, m_pixelsPerMillimetre));
    if (field == m_heightEdit)
        item->resize(item->width(), pixels);
    else if (field == m_widthEdit)
        item->resize(pixels, item->height());
    else if (field == m_topEdit)
        item->move(item->x(), pixels);
    else if (field == m_leftEdit)
        item->move(pixels, item->y());
}

void TSablonForm::addCustomText()
{
    const auto typed = TextInputBox::ask(
        {QStringLiteral("Özel Metninizi Giriniz.."), QStringLiteral("Özel Metin"), QStringLiteral("Sayın")}, this);
    if (!typed || typed->isEmpty())
        return;
    DesignItem *item = makeCustomText(*typed);
    item->fitToText();
    item->move(labels::DesignSurface::kFirstOffset, labels::DesignSurface::kFirstOffset);
    item->raise();
}

DesignItem *TSablonForm::makeCustomText(const QString &text)
{
    DesignItem *item = makeItem(labels::TemplateItem::Kind::CustomText, text);
    auto *menu = new QMenu(item);
    menu->setObjectName(QStringLiteral("OzelMetinMenu"));
    QAction *change = menu->addAction(QStringLiteral("Özel Metni Değiştir"));
    change->setObjectName(QStringLiteral("OzelMetniDegistir"));
    QAction *remove = menu->addAction(QStringLiteral("Özel Metni Sil"));
    remove->setObjectName(QStringLiteral("OzelMetniSil"));
    connect(change, &QAction::triggered, this, &TSablonForm::changeCustomText);
    connect(remove, &QAction::triggered, this, &TSablonForm::deleteCustomText);
    item->setContextMenu(menu);
    return item;
}

void TSablonForm::changeCustomText()
{
    DesignItem *item = m_selected;
    if (!item || !item->isCustomText() || qobject_cast<BarcodeDesignItem *>(item))
        return;
    const auto typed = TextInputBox::ask(
        {QStringLiteral("Özel Metninizi Giriniz.."), QStringLiteral("Özel Metin"), item->text()}, this);
    if (!typed || typed->trimmed().isEmpty())
        return;
    item->setText(*typed);
    item->fitToText();
    m_selectedCaption->setText(kCaptionPrefix + QLatin1Char(' ') + item->text());
}

void TSablonForm::deleteCustomText()
{
    DesignItem *item = m_selected;
    if (!item || !item->isCustomText() || qobject_cast<BarcodeDesignItem *>(item))
        return;
    m_items.removeOne(item);
    m_selected = nullptr;
    m_dragging = false;
    m_selectedCaption->setText(kCaptionPrefix);
    item->hide();
    // Later: the command may come from the item's own menu.
    item->deleteLater();
}

QStringList TSablonForm::offeredFields() const
{
    QStringList fields;
    for (const QListWidget *list : {m_chosenList, m_sourceList})
        for (int k = 0; k < list->count(); ++k)
            fields << list->item(k)->text();
    return fields;
}

QString TSablonForm::barcodeRefusal(const BarcodeItemDialog::Choice &choice) const
{
    using Content = BarcodeItemDialog::Content;
    const barcode::SymbologyInfo &info = barcode::symbologyInfo(choice.symbology);
    switch (choice.content) {
    case Content::WholeCard:
        if (!info.twoDimensional)
            return QStringLiteral("%1 bir kartın tamamını (vCard) taşıyamaz; QR kod ya da DataMatrix seçiniz.")
                .arg(info.title);
        return {};
    case Content::CardField:
        if (!labels::CardFields::isColumnName(choice.text))
            return QStringLiteral("Lütfen barkodun basılacağı kart alanını seçiniz..");
        return {};
    case Content::FixedText:
        if (auto encoded = barcode::BarcodeEncoder::encode(choice.symbology, choice.text); !encoded)
            return encoded.error().message;
        return {};
    }
    return {};
}

DesignItem *TSablonForm::makeBarcode(const labels::TemplateItem &stored)
{
    auto *item = new BarcodeDesignItem(*stored.barcode, stored.kind, stored.text, stored.barcodeOfCard,
                                       m_nextIdentity++, m_designArea->canvas());
    connect(item, &DesignItem::pressed, this, &TSablonForm::itemPressed);
    connect(item, &DesignItem::moved, this, &TSablonForm::itemMoved);
    connect(item, &DesignItem::released, this, &TSablonForm::itemReleased);
    auto *menu = new QMenu(item);
    menu->setObjectName(QStringLiteral("BarkodMenu"));
    QAction *change = menu->addAction(QStringLiteral("Barkodu Değiştir"));
    change->setObjectName(QStringLiteral("BarkoduDegistir"));
    QAction *remove = menu->addAction(QStringLiteral("Barkodu Sil"));
    remove->setObjectName(QStringLiteral("BarkoduSil"));
    connect(change, &QAction::triggered, this, &TSablonForm::changeBarcode);
    connect(remove, &QAction::triggered, this, &TSablonForm::deleteBarcode);
    item->setContextMenu(menu);
    m_items.append(item);
    item->show();
    return item;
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
    labels::TemplateItem stored;
    stored.barcode = choice->symbology;
    stored.barcodeOfCard = choice->content == BarcodeItemDialog::Content::WholeCard;
    stored.kind = choice->content == BarcodeItemDialog::Content::CardField ? labels::TemplateItem::Kind::CardField
                                                                           : labels::TemplateItem::Kind::CustomText;
    stored.text = choice->text;
    DesignItem *item = makeBarcode(stored);
    // A square for the matrix codes, a strip for the linear ones; never more than the label.
    const QSize label = labels::DesignSurface::size(m_geometry, m_pixelsPerMillimetre);
    const bool square = barcode::symbologyInfo(choice->symbology).twoDimensional;
    const auto pixels = [this](double mm) {
        return widgetCoordinate(labels::Units::millimetresToPixels(mm, m_pixelsPerMillimetre));
    };
    const int margin = 2 * labels::DesignSurface::kFirstOffset;
    const int width = std::max(8, std::min(pixels(square ? 20 : 40), label.width() - margin));
    const int height = std::max(8, std::min(pixels(square ? 20 : 15), label.height() - margin));
    item->resize(square ? std::min(width, height) : width, square ? std::min(width, height) : height);
    item->move(labels::DesignSurface::kFirstOffset, labels::DesignSurface::kFirstOffset);
    item->raise();
}

void TSablonForm::changeBarcode()
{
    auto *item = qobject_cast<BarcodeDesignItem *>(m_selected);
    if (!item)
        return;
    BarcodeItemDialog::Choice current;
    current.symbology = item->symbology();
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
    item->setCode(choice->symbology,
                  choice->content == BarcodeItemDialog::Content::CardField ? DesignItem::Kind::CardField
                                                                           : DesignItem::Kind::CustomText,
                  choice->text, choice->content == BarcodeItemDialog::Content::WholeCard);
    m_selectedCaption->setText(kCaptionPrefix + QLatin1Char(' ') + item->toolTip());
}

void TSablonForm::deleteBarcode()
{
    auto *item = qobject_cast<BarcodeDesignItem *>(m_selected);
    if (!item)
        return;
    m_items.removeOne(item);
    m_selected = nullptr;
    m_dragging = false;
    m_selectedCaption->setText(kCaptionPrefix);
    item->hide();
    // Later: the command may come from the item's own menu.
    item->deleteLater();
}

void TSablonForm::preview()
{
    const QList<labels::TemplateItem> items = templateItems();
    auto geometry = labels::LabelReportGeometry::build(m_geometry, items, m_pixelsPerMillimetre, true);
    if (!geometry) {
        inform(geometry.error().message);
        return;
    }
    LabelPreviewRequest request;
    request.labelTemplate = m_geometry;
    request.labelTemplate.name = text::Trim::blanksAndControls(m_nameEdit->text());
    request.items = items;
    request.geometry = geometry.value();
    if (auto shown = LabelPreview::show(request, this); !shown)
        inform(shown.error().message);
}

void TSablonForm::finish()
{
    m_dm->SoruSor.setText(QStringLiteral("Yapılan Şablon Kayıt Edilsin mi ?"));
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
    m_saved = true;
    accept();
}

void TSablonForm::reject()
{
    if (!m_saved && !StopRequest::isRequested()) {
        m_dm->SoruSor.setText(kCancelQuestion);
        if (!m_dm->SoruSor.confirmed(this))
            return;
    }
    QDialog::reject();
}

Result<bool> TSablonForm::nameTaken(const QString &name)
{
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
    const labels::LabelTemplate &t = stored.labelTemplate;
    m_nameEdit->setText(text::Trim::blanksAndControls(t.name) + QStringLiteral(" - kopya"));
    const labels::ExactSheet sheet = t.sheet();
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
    m_loadedItems = stored.items;
}

void TSablonForm::addToCatalogue(const QList<labels::CatalogueSheet> &sheets)
{
    for (const labels::CatalogueSheet &sheet : sheets) {
        m_catalogue.append(sheet);
        m_catalogueCombo->addItem(sheet.title(), int(m_catalogue.size() - 1));
    }
}

void TSablonForm::chooseSheet(int catalogueIndex)
{
    if (catalogueIndex < 0 || catalogueIndex >= m_catalogue.size())
        return;
    const labels::CatalogueSheet &sheet = m_catalogue.at(catalogueIndex);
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
    if (path.isEmpty())
        return;
    auto read = labels::GlabelsTemplates::readFile(path);
    if (!read) {
        inform(read.error().message);
        return;
    }
    const int first = int(m_catalogue.size());
    addToCatalogue(*read);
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
