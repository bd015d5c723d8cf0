/*
 * Builds the shared mail window: a fixed-size dialog split into a field area on top and a status
 * panel below. Subclasses place their own captions, inputs and buttons in the field area through
 * addCaption, addLineEdit and placeButtons. A press on send runs the name check, the subclass's
 * checkFields and the internet test, then fills the subclass's message with the sender, reply-to
 * and recipient from the internet settings and starts the MailSendTask. The task's finished signal
 * comes back to sendFinished, which puts the subclass's sent or failed text in the status panel or
 * shows the error.
 */
#include "app/extras/MailFormBase.h"

#include "core/Clock.h"
#include "core/Result.h"
#include "core/mail/MailSendTask.h"
#include "core/settings/InternetSettings.h"
#include "core/settings/ProgramFolder.h"
#include "platform/InternetCheck.h"
#include "ui/MessageBox.h"
#include "ui/Style.h"
#include "ui/WindowPlacement.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace lorvan::app {

namespace {
constexpr int kWidth = 443;
constexpr int kHeight = 425;
// Height of the status panel at the bottom, so the field area gets the remaining 425 − 71 = 354
// pixels.
constexpr int kStatusHeight = 71;
} // namespace

MailFormBase::MailFormBase(const QString &title, const QString &placementSection, QWidget *parent)
    : QDialog(parent), m_task(new mail::MailSendTask(this))
{
    setWindowTitle(title);
    setModal(true);
    setFixedSize(kWidth, kHeight);

    m_fieldArea = new QWidget(this);
    m_fieldArea->setObjectName(QStringLiteral("AlanPaneli"));
    // The field area covers y 0 to 354 and the status panel y 354 to 425; the two never overlap.
    m_fieldArea->setGeometry(0, 0, kWidth, kHeight - kStatusHeight);

    auto *statusPanel = new QGroupBox(QStringLiteral("Durum Çubuğu"), this);
    statusPanel->setObjectName(QStringLiteral("DurumCubugu"));
    statusPanel->setGeometry(0, kHeight - kStatusHeight, kWidth, kStatusHeight);
    // The status opens with the waiting text and keeps it until a send changes it.
    m_status = new QLabel(waitingText(), statusPanel);
    m_status->setObjectName(QStringLiteral("DurumText"));
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *statusLayout = new QVBoxLayout(statusPanel);
    statusLayout->setContentsMargins(8, 4, 8, 4);
    statusLayout->addWidget(m_status, 1);

    // Every send's outcome arrives here, on the window's side, and goes to sendFinished.
    connect(m_task, &mail::MailSendTask::finished, this, &MailFormBase::sendFinished);

    // The window keeps no pointer to the placement object. placementSection picks this window's
    // section in Formlar.ini. It is not sizeable because the size is fixed above.
    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")), placementSection,
                            /*sizeable*/ false);
}

MailFormBase::~MailFormBase() = default;

QLabel *MailFormBase::addCaption(const QString &text, int top)
{
    auto *label = new QLabel(text, m_fieldArea);
    ui::Style::markCaption(label);
    // The longest caption, "Adınız Soyadınız", fits the 86 pixels between caption and input.
    QFont f = label->font();
    f.setPixelSize(10);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("padding: 1px 2px;"));
    label->setGeometry(48, top, 86, 21);
    return label;
}

QLineEdit *MailFormBase::addLineEdit(const QString &objectName, int top, int width)
{
    auto *edit = new QLineEdit(m_fieldArea);
    edit->setObjectName(objectName);
    ui::Style::markInput(edit);
    // Inputs start at x 135, one pixel after the 86-wide captions at x 48. With the default width
    // of 249 they end at 384, the right edge of the send button.
    edit->setGeometry(135, top, width, 21);
    return edit;
}

