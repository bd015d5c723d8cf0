#include "ui/report/PropertyPanel.h"

#include "core/report/PictureObject.h"
#include "core/report/ReportBand.h"
#include "core/report/TextObject.h"
#include "core/report/Units.h"
#include "headless/reportdoc/BandNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lorvan::ui {

using report::PictureObject;
using report::ReportBand;
using report::ReportObject;
using report::TextObject;

namespace {

// Edits of one property in a row (typing, spin box steps) undo together.
enum MergeKey {
    kName = 100,
    kLeft,
    kTop,
    kWidth,
    kHeight,
    kText,
    kFontSize,
    kFrameWidth,
    kField,
    kBandName,
    kBandHeight,
    kDataset,
    kColumns,
    kColumnWidth,
    kColumnGap,
    kCondition
};

QDoubleSpinBox *millimetres(const QString &name, QWidget *parent, double minimum = -1000)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(2);
    box->setRange(minimum, 2000);
    box->setSingleStep(1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    return box;
}

QCheckBox *check(const QString &text, const QString &name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QLineEdit *line(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

PropertyPanel::PropertyPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("propertyPanel"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("propertyTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setWordWrap(true);

    buildObjectPart();
    buildBandPart();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_title);
    layout->addWidget(m_objectGroup);
    layout->addWidget(m_textGroup);
    layout->addWidget(m_pictureGroup);
    layout->addWidget(m_frameGroup);
    layout->addWidget(m_bandGroup);
    layout->addStretch(1);
    load(nullptr, nullptr);
}

void PropertyPanel::buildObjectPart()
{
    m_objectGroup = new QGroupBox(QStringLiteral("Konum ve Boyut"), this);
    auto *form = new QFormLayout(m_objectGroup);
    m_objectName = line(QStringLiteral("objectNameEdit"), m_objectGroup);
    m_left = millimetres(QStringLiteral("leftBox"), m_objectGroup);
    m_top = millimetres(QStringLiteral("topBox"), m_objectGroup);
    m_width = millimetres(QStringLiteral("widthBox"), m_objectGroup, 0);
    m_height = millimetres(QStringLiteral("heightBox"), m_objectGroup, 0);
    m_visible = check(QStringLiteral("Görünür"), QStringLiteral("visibleCheck"), m_objectGroup);
    form->addRow(QStringLiteral("Ad :"), m_objectName);
    form->addRow(QStringLiteral("Sol :"), m_left);
    form->addRow(QStringLiteral("Üst :"), m_top);
    form->addRow(QStringLiteral("Genişlik :"), m_width);
    form->addRow(QStringLiteral("Yükseklik :"), m_height);
    form->addRow(QString(), m_visible);

    auto geometryEdit = [this](QDoubleSpinBox *box, int key, auto apply) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, key, apply](double mm) {
            edit(QStringLiteral("Konum / boyut"), key, [mm, apply](ReportBand &, ReportObject *object) {
                if (!object)
                    return;
                QRectF g = object->geometry();
                apply(g, report::mmToUnits(mm));
                object->setGeometry(g);
            });
        });
    };
    geometryEdit(m_left, kLeft, [](QRectF &g, double v) { g.moveLeft(v); });
    geometryEdit(m_top, kTop, [](QRectF &g, double v) { g.moveTop(v); });
    geometryEdit(m_width, kWidth, [](QRectF &g, double v) { g.setWidth(v); });
    geometryEdit(m_height, kHeight, [](QRectF &g, double v) { g.setHeight(v); });
    connect(m_objectName, &QLineEdit::textEdited, this, [this](const QString &name) {
        edit(QStringLiteral("Ad"), kName, [name](ReportBand &, ReportObject *object) {
            if (object)
                object->setName(name);
        });
    });
    connect(m_visible, &QCheckBox::toggled, this, [this](bool on) {
        edit(QStringLiteral("Görünürlük"), -1, [on](ReportBand &, ReportObject *object) {
            if (object)
                object->setVisible(on);
        });
    });

