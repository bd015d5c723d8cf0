#pragma once

#include "core/Result.h"
#include "core/report/Report.h"
#include "headless/reportdoc/DesignSelection.h"
#include "ui/report/PreviewWindow.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QUndoStack;

namespace lorvan::ui {

class DesignCanvas;
class PropertyPanel;

// The report designer "Düzenle": edits a layout file visually and saves it over the file. Every change can be
// undone; new objects take Arial 13 pixels high, new layouts A4 portrait with 10 mm margins.
class DesignerWindow : public QDialog {
    Q_OBJECT

public:
    // New text boxes: Arial 13 pixels high, in points at 96 pixels per inch.
    static constexpr double kDefaultFontSize = 13.0 * 72.0 / 96.0;

    explicit DesignerWindow(QWidget *parent = nullptr);
    ~DesignerWindow() override;

    // Opens a layout file; an empty path starts an empty layout that is saved under a name asked for. A file
    // that cannot be read leaves the designer as it was and says why.
    Result<void> open(const QString &path);
    // Opens the designer modally on a file; a file that cannot be read is reported and the designer not shown.
    static Result<void> edit(const QString &path, QWidget *parent = nullptr,
                             PreviewWindow::Preparer preparer = nullptr);

    // How "Önizleme" runs the layout; by default with sample rows that show each field's name.
    void setPreparer(PreviewWindow::Preparer preparer) { m_preparer = std::move(preparer); }
    static PreviewWindow::Preparer samplePreparer();
    // Column names the property panel offers for expressions (the card columns, for the program's lists).
    void setFields(const QStringList &fields);

    const report::Report &reportLayout() const { return m_report; }
    QString path() const { return m_path; }
    DesignCanvas *canvas() const { return m_canvas; }
    PropertyPanel *propertyPanel() const { return m_panel; }
    QUndoStack *undoStack() const { return m_undo; }
    DesignSelection selection() const;
    bool isModified() const;

    bool save();
    void addText();
    void addLine();
    void addPicture();
    void addBarcode();
    void deleteSelected();
    void copySelected();
    void cutSelected();
    void paste();
    // Drawing order within the band: last drawn is on top.
    void bringToFront();
    void sendToBack();
    void addBand(report::ReportBand::Type type);
    void removeBand();
    void pageSetup();
    void preview();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void editStarted();
    void editFinished(const QString &what, int mergeKey);
    // Records a change made by edit() for undo.
    void change(const QString &what, int mergeKey, const std::function<void()> &edit,
                const DesignSelection &selectionAfter);
    void restore(const QByteArray &xml, const DesignSelection &selection);
    void addObject(std::unique_ptr<report::ReportObject> object, const QString &prefix, const QString &what);
    QString uniqueName(const QString &prefix) const;
    void selectionChanged(const DesignSelection &selection);
    void showContextMenu(const QPoint &globalPos);
    void reorderSelected(bool toFront);
    void pageChosen(int index);
    void refresh();
    void updateTitle();
    bool askToSave();

    report::Report m_report;
    QString m_path;
    PreviewWindow::Preparer m_preparer;
    std::unique_ptr<report::ReportObject> m_clipboard;
    QByteArray m_pendingBefore;
    DesignSelection m_pendingSelection;

    QUndoStack *m_undo;
    DesignCanvas *m_canvas;
    PropertyPanel *m_panel;
    QComboBox *m_pageBox;
    QPushButton *m_undoButton;
    QPushButton *m_redoButton;
    QPushButton *m_deleteButton;
    QPushButton *m_removeBandButton;
};

} // namespace lorvan::ui
