#pragma once

#include "ui/MessageBox.h"

#include <QString>

class QWidget;

namespace lorvan::app {

// One of the data module's reusable boxes: a fixed title, icon and buttons, and a text that
// either never changes or stays as the last caller set it.
class MessageDialog {
public:
    MessageDialog(QString title, ui::MessageBox::Icon icon, ui::MessageBox::Buttons buttons, QString text);

    void setText(const QString &text) { m_text = text; }
    QString text() const { return m_text; }
    QString title() const { return m_title; }

    ui::MessageBox::Answer execute(QWidget *parent = nullptr) const;
    // For the question boxes: true only on "Evet"; closing the box counts as no.
    bool confirmed(QWidget *parent = nullptr) const;

private:
    QString m_title;
    ui::MessageBox::Icon m_icon;
    ui::MessageBox::Buttons m_buttons;
    QString m_text;
};

} // namespace lorvan::app