    // Text boxes.
    m_textGroup = new QGroupBox(QStringLiteral("Metin"), this);
    auto *textForm = new QFormLayout(m_textGroup);
    m_text = new QPlainTextEdit(m_textGroup);
    m_text->setObjectName(QStringLiteral("textEdit"));
    m_text->setTabChangesFocus(true);
    m_text->setFixedHeight(70);
    m_expression = new QComboBox(m_textGroup);
    m_expression->setObjectName(QStringLiteral("expressionBox"));
    m_expression->setEditable(true);
    m_expression->setToolTip(QStringLiteral("Bir alan adı yazın (ör. ADI_SOYADI) ya da listeden seçin"));
    setFields({});
    auto *insert = new QPushButton(QStringLiteral("Ekle"), m_textGroup);
    insert->setObjectName(QStringLiteral("insertExpressionButton"));
    insert->setAutoDefault(false);
    auto *expressionRow = new QHBoxLayout;
    expressionRow->addWidget(m_expression, 1);
    expressionRow->addWidget(insert);
    m_font = new QFontComboBox(m_textGroup);
    m_font->setObjectName(QStringLiteral("fontBox"));
    m_fontSize = new QDoubleSpinBox(m_textGroup);
    m_fontSize->setObjectName(QStringLiteral("fontSizeBox"));
    m_fontSize->setRange(1, 200);
    m_fontSize->setDecimals(2);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    m_fontSize->setKeyboardTracking(false);
    m_bold = check(QStringLiteral("Kalın"), QStringLiteral("boldCheck"), m_textGroup);
    m_italic = check(QStringLiteral("İtalik"), QStringLiteral("italicCheck"), m_textGroup);
    m_underline = check(QStringLiteral("Altı Çizili"), QStringLiteral("underlineCheck"), m_textGroup);
    auto *styleRow = new QHBoxLayout;
    styleRow->addWidget(m_bold);
    styleRow->addWidget(m_italic);
    styleRow->addWidget(m_underline);
    m_hAlign = new QComboBox(m_textGroup);
    m_hAlign->setObjectName(QStringLiteral("hAlignBox"));
    m_hAlign->addItems(
        {QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa"), QStringLiteral("İki Yana")});
    m_vAlign = new QComboBox(m_textGroup);
    m_vAlign->setObjectName(QStringLiteral("vAlignBox"));
    m_vAlign->addItems({QStringLiteral("Üste"), QStringLiteral("Ortaya"), QStringLiteral("Alta")});
    m_wordWrap = check(QStringLiteral("Satır kaydır"), QStringLiteral("wordWrapCheck"), m_textGroup);
    textForm->addRow(m_text);
    textForm->addRow(QStringLiteral("İfade :"), expressionRow);
    textForm->addRow(QStringLiteral("Yazı tipi :"), m_font);
    textForm->addRow(QStringLiteral("Boyut :"), m_fontSize);
    textForm->addRow(styleRow);
    textForm->addRow(QStringLiteral("Yatay :"), m_hAlign);
    textForm->addRow(QStringLiteral("Dikey :"), m_vAlign);
    textForm->addRow(QString(), m_wordWrap);

    auto textEdit = [this](const QString &what, int key, std::function<void(TextObject &)> apply) {
        edit(what, key, [apply](ReportBand &, ReportObject *object) {
            if (object && object->kind() == ReportObject::Kind::Text)
                apply(static_cast<TextObject &>(*object));
        });
    };
    connect(m_text, &QPlainTextEdit::textChanged, this, [this, textEdit] {
        const QString text = m_text->toPlainText();
        textEdit(QStringLiteral("Metin"), kText, [text](TextObject &t) { t.setText(text); });
    });
    connect(insert, &QPushButton::clicked, this, &PropertyPanel::insertExpression);
    connect(m_font, &QFontComboBox::currentFontChanged, this, [textEdit](const QFont &font) {
        const QString family = font.family();
        textEdit(QStringLiteral("Yazı tipi"), -1, [family](TextObject &t) { t.setFontFamily(family); });
    });
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this, [textEdit](double size) {
        textEdit(QStringLiteral("Yazı boyutu"), kFontSize, [size](TextObject &t) { t.setFontSize(size); });
    });
    connect(m_bold, &QCheckBox::toggled, this,
            [textEdit](bool on) { textEdit(QStringLiteral("Kalın"), -1, [on](TextObject &t) { t.setBold(on); }); });
    connect(m_italic, &QCheckBox::toggled, this,
            [textEdit](bool on) { textEdit(QStringLiteral("İtalik"), -1, [on](TextObject &t) { t.setItalic(on); }); });
    connect(m_underline, &QCheckBox::toggled, this, [textEdit](bool on) {
        textEdit(QStringLiteral("Altı çizili"), -1, [on](TextObject &t) { t.setUnderline(on); });
    });
    connect(m_hAlign, &QComboBox::activated, this, [textEdit](int index) {
        textEdit(QStringLiteral("Hizalama"), -1, [index](TextObject &t) { t.setHAlign(TextObject::HAlign(index)); });
    });
    connect(m_vAlign, &QComboBox::activated, this, [textEdit](int index) {
        textEdit(QStringLiteral("Hizalama"), -1, [index](TextObject &t) { t.setVAlign(TextObject::VAlign(index)); });
    });
    connect(m_wordWrap, &QCheckBox::toggled, this, [textEdit](bool on) {
        textEdit(QStringLiteral("Satır kaydırma"), -1, [on](TextObject &t) { t.setWordWrap(on); });
    });

    // Pictures.
    m_pictureGroup = new QGroupBox(QStringLiteral("Resim"), this);
    auto *pictureForm = new QFormLayout(m_pictureGroup);
    m_field = line(QStringLiteral("pictureFieldEdit"), m_pictureGroup);
    m_field->setToolTip(QStringLiteral("Resmin okunduğu alan, ör. KART_RESMI"));
    pictureForm->addRow(QStringLiteral("Alan :"), m_field);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &field) {
        edit(QStringLiteral("Resim alanı"), kField, [field](ReportBand &, ReportObject *object) {
            if (object && object->kind() == ReportObject::Kind::Picture)
                static_cast<PictureObject *>(object)->setField(field);
        });
    });

    // Frame (a rule uses only its width).
    m_frameGroup = new QGroupBox(QStringLiteral("Çerçeve"), this);
    auto *frameForm = new QFormLayout(m_frameGroup);
    m_frameLeft = check(QStringLiteral("Sol"), QStringLiteral("frameLeftCheck"), m_frameGroup);
    m_frameTop = check(QStringLiteral("Üst"), QStringLiteral("frameTopCheck"), m_frameGroup);
    m_frameRight = check(QStringLiteral("Sağ"), QStringLiteral("frameRightCheck"), m_frameGroup);
    m_frameBottom = check(QStringLiteral("Alt"), QStringLiteral("frameBottomCheck"), m_frameGroup);
    auto *sides = new QHBoxLayout;
    for (QCheckBox *side : {m_frameLeft, m_frameTop, m_frameRight, m_frameBottom})
        sides->addWidget(side);
    m_frameWidth = new QDoubleSpinBox(m_frameGroup);
    m_frameWidth->setObjectName(QStringLiteral("frameWidthBox"));
    m_frameWidth->setRange(0.1, 20);
    m_frameWidth->setDecimals(1);
    m_frameWidth->setSingleStep(0.5);
    m_frameWidth->setKeyboardTracking(false);
    frameForm->addRow(sides);
    frameForm->addRow(QStringLiteral("Kalınlık :"), m_frameWidth);
    const QList<QPair<QCheckBox *, int>> sideFlags{{m_frameLeft, ReportObject::FrameLeft},
                                                   {m_frameTop, ReportObject::FrameTop},
                                                   {m_frameRight, ReportObject::FrameRight},
                                                   {m_frameBottom, ReportObject::FrameBottom}};
    for (const auto &side : sideFlags) {
        const int flag = side.second;
        connect(side.first, &QCheckBox::toggled, this, [this, flag](bool on) {
            edit(QStringLiteral("Çerçeve"), -1, [flag, on](ReportBand &, ReportObject *object) {
                if (object)
                    object->setFrame(on ? object->frame() | flag : object->frame() & ~flag);
            });
        });
    }
    connect(m_frameWidth, &QDoubleSpinBox::valueChanged, this, [this](double width) {
        edit(QStringLiteral("Çerçeve kalınlığı"), kFrameWidth, [width](ReportBand &, ReportObject *object) {
            if (object)
                object->setFrameWidth(width);
        });
    });
}

