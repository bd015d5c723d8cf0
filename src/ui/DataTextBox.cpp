#include "ui/DataTextBox.h"

#include "ui/EditMenu.h"
#include "ui/FieldLink.h"
#include "ui/Style.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace lorvan::ui {

DataTextBox::DataTextBox(QWidget *parent) : QLineEdit(parent), m_link(new FieldLink(this))
{
    Style::markInput(this);
    connect(m_link, &FieldLink::refreshNeeded, this, &DataTextBox::showValue);
    connect(this, &QLineEdit::textEdited, this, &DataTextBox::userEdited);
    m_link->setDisplayed([this]() -> QVariant { return text().isEmpty() ? QVariant() : QVariant(text()); });
}

void DataTextBox::bind(db::Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

void DataTextBox::showValue()
{
    const QString shown = m_link->value().toString();
    if (shown != text())
        setText(shown); // setText does not count as the user's edit
}

void DataTextBox::userEdited(const QString &typed)
{
    // Without an open dataset there is no row to take the text: the box stays as it was.
    if (!m_link->hand(typed.isEmpty() ? QVariant() : QVariant(typed)) && !m_link->isRefused())
        showValue();
}

void DataTextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = EditMenu::create(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace lorvan::ui
