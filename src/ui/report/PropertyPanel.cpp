/*
 * A side panel that edits the selected band or report object. The object part is built once from
 * the ObjectKind tables: each edited property gets one editor in the position box, a box for its
 * kind, or the frame box. Each editor holds a load function that fills it from an object and a
 * signal connection that writes changes back. Writes never touch the model directly; they reach
 * the m_editor callback through edit as an Edit functor with an undo text and merge key. load
 * shows only the editors and boxes that the selected kind edits, or the band box for a band alone.
 * It sets m_loading while it fills the widgets, so their change signals write nothing back.
 */
#include "ui/report/PropertyPanel.h"

#include "core/report/ObjectKind.h"
#include "core/report/ReportBand.h"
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
#include <QSet>
#include <QSpinBox>
#include <QVBoxLayout>

#include <tuple>

namespace lorvan::ui {

using report::ObjectKind;
using report::ObjectProperty;
using report::ReportBand;
using report::ReportObject;

namespace {

// Edits of one property in a row (typing, spin box steps) undo together. Object properties take their keys from
// their place in the panel, above these.
enum MergeKey { kBandName = 109, kBandHeight, kDataset, kColumns, kColumnWidth, kColumnGap, kCondition };
// The band keys run from 109 up to kCondition at 115, so object keys starting at 200 never collide
// with them.
constexpr int kFirstObjectMergeKey = 200;

// Keyboard tracking is off, so a typed value arrives once, on Enter or focus loss, rather than as
// one edit per keystroke. The default minimum allows negative values; band height passes 1, and
// column width and gap pass 0.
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

    // Both parts are built before the layout is assembled, because the layout walks
    // m_objectGroups, which buildObjectPart fills.
    buildObjectPart();
    buildBandPart();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_title);
    for (QGroupBox *group : m_objectGroups)
        layout->addWidget(group);
    layout->addWidget(m_bandGroup);
    layout->addStretch(1);
    // Starting with no selection hides every box and shows the prompt title.
    load(nullptr, nullptr);
}

void PropertyPanel::buildObjectPart()
{
    using Group = ObjectProperty::Group;
    auto makeGroup = [this](const QString &title) {
        auto *group = new QGroupBox(title, this);
        new QFormLayout(group);
        return group;
    };
    // The position and size first, then one box per kind that has properties of its own, the frame last.
    QGroupBox *placement = makeGroup(QStringLiteral("Konum ve Boyut"));
    // The frame box is created here but appended after all kind boxes, so it ends up at the bottom
    // of the panel.
    QGroupBox *frame = makeGroup(QStringLiteral("Çerçeve"));
    m_objectGroups << placement;

    // Every edited property once, in the order the kinds list them.
    struct Placed {
        const ObjectProperty *property;
        QGroupBox *group;
    };
    QList<Placed> placed;
    QList<const ObjectProperty *> seen;
    // A property shared by several kinds is placed once, in the box chosen the first time it is
    // seen. A kind's own box is created only when it has a Group::Kind property not seen before,
    // so kinds without such properties get no box.
    for (const ObjectKind &kind : ObjectKind::all()) {
        QGroupBox *own = nullptr;
        for (const ObjectKind::Entry &entry : kind.properties) {
            const ObjectProperty *property = entry.property;
            if (!entry.edited || property->panel.editor == ObjectProperty::Editor::None || seen.contains(property))
                continue;
            seen << property;
            QGroupBox *group = placement;
            if (property->panel.group == Group::Frame) {
                group = frame;
            } else if (property->panel.group == Group::Kind) {
                if (!own) {
                    own = makeGroup(kind.title);
                    m_objectGroups << own;
                }
                group = own;
            }
            placed.append({property, group});
        }
    }
    m_objectGroups << frame;

    // Groups fill in the panel's order so that each box lists its editors as the tables do.
    for (QGroupBox *group : m_objectGroups) {
        for (qsizetype i = 0; i < placed.size(); ++i) {
            if (placed.at(i).group != group)
                continue;
            qsizetype next = i + 1;
            while (next < placed.size() && placed.at(next).group != group)
                ++next;
            const bool rowContinues = next < placed.size() && placed.at(next).property->panel.sameRow;
            addObjectEditor(placed.at(i).property, group, static_cast<QFormLayout *>(group->layout()), rowContinues);
        }
    }
}

