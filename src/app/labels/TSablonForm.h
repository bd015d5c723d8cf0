#pragma once

#include "app/labels/BarcodeItemDialog.h"
#include "app/labels/DesignChange.h"
#include "core/Result.h"
#include "core/labels/CatalogueSheet.h"
#include "core/labels/LabelTemplate.h"
#include "core/labels/TemplateInput.h"
#include "core/labels/TemplateItem.h"
#include "headless/labels/StoredTemplate.h"

#include <QDialog>

#include <QList>
#include <QPoint>
#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QComboBox;
class QToolButton;
class QUndoStack;
class QFontComboBox;

namespace lorvan::app {

class DecimalEdit;
class DesignItem;
class LabelDesignArea;
class TDM;

// "Şablon Sihirbazı": makes a new label template in three pages (sheet and label geometry, the
// card fields, the label design) and stores it as one SABLON row and one ALANLAR row per item.
// It never opens or changes a stored template. Open it modally with exec(); it closes itself
// after storing, and asks before dropping an unstored design.
class TSablonForm : public QDialog {
    Q_OBJECT
public:
    enum Page { GeometryPage = 0, FieldsPage = 1, DesignPage = 2 };

    explicit TSablonForm(TDM *dm, QWidget *parent = nullptr);
    ~TSablonForm() override;

    int currentPage() const;
    // The first page's values rounded to whole millimetres when the user last left it forward.
    const labels::LabelTemplate &workingGeometry() const { return m_geometry; }
    double pixelsPerMillimetre() const { return m_pixelsPerMillimetre; }
    bool isSaved() const { return m_saved; }

    // Items on the surface in the order they were made; the selected one, if the user picked one.
    QList<DesignItem *> items() const { return m_items; }
    DesignItem *selectedItem() const { return m_selected; }
    // What the edit fields act on: the selected item, else the first card field.
    DesignItem *currentItem() const;
    QList<labels::TemplateItem> templateItems() const;

    // The commands of the buttons and menus, as the user gives them.
    void goForward();
    void goBack();
    void moveToChosen();
    void moveToSource();
    void addCustomText();
    // One item holding the chosen card fields, one per line, on free room of the label.
    void addAddressBlock();
    // The colour button asks through this; tests answer it. Returns an invalid colour on cancel.
    using ColourChooser = std::function<QColor(const QColor &current, QWidget *parent)>;
    static void setColourChooser(ColourChooser chooser);
    void changeCustomText();
    void deleteCustomText();
    // Barcode and QR code items: asked for with BarcodeItemDialog; content that cannot be encoded is refused
    // with the encoder's message.
    void addBarcode();
    void changeBarcode();
    void deleteBarcode();
    void preview();
    void finish();

    // Editing tools of the design page. Every change of the items is one step of the undo history.
    enum class Alignment { Left, Right, Top, Bottom, CentreAcross, CentreDown };
    QList<DesignItem *> selectedItems() const { return m_selection; }
    QUndoStack *undoStack() const { return m_undo; }
    void undo();
    void redo();
    void deleteSelected();
    void copySelected();
    void paste();
    // Moves the selected items by a tenth of a millimetre per step, or a millimetre when coarse.
    void nudge(int dx, int dy, bool coarse);
    // With one item: to the label's edge; with several: to the outermost edge among them. The
    // centres are always the label's.
    void align(Alignment alignment);
    void setSnapToGrid(bool on);
    bool snapsToGrid() const { return m_snapToGrid; }
    void setZoom(double zoom);
    double zoom() const;
    void zoomToFit();
    // Selects the items a rectangle of the surface (design pixels) touches; with add, they join.
    void selectInRect(const QRectF &designRect, bool add);
    // A snapping grid of half a millimetre.
    static constexpr double kGridMillimetres = 0.5;

    // Every close but the one after storing asks before the design is dropped.
    void reject() override;

    // Ready-made sheets offered on the first page: the shipped catalogue and the other label
    // designer's template files of the standard folders, found when the window opens.
    const QList<labels::CatalogueSheet> &catalogue() const { return m_catalogue; }
    QComboBox *catalogueCombo() const { return m_catalogueCombo; }
    // Fills the first page from the catalogue's sheet (the fields stay editable); a sheet that
    // cannot be printed is refused with its reason.
    void chooseSheet(int catalogueIndex);
    // Adds the sheets of a template file the user chooses; a file that cannot be read adds nothing.
    void importTemplateFile();

    // Starts the run from a stored template instead of the starting values: its name with
    // " - kopya" added, its sheet (exact where it has one), its card fields chosen in its order and,
    // on the design page, its items where and as they were. Finishing stores a new template; the
    // stored one stays as it is. Call before the window is shown.
    void loadTemplate(const StoredTemplate &stored);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildGeometryPage();
    QWidget *buildFieldsPage();
    QWidget *buildDesignPage();
    void updateButtons();

    void openRun();
    bool leaveGeometryPage();
    bool leaveFieldsPage();
    void enterDesignPage();