void PropertyPanel::buildBandPart()
{
    m_bandGroup = new QGroupBox(QStringLiteral("Bant"), this);
    auto *form = new QFormLayout(m_bandGroup);
    m_bandName = line(QStringLiteral("bandNameEdit"), m_bandGroup);
    m_bandHeight = millimetres(QStringLiteral("bandHeightBox"), m_bandGroup, 1);
    m_dataset = line(QStringLiteral("datasetEdit"), m_bandGroup);
    m_columns = new QSpinBox(m_bandGroup);
    m_columns->setObjectName(QStringLiteral("columnsBox"));
    m_columns->setRange(1, 50);
    m_columns->setKeyboardTracking(false);
    m_columnWidth = millimetres(QStringLiteral("columnWidthBox"), m_bandGroup, 0);
    m_columnGap = millimetres(QStringLiteral("columnGapBox"), m_bandGroup, 0);
    m_condition = line(QStringLiteral("conditionEdit"), m_bandGroup);
    m_condition->setToolTip(QStringLiteral("Grup koşulu, ör. [GRUP]"));
    form->addRow(QStringLiteral("Ad :"), m_bandName);
    form->addRow(QStringLiteral("Yükseklik :"), m_bandHeight);
    form->addRow(QStringLiteral("Veri kümesi :"), m_dataset);
    form->addRow(QStringLiteral("Sütun sayısı :"), m_columns);
    form->addRow(QStringLiteral("Sütun genişliği :"), m_columnWidth);
    form->addRow(QStringLiteral("Sütun aralığı :"), m_columnGap);
    form->addRow(QStringLiteral("Grup koşulu :"), m_condition);

    auto bandEdit = [this](const QString &what, int key, std::function<void(ReportBand &)> apply) {
        edit(what, key, [apply](ReportBand &band, ReportObject *) { apply(band); });
    };
    connect(m_bandName, &QLineEdit::textEdited, this, [bandEdit](const QString &name) {
        bandEdit(QStringLiteral("Bant adı"), kBandName, [name](ReportBand &b) { b.setName(name); });
    });
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [bandEdit](double mm) {
        bandEdit(QStringLiteral("Bant yüksekliği"), kBandHeight,
                 [mm](ReportBand &b) { b.setHeight(report::mmToUnits(mm)); });
    });
    connect(m_dataset, &QLineEdit::textEdited, this, [bandEdit](const QString &name) {
        bandEdit(QStringLiteral("Veri kümesi"), kDataset, [name](ReportBand &b) { b.setDataset(name); });
    });
    connect(m_columns, &QSpinBox::valueChanged, this, [bandEdit](int columns) {
        bandEdit(QStringLiteral("Sütun sayısı"), kColumns, [columns](ReportBand &b) { b.setColumns(columns); });
    });
    connect(m_columnWidth, &QDoubleSpinBox::valueChanged, this, [bandEdit](double mm) {
        bandEdit(QStringLiteral("Sütun genişliği"), kColumnWidth,
                 [mm](ReportBand &b) { b.setColumnWidth(report::mmToUnits(mm)); });
    });
    connect(m_columnGap, &QDoubleSpinBox::valueChanged, this, [bandEdit](double mm) {
        bandEdit(QStringLiteral("Sütun aralığı"), kColumnGap,
                 [mm](ReportBand &b) { b.setColumnGap(report::mmToUnits(mm)); });
    });
    connect(m_condition, &QLineEdit::textEdited, this, [bandEdit](const QString &condition) {
        bandEdit(QStringLiteral("Grup koşulu"), kCondition, [condition](ReportBand &b) { b.setCondition(condition); });
    });
}