void PropertyPanel::addObjectEditor(const ObjectProperty *property, QGroupBox *group, QFormLayout *form,
                                    bool rowContinues)
{
    using Kind = ObjectProperty::Editor;
    const ObjectProperty::Panel &panel = property->panel;
    // The merge key is 200 plus this editor's index. For example, with two editors already made,
    // the next gets 202; it gets -1 when the property does not merge edits.
    const int mergeKey = panel.mergeEdits ? kFirstObjectMergeKey + int(m_objectEditors.size()) : -1;
    ObjectEditor editor{property, group, form, nullptr, {}, {}};
    auto apply = [this, property, mergeKey](const QVariant &value) { applyToObject(property, mergeKey, value); };

    switch (panel.editor) {
    case Kind::None:
        return;
    case Kind::Line: {
        QLineEdit *edit = line(panel.objectName, group);
        edit->setToolTip(panel.toolTip);
        form->addRow(panel.label, edit);
        editor.rowWidget = edit;
        editor.load = [edit](const QVariant &v) { edit->setText(v.toString()); };
        connect(edit, &QLineEdit::textEdited, this, [apply](const QString &text) { apply(text); });
        break;
    }
    // The property stores report units while the box shows millimetres. load converts units to mm,
    // and each change converts back with mmToUnits.
    case Kind::Millimetres:
    case Kind::Number: {
        const bool mm = panel.editor == Kind::Millimetres;
        auto *box = new QDoubleSpinBox(group);
        box->setObjectName(panel.objectName);
        box->setDecimals(panel.decimals);
        box->setRange(panel.minimum, panel.maximum);
        box->setSingleStep(panel.step);
        box->setSuffix(panel.suffix);
        box->setKeyboardTracking(false);
        box->setToolTip(panel.toolTip);
        form->addRow(panel.label, box);
        editor.rowWidget = box;
        editor.load = [box, mm](const QVariant &v) {
            box->setValue(mm ? report::unitsToMm(v.toDouble()) : v.toDouble());
        };
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [apply, mm](double value) { apply(mm ? report::mmToUnits(value) : value); });
        break;
    }
    case Kind::Check: {
        QCheckBox *box = check(panel.label, panel.objectName, group);
        box->setToolTip(panel.toolTip);
        // A chain of sameRow checks shares one QHBoxLayout held in m_checkRow. For checks X, Y
        // (sameRow), Z (sameRow), W: X opens the row because rowContinues is true, Y joins, and Z
        // joins and closes it because W does not continue. Boxes in a shared row go into widgets
        // so load can hide them one by one; a lone box is a form row hidden through setRowVisible.
        if (panel.sameRow && m_checkRow) {
            m_checkRow->addWidget(box);
            editor.widgets << box;
        } else if (rowContinues) {
            m_checkRow = new QHBoxLayout;
            m_checkRow->addWidget(box);
            form->addRow(m_checkRow);
            editor.widgets << box;
        } else {
            form->addRow(QString(), box);
            editor.rowWidget = box;
        }
        if (!rowContinues)
            m_checkRow = nullptr;
        editor.load = [box](const QVariant &v) { box->setChecked(v.toBool()); };
        connect(box, &QCheckBox::toggled, this, [apply](bool on) { apply(on); });
        break;
    }
    case Kind::Choice: {
        auto *box = new QComboBox(group);
        box->setObjectName(panel.objectName);
        box->addItems(panel.choiceTexts);
        box->setToolTip(panel.toolTip);
        form->addRow(panel.label, box);
        editor.rowWidget = box;
        // The choice is stored as an index. activated fires only on a user choice, so load's
        // setCurrentIndex writes nothing back.
        editor.load = [box](const QVariant &v) { box->setCurrentIndex(v.toInt()); };
        connect(box, &QComboBox::activated, this, [apply](int index) { apply(index); });
        break;
    }
    case Kind::Font: {
        auto *box = new QFontComboBox(group);
        box->setObjectName(panel.objectName);
        form->addRow(panel.label, box);
        editor.rowWidget = box;
        // Only the family name is stored. currentFontChanged also fires when load sets the font,
        // which the m_loading guard in edit absorbs.
        editor.load = [box](const QVariant &v) { box->setCurrentFont(QFont(v.toString())); };
        connect(box, &QFontComboBox::currentFontChanged, this, [apply](const QFont &font) { apply(font.family()); });
        break;
    }
    case Kind::Expressions: {
        // The text and expression widgets are kept as members so setFields, focusText and
        // insertExpression can reach them. A later Expressions editor would replace these
        // pointers.
        m_text = new QPlainTextEdit(group);
        m_text->setObjectName(panel.objectName);
        m_text->setTabChangesFocus(true);
        m_text->setFixedHeight(70);
        m_expression = new QComboBox(group);
        m_expression->setObjectName(QStringLiteral("expressionBox"));
        m_expression->setEditable(true);
        m_expression->setToolTip(QStringLiteral("Bir alan adı yazın (ör. ADI_SOYADI) ya da listeden seçin"));
        setFields({});
        auto *insert = new QPushButton(QStringLiteral("Ekle"), group);
        insert->setObjectName(QStringLiteral("insertExpressionButton"));
        insert->setAutoDefault(false);
        auto *expressionRow = new QHBoxLayout;
        expressionRow->addWidget(m_expression, 1);
        expressionRow->addWidget(insert);
        form->addRow(m_text);
        form->addRow(QStringLiteral("İfade :"), expressionRow);
        editor.widgets << m_text << m_expression << insert;
        QPlainTextEdit *text = m_text;
        editor.load = [text](const QVariant &v) {
            // setPlainText resets the cursor, so a reload with unchanged text is skipped to leave
            // the caret where it is.
            if (text->toPlainText() != v.toString())
                text->setPlainText(v.toString());
        };
        // textChanged fires for every change, including text inserted by insertExpression, so
        // inserted fields are written through as well.
        connect(m_text, &QPlainTextEdit::textChanged, this, [apply, text] { apply(text->toPlainText()); });
        connect(insert, &QPushButton::clicked, this, &PropertyPanel::insertExpression);
        break;
    }
    // One property holds all four sides as bit flags. Each box changes only its own flag on the
    // value read at edit time, so the boxes never overwrite each other. For example, with Left|Top
    // set, unchecking Top stores Left. Merge key -1 makes every toggle its own undo step.
    case Kind::FrameSides: {
        const QList<std::tuple<const char *, const char *, int>> sides{
            {"Sol", "frameLeftCheck", ReportObject::FrameLeft},
            {"Üst", "frameTopCheck", ReportObject::FrameTop},
            {"Sağ", "frameRightCheck", ReportObject::FrameRight},
            {"Alt", "frameBottomCheck", ReportObject::FrameBottom}};
        auto *row = new QHBoxLayout;
        QList<QPair<QCheckBox *, int>> boxes;
        for (const auto &[text, name, flag] : sides) {
            QCheckBox *box = check(QString::fromUtf8(text), QString::fromLatin1(name), group);
            row->addWidget(box);
            boxes.append({box, flag});
            editor.widgets << box;
            connect(box, &QCheckBox::toggled, this, [this, property, flag](bool on) {
                edit(property->panel.undoText, -1, [property, flag, on](ReportBand &, ReportObject *object) {
                    if (!object || !ObjectKind::of(object->kind()).has(property))
                        return;
                    const int current = property->get(*object).toInt();
                    property->set(*object, on ? current | flag : current & ~flag);
                });
            });
        }
        form->addRow(row);
        // Each box is checked when its bit is set in the stored value.
        editor.load = [boxes](const QVariant &v) {
            for (const auto &[box, flag] : boxes)
                box->setChecked(v.toInt() & flag);
        };
        break;
    }
    }
    m_objectEditors.append(editor);
}

