/*
 * Builds the edit popup for a line edit or a plain-text edit from one template: each create reads
 * the box's selection and read-only state and passes four lambdas that run the box's own cut,
 * copy, paste and delete. The menu has the box as its parent; showing and deleting it is left to
 * the caller.
 */
#include "ui/EditMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace lorvan::ui {

namespace {

struct Commands {
    bool selection;
    bool readOnly;
};

// The auto parameters make build a template, instantiated once by each create with its own
// lambdas.
QMenu *build(QWidget *box, Commands state, auto cut, auto copy, auto paste, auto remove)
{
    auto *menu = new QMenu(box);
    menu->setObjectName(QStringLiteral("DuzenMenu"));
    // Paste needs a writable box and some text in the clipboard at the moment the menu is built.
    const bool canPaste = !state.readOnly && !QApplication::clipboard()->text().isEmpty();
    auto add = [menu](const QString &text, const QString &name, bool enabled, auto run) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        action->setEnabled(enabled);
        // With the menu as context, the connections end when the menu is deleted.
        QObject::connect(action, &QAction::triggered, menu, run);
    };
    add(QStringLiteral("K&es"), QStringLiteral("KesItem"), state.selection && !state.readOnly, cut);
    add(QStringLiteral("&Kopyala"), QStringLiteral("KopyalaItem"), state.selection, copy);
    add(QStringLiteral("&Yapıştır"), QStringLiteral("YapistirItem"), canPaste, paste);
    add(QStringLiteral("&Sil"), QStringLiteral("SilItem"), state.selection && !state.readOnly, remove);
    return menu;
}

} // namespace

QMenu *EditMenu::create(QLineEdit *box)
{
    return build(
        box, {box->hasSelectedText(), box->isReadOnly()}, [box] { box->cut(); }, [box] { box->copy(); },
        [box] { box->paste(); }, [box] { box->del(); });
}

QMenu *EditMenu::create(QPlainTextEdit *box)
{
    return build(
        box, {box->textCursor().hasSelection(), box->isReadOnly()}, [box] { box->cut(); }, [box] { box->copy(); },
        [box] { box->paste(); }, [box] { box->textCursor().removeSelectedText(); });
}

} // namespace lorvan::ui
