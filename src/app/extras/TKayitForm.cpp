/*
 * Fills the shared mail window with the sign-up fields and turns them into a sign-up mail. The
 * constructor places a notice, then captions and inputs in rows about 23 pixels apart from top 39
 * down to the address memo at 226. A privacy note and the "Kaydol" buttons at 297 come last, and
 * the name gets the focus. buildMessage copies each field's current text, with the date and time
 * text of now, into a SignupMail, and takes the body lines from it. MailFormBase adds the
 * addresses and sends it.
 */
#include "app/extras/TKayitForm.h"

#include "core/mail/MailLines.h"
#include "core/mail/SignupMail.h"
#include "ui/DataDateBox.h"
#include "ui/Style.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeZone>

namespace lorvan::app {

TKayitForm::TKayitForm(QWidget *parent)
    : MailFormBase(QStringLiteral("Ücretsiz Kayıt olun.."), QStringLiteral("Ücretsiz Kayıt"), parent)
{
    setObjectName(QStringLiteral("KayitForm"));

    auto *notice = new QLabel(QStringLiteral("Ücretsiz kayıt olarak programımız ve firmamızın düzenlemiş olduğu "
                                             "kampanyalardan\nhaberdar olabilir, Üyelerimize özel fırsatlardan "
                                             "yararlanabilirsiniz.."),
                              fieldArea());
    notice->setObjectName(QStringLiteral("BilgiLabel"));
    // The 30-pixel height holds the notice's two lines, broken at the \n.
    notice->setGeometry(24, 8, 415, 30);
    QFont small = notice->font();
    // This 10-pixel font is used again for the privacy note below.
    small.setPixelSize(10);
    notice->setFont(small);

    addCaption(QStringLiteral("Adınız Soyadınız"), 39);
    m_adSoyad = addLineEdit(QStringLiteral("cxTextEdit1"), 39);
    addCaption(QStringLiteral("Firma"), 62);
    m_firma = addLineEdit(QStringLiteral("cxTextEdit2"), 62);
    addCaption(QStringLiteral("E-Mail"), 84);
    m_mail = addLineEdit(QStringLiteral("cxTextEdit3"), 84);
    addCaption(QStringLiteral("Telefon No"), 107);
    m_telefon = addLineEdit(QStringLiteral("cxTextEdit4"), 107);
    addCaption(QStringLiteral("Cep Telefon"), 130);
    m_cep = addLineEdit(QStringLiteral("cxTextEdit5"), 130);

    addCaption(QStringLiteral("Doğum Tarihi"), 154);
    m_dogumTarihi = new ui::DataDateBox(fieldArea());
    m_dogumTarihi->setObjectName(QStringLiteral("cxDateEdit1"));
    // The date box's text part gets the same input style as the line edits.
    ui::Style::markInput(m_dogumTarihi->lineEdit());
    // The date box and the gender box are 121 wide, about half the default input width.
    m_dogumTarihi->setGeometry(135, 154, 121, 21);

    addCaption(QStringLiteral("Cinsiyet"), 178);
    m_cinsiyet = new QComboBox(fieldArea());
    m_cinsiyet->setObjectName(QStringLiteral("cxComboBox1"));
    m_cinsiyet->setEditable(true); // free text allowed
    // Typed text is never added to the list. Index -1 with an empty edit text makes the box start
    // blank rather than on "BAY".
    m_cinsiyet->setInsertPolicy(QComboBox::NoInsert);
    m_cinsiyet->addItems({QStringLiteral("BAY"), QStringLiteral("BAYAN")});
    m_cinsiyet->setCurrentIndex(-1);
    m_cinsiyet->setEditText(QString());
    ui::Style::markInput(m_cinsiyet);
    m_cinsiyet->setGeometry(135, 178, 121, 21);

    addCaption(QStringLiteral("İlçe / İl"), 202);
    m_ilceIl = addLineEdit(QStringLiteral("cxTextEdit6"), 202);
    addCaption(QStringLiteral("Adres"), 226);
    m_adres = new QPlainTextEdit(fieldArea());
    m_adres->setObjectName(QStringLiteral("cxMemo1"));
    // Tab moves the focus on instead of typing a tab into the address.
    m_adres->setTabChangesFocus(true);
    ui::Style::markInput(m_adres);
    // The memo ends at 280, just above the privacy note at 281; the buttons start at 297.
    m_adres->setGeometry(135, 226, 250, 54);

    auto *privacy = new QLabel(
        QStringLiteral("Buradaki bilgiler Velmor Yazılım tarafından 3. kişi/kurumlara ulaşmamaktadır."), fieldArea());
    privacy->setObjectName(QStringLiteral("GizlilikLabel"));
    privacy->setGeometry(48, 281, 390, 16);
    privacy->setFont(small);

    placeButtons(QStringLiteral("Kaydol"), 297);
    m_adSoyad->setFocus();
}

mail::MailMessage TKayitForm::buildMessage(const QDateTime &now) const
{
    mail::SignupMail fields;
    fields.adSoyad = m_adSoyad->text();
    fields.firma = m_firma->text();
    fields.mail = m_mail->text();
    fields.telefon = m_telefon->text();
    fields.cep = m_cep->text();
    // The birth date is sent as the text shown in the box, not as a parsed date.
    fields.dogumTarihi = m_dogumTarihi->lineEdit()->text();
    fields.ilceIl = m_ilceIl->text();
    // For this editable box, this is whatever is shown: a picked item, typed text, or empty.
    fields.cinsiyet = m_cinsiyet->currentText();
    fields.adres = m_adres->toPlainText();
    fields.dateText = mail::MailLines::dateText(now);
    fields.timeText = mail::MailLines::timeText(now);

    mail::MailMessage message;
    message.subject = mail::SignupMail::subject();
    // A mail built at 14:35 gets that day at 00:00, in now's time zone.
    message.date = QDateTime(now.date(), QTime(0, 0), now.timeZone()); // the day, at 00:00
    message.bodyLines = fields.bodyLines();
    return message;
}

} // namespace lorvan::app
