/*
 * A plain-text edit tied to a column through a FieldLink: refreshNeeded makes it show the row's
 * value, and each textChanged hands the whole text to the row, empty text as a null QVariant.
 * m_showing is set around the text set in showValue so that this change is not handed back as a
 * user edit.
 */
#include "ui/DataMemo.h"

#include "ui/EditMenu.h"
#include "ui/FieldLink.h"
#include "ui/Style.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace lorvan::ui {

DataMemo::DataMemo(QWidget *parent) : QPlainTextEdit(parent), m_link(new FieldLink(this))
{
    Style::markInput(this);
    // Tab is typed into the memo rather than moving the focus.
    setTabChangesFocus(false);
    connect(m_link, &FieldLink::refreshNeeded, this, &DataMemo::showValue);
    connect(this, &QPlainTextEdit::textChanged, this, &DataMemo::userEdited);
    // This is what handAll offers again after the row refused a text.
    m_link->setDisplayed([this]() -> QVariant {
        const QString t = toPlainText();
        return t.isEmpty() ? QVariant() : QVariant(t);
    });
}

void DataMemo::bind(db::Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

void DataMemo::showValue()
{
    const QString shown = m_link->value().toString();
    // An equal text is not set again, which would reset the cursor and raise textChanged.
    if (shown == toPlainText())
        return;
    m_showing = true;
    setPlainText(shown);
    m_showing = false;
}

void DataMemo::userEdited()
{
    if (m_showing)
        return;
    const QString t = toPlainText();
    // Without an open dataset there is no row to take the text: the box stays as it was.
    if (!m_link->hand(t.isEmpty() ? QVariant() : QVariant(t)) && !m_link->isRefused())
        showValue();
}

void DataMemo::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = EditMenu::create(this);
    // popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace lorvan::ui