void PropertyPanel::edit(const QString &what, int mergeKey, const Edit &apply)
{
    if (m_loading || !m_editor)
        return;
    m_editor(what, mergeKey, apply);
}

void PropertyPanel::setFields(const QStringList &fields)
{
    m_expression->clear();
    m_expression->addItems({QStringLiteral("[Date]"), QStringLiteral("[Time]"), QStringLiteral("[Page#]"),
                            QStringLiteral("[TotalPages#]"), QStringLiteral("[Line#]")});
    for (const QString &field : fields)
        m_expression->addItem(QLatin1Char('[') + field + QLatin1Char(']'));
    m_expression->setCurrentIndex(-1);
}

void PropertyPanel::focusText()
{
    if (!m_textGroup->isVisible())
        return;
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->moveCursor(QTextCursor::End);
}

void PropertyPanel::insertExpression()
{
    QString expression = m_expression->currentText().trimmed();
    if (expression.isEmpty())
        return;
    if (!expression.startsWith(QLatin1Char('[')))
        expression = QLatin1Char('[') + expression + QLatin1Char(']');
    m_text->insertPlainText(expression);
    m_text->setFocus();
}

void PropertyPanel::load(const ReportBand *band, const ReportObject *object)
{
    m_loading = true;
    const bool hasObject = band && object;
    m_objectGroup->setVisible(hasObject);
    m_textGroup->setVisible(hasObject && object->kind() == ReportObject::Kind::Text);
    m_pictureGroup->setVisible(hasObject && object->kind() == ReportObject::Kind::Picture);
    m_frameGroup->setVisible(hasObject);
    m_bandGroup->setVisible(band && !object);

    if (!band) {
        m_title->setText(QStringLiteral("Bir nesne ya da bant seçin."));
    } else if (!object) {
        m_title->setText(QStringLiteral("%1 (%2)").arg(band->name(), bandTitle(band->type())));
        m_bandName->setText(band->name());
        m_bandHeight->setValue(report::unitsToMm(band->height()));
        const bool master = band->type() == ReportBand::Type::MasterData;
        m_dataset->setText(band->dataset());
        m_dataset->setEnabled(master);
        m_columns->setValue(band->columns());
        m_columns->setEnabled(master);
        m_columnWidth->setValue(report::unitsToMm(band->columnWidth()));
        m_columnWidth->setEnabled(master);
        m_columnGap->setValue(report::unitsToMm(band->columnGap()));
        m_columnGap->setEnabled(master);
        m_condition->setText(band->condition());
        m_condition->setEnabled(band->type() == ReportBand::Type::GroupHeader);
    } else {
        QString kind;
        switch (object->kind()) {
        case ReportObject::Kind::Text:
            kind = QStringLiteral("Metin");
            break;
        case ReportObject::Kind::Picture:
            kind = QStringLiteral("Resim");
            break;
        case ReportObject::Kind::Line:
            kind = QStringLiteral("Çizgi");
            break;
        }
        m_title->setText(QStringLiteral("%1: %2 — %3").arg(kind, object->name(), band->name()));
        m_objectName->setText(object->name());
        const QRectF g = object->geometry();
        m_left->setValue(report::unitsToMm(g.left()));
        m_top->setValue(report::unitsToMm(g.top()));
        m_width->setValue(report::unitsToMm(g.width()));
        m_height->setValue(report::unitsToMm(g.height()));
        m_visible->setChecked(object->isVisible());
        const bool line = object->kind() == ReportObject::Kind::Line;
        for (QCheckBox *side : {m_frameLeft, m_frameTop, m_frameRight, m_frameBottom})
            side->setVisible(!line);
        m_frameLeft->setChecked(object->frame() & ReportObject::FrameLeft);
        m_frameTop->setChecked(object->frame() & ReportObject::FrameTop);
        m_frameRight->setChecked(object->frame() & ReportObject::FrameRight);
        m_frameBottom->setChecked(object->frame() & ReportObject::FrameBottom);
        m_frameWidth->setValue(object->frameWidth());
        if (object->kind() == ReportObject::Kind::Text) {
            const auto *text = static_cast<const TextObject *>(object);
            if (m_text->toPlainText() != text->text())
                m_text->setPlainText(text->text());
            m_font->setCurrentFont(QFont(text->fontFamily()));
            m_fontSize->setValue(text->fontSize());
            m_bold->setChecked(text->bold());
            m_italic->setChecked(text->italic());
            m_underline->setChecked(text->underline());
            m_hAlign->setCurrentIndex(int(text->hAlign()));
            m_vAlign->setCurrentIndex(int(text->vAlign()));
            m_wordWrap->setChecked(text->wordWrap());
        } else if (object->kind() == ReportObject::Kind::Picture) {
            m_field->setText(static_cast<const PictureObject *>(object)->field());
        }
    }
    m_loading = false;
}

} // namespace lorvan::ui
