#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace lorvan::report {
struct ObjectProperty;
class ReportBand;
class ReportObject;
} // namespace lorvan::report

namespace lorvan::ui {

// The designer's property panel: what the selected object or band is, its text, expression, font, alignment,
// frame, position and size. Every edit goes through the editor given by the designer, which records it for undo.
class PropertyPanel : public QWidget {
    Q_OBJECT

public:
    // Applies one edit to the selected band and object (object may be null); mergeKey as in LayoutChange.
    using Edit = std::function<void(report::ReportBand &band, report::ReportObject *object)>;
    using Editor = std::function<void(const QString &what, int mergeKey, const Edit &edit)>;

    explicit PropertyPanel(QWidget *parent = nullptr);

    void setEditor(Editor editor) { m_editor = std::move(editor); }
    // Fills the panel from the selection (both null: nothing selected).
    void load(const report::ReportBand *band, const report::ReportObject *object);
    // Column names offered in the expression box besides [Date], [Page#] and the like.
    void setFields(const QStringList &fields);
    // Puts the cursor at the end of the text box's text, when a text box is shown.
    void focusText();

private:
    void edit(const QString &what, int mergeKey, const Edit &edit);
    void insertExpression();
    void buildObjectPart();
    void buildBandPart();
    void addObjectEditor(const report::ObjectProperty *property, QGroupBox *group, QFormLayout *form,
                         bool rowContinues);
    // Sets the property of the selected object, when its kind has it.
    void applyToObject(const report::ObjectProperty *property, int mergeKey, const QVariant &value);

    Editor m_editor;
    bool m_loading = false;

    QLabel *m_title;
    // One editor per object property the panel offers, built from the object kinds' property tables.
    struct ObjectEditor {
        const report::ObjectProperty *property;
        QGroupBox *group;
        QFormLayout *form;
        QWidget *rowWidget; // hidden with its row and label; null when the editor shares a row
        QList<QWidget *> widgets; // hidden one by one when the editor shares a row
        std::function<void(const QVariant &value)> load;
    };
    QList<ObjectEditor> m_objectEditors;
    QList<QGroupBox *> m_objectGroups; // in the panel's order
    QHBoxLayout *m_checkRow = nullptr; // the row that check boxes marked sameRow join
    QPlainTextEdit *m_text = nullptr;
    QComboBox *m_expression = nullptr;

    QGroupBox *m_bandGroup;
    QLineEdit *m_bandName;
    QDoubleSpinBox *m_bandHeight;
    QLineEdit *m_dataset;
    QSpinBox *m_columns;
    QDoubleSpinBox *m_columnWidth;
    QDoubleSpinBox *m_columnGap;
    QLineEdit *m_condition;
};

} // namespace lorvan::ui
