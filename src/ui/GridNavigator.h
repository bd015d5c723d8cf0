#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace lorvan::ui {

class DataGrid;

// The small record navigator under a DataGrid. A window adds only the buttons it wants, each with
// its tool tip; the rest do not exist. Delete removes the current row at once, without a question.
// Buttons are enabled by the dataset's state: Post and Cancel while editing, the others while not
// (Delete and Edit also need a row). Made after the grid has its dataset.
class GridNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    Q_ENUM(Button)

    explicit GridNavigator(DataGrid *grid, QWidget *parent = nullptr);

    QToolButton *addButton(Button button, const QString &toolTip);
    QToolButton *button(Button button) const { return m_buttons.value(button); }
    QList<Button> buttons() const { return m_order; }

    void setAskBeforeDelete(bool ask) { m_askBeforeDelete = ask; }
    bool asksBeforeDelete() const { return m_askBeforeDelete; }

    void run(Button button);
    void applyState();

private:
    QPointer<DataGrid> m_grid;
    QHash<Button, QToolButton *> m_buttons;
    QList<Button> m_order;
    bool m_askBeforeDelete = false;
};

} // namespace lorvan::ui
