#pragma once

#include "db/Dataset.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;

namespace lorvan::ui {

// The command bar across the top of an editing window: "F1-Yeni", "F2-Kaydet", "F3-Sil",
// "F4-Düzelt", "F5-Yenile", "F6-Vazgeç" and "Kapat", as many of them as the window has.
// Attached to a dataset it enables New, Delete, Edit and Refresh while the dataset is browsing and
// Save and Cancel while it is editing; Close is always enabled. The function keys act from any
// control of the window on key release, and only while their button is enabled. What a command
// does is the window's business: the bar emits triggered(). A window that stores on Save first
// offers what its editors still show (FieldLink::handAll) and stops if that is refused.
class CommandBar : public QWidget {
    Q_OBJECT
public:
    enum class Command { New, Save, Delete, Edit, Refresh, Cancel, Close };
    Q_ENUM(Command)
    // Whether a function key held with Shift, Ctrl or Alt still counts.
    enum class ModifierRule { IgnoreModified, AnyModifiers };

    explicit CommandBar(const QList<Command> &commands, QWidget *parent = nullptr);
    ~CommandBar() override;

    QPushButton *button(Command command) const { return m_buttons.value(command); }
    QList<Command> commands() const { return m_commands; }
    static QString caption(Command command);
    static int key(Command command); // Qt::Key, 0 for Close

    // Follows the dataset's state from now on; applyNow also sets the buttons at once (a window
    // that keeps every button enabled until the first change passes false).
    void attach(db::Dataset *dataset, bool applyNow = true);
    void detach();
    void applyState();

    void setModifierRule(ModifierRule rule) { m_rule = rule; }
    ModifierRule modifierRule() const { return m_rule; }

    // Runs a command as its button would: only when the button is enabled.
    bool trigger(Command command);

signals:
    void triggered(lorvan::ui::CommandBar::Command command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<Command> m_commands;
    QHash<Command, QPushButton *> m_buttons;
    QPointer<db::Dataset> m_dataset;
    QMetaObject::Connection m_stateConnection;
    ModifierRule m_rule = ModifierRule::IgnoreModified;
};

} // namespace lorvan::ui