void MailFormBase::placeButtons(const QString &sendCaption, int top)
{
    // "İptal" covers x 216 to 296 and the send button x 304 to 384, leaving 8 pixels between them.
    // m_sendButton exists only after this call, so every subclass must call it before a send can
    // run.
    m_cancelButton = new QPushButton(QStringLiteral("İptal"), m_fieldArea);
    m_cancelButton->setObjectName(QStringLiteral("suiButton2"));
    m_cancelButton->setGeometry(216, top, 80, 27);
    // Without autodefault, Enter in a field presses neither button. The send only starts from a
    // click.
    m_cancelButton->setAutoDefault(false);
    m_sendButton = new QPushButton(sendCaption, m_fieldArea);
    m_sendButton->setObjectName(QStringLiteral("suiButton1"));
    m_sendButton->setGeometry(304, top, 80, 27);
    m_sendButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &MailFormBase::suiButton2Click);
    connect(m_sendButton, &QPushButton::clicked, this, &MailFormBase::suiButton1Click);
}

QString MailFormBase::statusText() const { return m_status->text(); }

bool MailFormBase::isSending() const { return m_task->isRunning(); }

void MailFormBase::setStatus(const QString &text)
{
    m_status->setText(text);
    // repaint draws at once rather than waiting for the event loop, so the sending text is visible
    // before the settings are read and the task starts.
    m_status->repaint();
}

void MailFormBase::suiButton1Click()
{
    if (m_task->isRunning())
        return; // the mail of this press is on its way already
    // Only the empty text counts as missing: a name of blanks is sent as it is.
    if (nameEdit()->text().isEmpty()) {
        ui::MessageBox::show({QStringLiteral(".:: :) ::."),
                              QStringLiteral("Lütfen ad soyadınızı yazıp sonra gönderiniz.."),
                              ui::MessageBox::Icon::Warning, ui::MessageBox::Buttons::Ok},
                             this);
        return;
    }
    // The subclass check runs only after the name passed. On false it has shown its own message,
    // and the status still holds the waiting text.
    if (!checkFields())
        return;
    // A failed connection test stops the send before the status or the button changes.
    if (!platform::InternetCheck::current().connected()) {
        ui::MessageBox::show({QStringLiteral(".:: ! ::."),
                              QStringLiteral("Lütfen internet bağlantınızı kontrol ediniz."),
                              ui::MessageBox::Icon::Warning, ui::MessageBox::Buttons::Ok},
                             this);
        return;
    }
    setStatus(sendingText());

    // The settings are read again on each press, so a change made between two sends is used by the
    // next one.
    const auto settings = settings::InternetSettings::read(settings::InternetSettings::defaultPath());
    mail::MailMessage message = buildMessage(Clock::now());
    // The addresses always come from the settings and overwrite anything buildMessage set.
    // Subclasses supply only the subject, date and body.
    message.from = settings.sender;
    message.replyTo = settings.replyTo;
    message.to = settings.recipient;
    mail::SmtpSender::Server server;
    server.host = settings.smtpServer;
    server.port = settings.smtpPort;
    // A fresh identifier per send, rendered into the message text without braces.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Disabled until sendFinished turns it back on, whatever the outcome.
    m_sendButton->setEnabled(false);
    m_task->start(server, settings.sender, settings.recipient, message.render(id));
}

void MailFormBase::sendFinished(const mail::SmtpSender::Outcome &outcome)
{
    m_sendButton->setEnabled(true);
    if (outcome.sent) {
        setStatus(sentText());
    } else if (outcome.failedAt == mail::SmtpSender::Stage::Connect) {
        setStatus(failedText() + QStringLiteral("\n") + timeoutLine());
    } else {
        // The message was under way: the status keeps the sending text and the error is shown.
        ui::MessageBox::showError(Error{outcome.error, {}}, this);
    }
}

void MailFormBase::suiButton2Click() { close(); }

void MailFormBase::keyPressEvent(QKeyEvent *event)
{
    // Esc is taken here and closes the window the same way "İptal" does. Every other key gets the
    // dialog's usual handling.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lorvan::app
