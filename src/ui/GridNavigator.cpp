/*
 * Builds a row of tool buttons that drive a DataGrid's dataset: addButton creates a button by
 * kind, run performs its action, and applyState enables each button. Enabling depends on whether
 * the dataset is open, whether it is in Edit or Insert state, and whether there is a current row.
 * applyState runs after addButton, after most run actions, and on the dataset's state, current-row
 * and reset signals when the grid had a dataset at construction. m_grid is a QPointer, so a
 * destroyed grid counts as having no dataset.
 */
#include "ui/GridNavigator.h"

#include "db/Dataset.h"
#include "ui/DataGrid.h"
#include "ui/DataGridView.h"
#include "ui/MessageBox.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace lorvan::ui {

using db::Dataset;

namespace {
struct Face {
    const char *objectName;
    const char *glyph;
};

// Gives each button kind an object name for styling and a glyph; the final return covers values
// outside the enum.
Face faceOf(GridNavigator::Button b)
{
    using B = GridNavigator::Button;
    switch (b) {
    case B::First:
        return {"navFirst", "|◀"};
    case B::Prior:
        return {"navPrior", "◀"};
    case B::Next:
        return {"navNext", "▶"};
    case B::Last:
        return {"navLast", "▶|"};
    case B::Insert:
        return {"navInsert", "+"};
    case B::Delete:
        return {"navDelete", "−"};
    case B::Edit:
        return {"navEdit", "▲"};
    case B::Post:
        return {"navPost", "✓"};
    case B::Cancel:
        return {"navCancel", "✗"};
    case B::Refresh:
        return {"navRefresh", "↻"};
    }
    return {"nav", "?"};
}
} // namespace

GridNavigator::GridNavigator(DataGrid *grid, QWidget *parent) : QWidget(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("gridNavigator"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(2);
    layout->addStretch();
    if (grid && grid->dataset()) {
        Dataset *ds = grid->dataset();
        connect(ds, &Dataset::stateChanged, this, &GridNavigator::applyState);
        connect(ds, &Dataset::currentRowChanged, this, &GridNavigator::applyState);
        connect(ds, &Dataset::rowsReset, this, &GridNavigator::applyState);
    }
}

QToolButton *GridNavigator::addButton(Button b, const QString &toolTip)
{
    const Face face = faceOf(b);
    auto *tool = new QToolButton(this);
    tool->setObjectName(QString::fromLatin1(face.objectName));
    tool->setText(QString::fromUtf8(face.glyph));
    tool->setToolTip(toolTip);
    tool->setFocusPolicy(Qt::NoFocus);
    tool->setAutoRaise(true);
    // Inserting before the last layout item keeps the constructor's stretch at the end, so buttons
    // appear left to right in the order added.
    static_cast<QHBoxLayout *>(layout())->insertWidget(layout()->count() - 1, tool);
    m_buttons.insert(b, tool);
    m_order.append(b);
    // The kind is captured by value, so each button runs its own action.
    connect(tool, &QToolButton::clicked, this, [this, b] { run(b); });
    applyState();
    return tool;
}

void GridNavigator::applyState()
{
    Dataset *ds = m_grid ? m_grid->dataset() : nullptr;
    const bool open = ds && ds->isOpen();
    const bool editing = open && (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert);
    // A current row index of zero or more counts as having a row.
    const bool hasRow = open && ds->currentRow() >= 0;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        bool on = false;
        switch (it.key()) {
        case Button::Post:
        case Button::Cancel:
            on = editing;
            break;
        case Button::Delete:
            // Delete is also enabled while editing, with or without a current row.
            on = open && (hasRow || editing);
            break;
        case Button::Edit:
            on = open && !editing && hasRow;
            break;
        case Button::Insert:
            on = open;
            break;
        default:
            // Navigation and Refresh need an open dataset that is not being edited.
            on = open && !editing;
            break;
        }
        it.value()->setEnabled(on);
    }
}

void GridNavigator::run(Button b)
{
    Dataset *ds = m_grid ? m_grid->dataset() : nullptr;
    if (!ds || !ds->isOpen())
        return;
    // Only remove, edit, post and refresh assign done; the other actions leave it as constructed.
    Result<void> done;
    switch (b) {
    case Button::First:
        ds->first();
        break;
    case Button::Prior:
        ds->prior();
        break;
    case Button::Next:
        ds->next();
        break;
    case Button::Last:
        ds->last();
        break;
    case Button::Insert:
        // Insert is handed to the grid and returns before this method's applyState.
        m_grid->startNewRow();
        return;
    case Button::Delete:
        if (m_askBeforeDelete
            && MessageBox::show({QStringLiteral("Onay"), QStringLiteral("Kayıt silinsin mi?"),
                                 MessageBox::Icon::Question, MessageBox::Buttons::YesNo},
                                this)
                   != MessageBox::Answer::Yes)
            return;
        // An editor still open would hand its text to a row that is gone.
        m_grid->view()->endCellEditing(false);
        done = ds->remove();
        break;
    case Button::Edit:
        done = ds->edit();
        break;
    case Button::Post: {
        // A cell editor still open holds the latest text: hand it over first.
        m_grid->view()->endCellEditing(true);
        done = ds->post();
        break;
    }
    case Button::Cancel:
        m_grid->view()->endCellEditing(false);
        ds->cancel();
        break;
    case Button::Refresh:
        done = ds->refresh();
        break;
    }
    // A failed dataset call is shown in a message box, and applyState still runs to match whatever
    // state the dataset is left in.
    if (!done)
        MessageBox::showError(done.error(), this);
    applyState();
}

} // namespace lorvan::ui
