/*
 * Fills the shared mail window with the comment fields and turns them into a comment mail. The
 * window has a subject box, four line edits and a comment memo, with "Gönder" at 280. checkFields
 * refuses an empty comment with its own message. buildMessage copies each field, with the date and
 * time text of now, into a FeedbackMail, and takes the subject and body lines from it.
 */
#include "app/extras/TYorumForm.h"

#include "core/mail/FeedbackMail.h"
#include "core/mail/MailLines.h"
#include "ui/MessageBox.h"
#include "ui/Style.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace lorvan::app {

QStringList TYorumForm::konuItems()
{
    // "İstek " and "Şikayet " end with a blank, and so does the subject made of them.
    return {QStringLiteral("Diğer"),    QStringLiteral("Bilgi İsteği"), QStringLiteral("İstek "),
            QStringLiteral("Şikayet "), QStringLiteral("Teşekkür"),     QStringLiteral("Öneri")};
}

TYorumForm::TYorumForm(QWidget *parent)
    : MailFormBase(QStringLiteral("Yorumlarınızı Bize İletin.."), QStringLiteral("Yorumlar"), parent)
{
    setObjectName(QStringLiteral("YorumForm"));

    addCaption(QStringLiteral("Konu"), 21);
    m_konu = new QComboBox(fieldArea());
    m_konu->setObjectName(QStringLiteral("cxComboBox1"));
    m_konu->addItems(konuItems());
    m_konu->setEditable(false); // typing picks among the items only
    ui::Style::markInput(m_konu);
    m_konu->setGeometry(135, 21, 249, 21);

    addCaption(QStringLiteral("Adınız Soyadınız"), 44);
    m_adSoyad = addLineEdit(QStringLiteral("cxTextEdit1"), 44);
    addCaption(QStringLiteral("Firma"), 67);
    m_firma = addLineEdit(QStringLiteral("cxTextEdit2"), 67);
    addCaption(QStringLiteral("E-Mail"), 89);
    m_mail = addLineEdit(QStringLiteral("cxTextEdit3"), 89);
    addCaption(QStringLiteral("İletişim No"), 112);
    m_telefon = addLineEdit(QStringLiteral("cxTextEdit4"), 112);
    addCaption(QStringLiteral("Yorumunuz"), 135);
    m_yorum = new QPlainTextEdit(fieldArea());
    m_yorum->setObjectName(QStringLiteral("cxMemo1"));
    // The scroll bar is always shown, even when the comment fits.
    m_yorum->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_yorum->setTabChangesFocus(true);
    ui::Style::markInput(m_yorum);
    // The memo ends at 273, above the buttons at 280.
    m_yorum->setGeometry(135, 135, 250, 138);

    placeButtons(QStringLiteral("Gönder"), 280);
    m_adSoyad->setFocus();
}

bool TYorumForm::checkFields()
{
    // Only the empty text fails; a comment of blanks or newlines passes, as the name does.
    if (!m_yorum->toPlainText().isEmpty())
        return true;
    ui::MessageBox::show({QStringLiteral(".:: :) ::."), QStringLiteral("Lütfen mesajınızı yazıp sonra gönderiniz.."),
                          ui::MessageBox::Icon::Warning, ui::MessageBox::Buttons::Ok},
                         this);
    // False stops the send before the internet test, and the status keeps the waiting text.
    return false;
}

mail::MailMessage TYorumForm::buildMessage(const QDateTime &now) const
{
    mail::FeedbackMail fields;
    fields.konu = m_konu->currentText();
    fields.adSoyad = m_adSoyad->text();
    fields.firma = m_firma->text();
    fields.mail = m_mail->text();
    fields.telefon = m_telefon->text();
    fields.yorum = m_yorum->toPlainText();
    fields.dateText = mail::MailLines::dateText(now);
    fields.timeText = mail::MailLines::timeText(now);

    mail::MailMessage message;
    // The subject depends on the filled fields, whereas the sign-up form uses the static
    // SignupMail::subject().
    message.subject = fields.subject();
    message.date = now; // the time of sending
    message.bodyLines = fields.bodyLines();
    return message;
}

} // namespace lorvan::app
