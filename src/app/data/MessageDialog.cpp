/*
 * Shows a stored box through ui::MessageBox::show, built from the fixed title, icon and buttons
 * plus the current text; confirmed only compares that answer with Yes.
 */
#include "app/data/MessageDialog.h"

namespace lorvan::app {

MessageDialog::MessageDialog(QString title, ui::MessageBox::Icon icon, ui::MessageBox::Buttons buttons, QString text)
    : m_title(std::move(title)), m_icon(icon), m_buttons(buttons), m_text(std::move(text))
{ }

ui::MessageBox::Answer MessageDialog::execute(QWidget *parent) const
{
    return ui::MessageBox::show({m_title, m_text, m_icon, m_buttons}, parent);
}

bool MessageDialog::confirmed(QWidget *parent) const { return execute(parent) == ui::MessageBox::Answer::Yes; }

} // namespace lorvan::app
