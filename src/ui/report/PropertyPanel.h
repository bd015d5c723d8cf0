#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace lorvan::report {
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

    Editor m_editor;
    bool m_loading = false;

    QLabel *m_title;
    QGroupBox *m_objectGroup;
    QLineEdit *m_objectName;
    QDoubleSpinBox *m_left;
    QDoubleSpinBox *m_top;
    QDoubleSpinBox *m_width;
    QDoubleSpinBox *m_height;
    QCheckBox *m_visible;

    QGroupBox *m_textGroup;
    QPlainTextEdit *m_text;
    QComboBox *m_expression;
    QFontComboBox *m_font;
    QDoubleSpinBox *m_fontSize;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_underline;
    QComboBox *m_hAlign;
    QComboBox *m_vAlign;
    QCheckBox *m_wordWrap;

    QGroupBox *m_frameGroup;
    QCheckBox *m_frameLeft;
    QCheckBox *m_frameTop;
    QCheckBox *m_frameRight;
    QCheckBox *m_frameBottom;
    QDoubleSpinBox *m_frameWidth;

    QGroupBox *m_pictureGroup;
    QLineEdit *m_field;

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