void PropertyPanel::applyToObject(const ObjectProperty *property, int mergeKey, const QVariant &value)
{
    // The change is dropped when there is no object or the object's kind does not list the
    // property.
    edit(property->panel.undoText, mergeKey, [property, value](ReportBand &, ReportObject *object) {
        if (object && ObjectKind::of(object->kind()).has(property))
            property->set(*object, value);
    });
}

void PropertyPanel::buildBandPart()
{
    m_bandGroup = new QGroupBox(QStringLiteral("Bant"), this);
    auto *form = new QFormLayout(m_bandGroup);
    m_bandName = line(QStringLiteral("bandNameEdit"), m_bandGroup);
    // Band height is at least 1 mm, columns run 1 to 50, and column width and gap are at least 0.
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

    // Wraps a band-only change into an Edit that ignores the object pointer.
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
    // Edits are dropped while load fills the widgets, and when no callback has been set.
    if (m_loading || !m_editor)
        return;
    m_editor(what, mergeKey, apply);
}

void PropertyPanel::setFields(const QStringList &fields)
{
    // This returns early until the Expressions editor has created the box.
    if (!m_expression)
        return;
    m_expression->clear();
    // Built-in expressions come first, then each field in brackets; for example "ADI" becomes
    // "[ADI]". Index -1 leaves the editable box empty.
    m_expression->addItems({QStringLiteral("[Date]"), QStringLiteral("[Time]"), QStringLiteral("[Page#]"),
                            QStringLiteral("[TotalPages#]"), QStringLiteral("[Line#]")});
    for (const QString &field : fields)
        m_expression->addItem(QLatin1Char('[') + field + QLatin1Char(']'));
    m_expression->setCurrentIndex(-1);
}