    DesignItem *makeItem(labels::TemplateItem::Kind kind, const QString &text, int identity = 0);
    DesignItem *makeCustomText(const QString &text, int identity = 0);
    // Any stored item on the surface, of the kind it says (barcode, custom text, field, address block).
    DesignItem *makeFromStored(const labels::TemplateItem &stored, int identity = 0);
    DesignItem *makeBarcode(const labels::TemplateItem &item, int identity = 0);
    // Connects a new item to the surface's mouse handling and shows it among the items.
    DesignItem *placeOnSurface(DesignItem *item);
    // The right-click menu of custom texts and codes: change and delete.
    struct ItemMenu {
        QString name;
        QString changeText;
        QString changeName;
        QString removeText;
        QString removeName;
        void (TSablonForm::*change)();
        void (TSablonForm::*remove)();
    };
    void giveMenu(DesignItem *item, const ItemMenu &menu);
    // Takes the item off the surface as one step of the history.
    void removeItem(DesignItem *item, const QString &undoText);
    // Empty when the choice can be printed; else what the user is told.
    QString barcodeRefusal(const BarcodeItemDialog::Choice &choice) const;
    QStringList offeredFields() const;
    void selectItem(DesignItem *item);
    void toggleSelected(DesignItem *item);
    void paintSelection();
    void showSelectionValues();
    // The undo history: the items as they stand, a state put back, a change recorded.
    void recordChange(const QString &text, const DesignChange::State &before, int mergeKey = -1);
    DesignChange::State snapshot() const;
    void restore(const DesignChange::State &state);
    // Moves the given items together by a design-pixel offset, the group kept inside the label.
    void moveItems(const QList<DesignItem *> &items, const QList<QRectF> &from, QPointF offset);
    QSizeF labelSize() const;
    QList<QRectF> takenRects(const QList<DesignItem *> &except = {}) const;
    void showItemValues(DesignItem *item);
    void itemPressed(DesignItem *item, QPoint positionInItem);
    void itemMoved(DesignItem *item, QPoint positionInItem);
    void itemReleased(DesignItem *item);
    void applyField(DecimalEdit *field);

    // The name test and the storing of step 4 and 5 of "Son"; the error says what went wrong.
    Result<bool> nameTaken(const QString &name);
    Result<void> storeTemplate(const QString &name);
    void inform(const QString &text);

    TDM *m_dm;

    QLineEdit *m_nameEdit = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_finishButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    struct GeometryField {
        DecimalEdit *edit;
        QString caption;
        double labels::TemplateInput::*member;
    };
    QList<GeometryField> m_geometryFields;
    QComboBox *m_catalogueCombo = nullptr;
    QList<labels::CatalogueSheet> m_catalogue;
    void addToCatalogue(const QList<labels::CatalogueSheet> &sheets);

    QListWidget *m_sourceList = nullptr;
    QListWidget *m_chosenList = nullptr;
    QToolButton *m_toChosenButton = nullptr;
    QToolButton *m_toSourceButton = nullptr;

    LabelDesignArea *m_designArea = nullptr;
    QLabel *m_selectedCaption = nullptr;
    DecimalEdit *m_heightEdit = nullptr;
    DecimalEdit *m_widthEdit = nullptr;
    DecimalEdit *m_topEdit = nullptr;
    DecimalEdit *m_leftEdit = nullptr;
    QSpinBox *m_fontEdit = nullptr;
    QCheckBox *m_boldCheck = nullptr;
    QCheckBox *m_italicCheck = nullptr;
    QPushButton *m_addTextButton = nullptr;
    QPushButton *m_addAddressButton = nullptr;
    QFontComboBox *m_familyCombo = nullptr;
    QPushButton *m_colourButton = nullptr;
    QComboBox *m_alignCombo = nullptr;
    QComboBox *m_fitCombo = nullptr;
    QSpinBox *m_minimumFontEdit = nullptr;
    // Applies the style controls' values to the current item as one step of the history.
    void applyStyle(const QString &what, int mergeKey = -1);
    void showColour(int colour);
    int m_colour = -1;
    QPushButton *m_addBarcodeButton = nullptr;
    QPushButton *m_previewButton = nullptr;

    labels::LabelTemplate m_geometry = labels::LabelTemplate::defaults();
    double m_pixelsPerMillimetre = 96.0 / 25.4;
    bool m_opened = false;
    bool m_designBuilt = false;
    // The items of a loaded template, placed when the design page is first entered.
    std::optional<QList<labels::TemplateItem>> m_loadedItems;
    bool m_saved = false;

    QList<DesignItem *> m_items;
    DesignItem *m_selected = nullptr;
    int m_nextIdentity = 1;

    bool m_dragging = false;
    bool m_skipNextMove = false;
    QPoint m_pressPosition;

    QList<DesignItem *> m_selection;
    QUndoStack *m_undo = nullptr;
    QList<labels::TemplateItem> m_clipboard;
    bool m_snapToGrid = false;
    bool m_showingValues = false; // the fields are being filled by the window, not typed
    QCheckBox *m_gridCheck = nullptr;
    QLabel *m_zoomLabel = nullptr;
    // What a drag started from: the items' places, the grabbed item's widget corner, the state.
    QList<QRectF> m_dragFrom;
    QPoint m_dragWidgetStart;
    DesignChange::State m_dragBefore;
};

} // namespace lorvan::app
