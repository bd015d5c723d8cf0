/*
 * Builds one button per requested command, in the given order with Close pushed to the far end,
 * and reports each button press or function key as triggered(). An application-wide event filter
 * maps F1 to F6 to the bar's commands for any widget in the bar's window. attach() ties the
 * buttons' enabled state to a dataset's state through applyState(). trigger() is the shared gate:
 * a command runs only while its button is enabled.
 */
#include "ui/CommandBar.h"

#include "db/Dataset.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace lorvan::ui {

using db::Dataset;

CommandBar::CommandBar(const QList<Command> &commands, QWidget *parent) : QWidget(parent), m_commands(commands)
{
    setObjectName(QStringLiteral("commandBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Object names by command, built once and shared by every bar.
    static const QHash<Command, QString> names{
        {Command::New, QStringLiteral("cmdYeni")},       {Command::Save, QStringLiteral("cmdKaydet")},
        {Command::Delete, QStringLiteral("cmdSil")},     {Command::Edit, QStringLiteral("cmdDuzelt")},
        {Command::Refresh, QStringLiteral("cmdYenile")}, {Command::Cancel, QStringLiteral("cmdVazgec")},
        {Command::Close, QStringLiteral("cmdKapat")}};
    for (Command c : commands) {
        auto *b = new QPushButton(caption(c), this);
        b->setObjectName(names.value(c));
        b->setFocusPolicy(Qt::NoFocus); // not a tab stop: the keys reach them instead
        b->setAutoDefault(false);
        // The stretch goes before Close, so Close sits at the right edge and the other buttons
        // stay on the left.
        if (c == Command::Close)
            layout->addStretch();
        layout->addWidget(b);
        m_buttons.insert(c, b);
        connect(b, &QPushButton::clicked, this, [this, c] { emit triggered(c); });
    }
    // The application sees every key before the focused control does, wherever the focus is.
    qApp->installEventFilter(this);
}

CommandBar::~CommandBar()
{
    // The application object may already be gone when the bar is destroyed after it.
    if (qApp)
        qApp->removeEventFilter(this);
}

QString CommandBar::caption(Command command)
{
    switch (command) {
    case Command::New:
        return QStringLiteral("F1-Yeni");
    case Command::Save:
        return QStringLiteral("F2-Kaydet");
    case Command::Delete:
        return QStringLiteral("F3-Sil");
    case Command::Edit:
        return QStringLiteral("F4-Düzelt");
    case Command::Refresh:
        return QStringLiteral("F5-Yenile");
    case Command::Cancel:
        return QStringLiteral("F6-Vazgeç");
    case Command::Close:
        return QStringLiteral("Kapat");
    }
    return {};
}

int CommandBar::key(Command command)
{
    switch (command) {
    case Command::New:
        return Qt::Key_F1;
    case Command::Save:
        return Qt::Key_F2;
    case Command::Delete:
        return Qt::Key_F3;
    case Command::Edit:
        return Qt::Key_F4;
    case Command::Refresh:
        return Qt::Key_F5;
    case Command::Cancel:
        return Qt::Key_F6;
    case Command::Close:
        return 0;
    }
    return 0;
}

void CommandBar::attach(Dataset *dataset, bool applyNow)
{
    // Only the latest dataset is followed: detach() drops the previous connection first.
    detach();
    m_dataset = dataset;
    if (dataset)
        m_stateConnection = connect(dataset, &Dataset::stateChanged, this, &CommandBar::applyState);
    if (applyNow)
        applyState();
}

void CommandBar::detach()
{
    disconnect(m_stateConnection);
    m_dataset = nullptr;
}

void CommandBar::applyState()
{
    // No dataset, or one already destroyed (the QPointer then reads null), counts as Inactive,
    // which is not editing, so New, Delete, Edit and Refresh are enabled.
    const Dataset::State s = m_dataset ? m_dataset->state() : Dataset::State::Inactive;
    const bool editing = s == Dataset::State::Edit || s == Dataset::State::Insert;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        switch (it.key()) {
        case Command::Save:
        case Command::Cancel:
            it.value()->setEnabled(editing);
            break;
        case Command::Close:
            it.value()->setEnabled(true);
            break;
        default:
            it.value()->setEnabled(!editing);
            break;
        }
    }
}

bool CommandBar::trigger(Command command)
{
    QPushButton *b = button(command);
    // A command the bar was not built with has no button and is refused like a disabled one.
    if (!b || !b->isEnabled())
        return false;
    emit triggered(command);
    return true;
}

bool CommandBar::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    // Only F1 to F6 go further; Close has key 0 and is never reached by a key.
    if (ke->key() < Qt::Key_F1 || ke->key() > Qt::Key_F6)
        return false;
    auto *target = static_cast<QWidget *>(watched);
    // The key must come from a widget in the bar's own window, and the bar must be visible, so
    // keys for other windows or for a hidden bar pass through untouched.
    if (!window() || target->window() != window() || !isVisible())
        return false;
    Command found{};
    bool has = false;
    for (Command c : std::as_const(m_commands))
        if (key(c) == ke->key()) {
            found = c;
            has = true;
        }
    if (!has)
        return false;
    // The press is swallowed too: a control must not act on a key that belongs to the bar.
    if (type == QEvent::KeyPress || ke->isAutoRepeat())
        return true;
    // Only Shift, Ctrl and Alt count here; for example, Shift+F2 released is swallowed without
    // saving under IgnoreModified, and saves under AnyModifiers.
    const Qt::KeyboardModifiers held = ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (m_rule == ModifierRule::IgnoreModified && held != Qt::NoModifier)
        return true;
    // trigger() checks the button again, so the key of a disabled command is swallowed and does
    // nothing.
    trigger(found);
    return true;
}

} // namespace lorvan::ui