void PropertyPanel::focusText()
{
    // The text box is focused only while visible, that is, while the selected kind edits this
    // property. The caret then moves to the end.
    if (!m_text || !m_text->isVisible())
        return;
    m_text->setFocus(Qt::OtherFocusReason);
    m_text->moveCursor(QTextCursor::End);
}

void PropertyPanel::insertExpression()
{
    if (!m_expression || !m_text)
        return;
    QString expression = m_expression->currentText().trimmed();
    if (expression.isEmpty())
        return;
    // Bare names are wrapped in brackets: "ADI_SOYADI" becomes "[ADI_SOYADI]", and "[Date]" stays
    // as it is. The text goes in at the cursor.
    if (!expression.startsWith(QLatin1Char('[')))
        expression = QLatin1Char('[') + expression + QLatin1Char(']');
    m_text->insertPlainText(expression);
    m_text->setFocus();
}

void PropertyPanel::load(const ReportBand *band, const ReportObject *object)
{
    m_loading = true;
    // An object without a band counts as nothing selected.
    const bool hasObject = band && object;
    const ObjectKind *kind = hasObject ? &ObjectKind::of(object->kind()) : nullptr;
    QSet<QGroupBox *> shownGroups;
    for (const ObjectEditor &editor : std::as_const(m_objectEditors)) {
        bool shown = false;
        // An editor is shown only when the selected kind lists its property as edited.
        if (kind)
            for (const ObjectKind::Entry &entry : kind->properties)
                shown = shown || (entry.property == editor.property && entry.edited);
        if (editor.rowWidget)
            editor.form->setRowVisible(editor.rowWidget, shown);
        for (QWidget *widget : editor.widgets)
            widget->setVisible(shown);
        if (!shown)
            continue;
        shownGroups.insert(editor.group);
        editor.load(editor.property->get(*object));
    }
    // The position and size box stays for any object, the frame box too (a rule keeps its pen width).
    for (QGroupBox *group : std::as_const(m_objectGroups))
        group->setVisible(hasObject && (shownGroups.contains(group) || group == m_objectGroups.first()));
    // The band box appears only for a band selected without an object.
    m_bandGroup->setVisible(band && !object);

    if (!band) {
        m_title->setText(QStringLiteral("Bir nesne ya da bant seçin."));
    } else if (!object) {
        m_title->setText(QStringLiteral("%1 (%2)").arg(band->name(), bandTitle(band->type())));
        m_bandName->setText(band->name());
        m_bandHeight->setValue(report::unitsToMm(band->height()));
        // Dataset and column fields are filled for every band type but are editable only on master
        // data bands. The condition is editable only on group headers.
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
        m_title->setText(QStringLiteral("%1: %2 — %3").arg(kind->title, object->name(), band->name()));
    }
    // The guard is cleared only after every widget has been filled, so none of the signals fired
    // above produced an edit.
    m_loading = false;
}

} // namespace lorvan::ui
