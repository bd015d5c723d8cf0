/*
 * Builds the maker's about window as a borderless, modal, fixed 550 × 400 dialog. A full-size
 * picture lies under a raised frame. Two link labels take their addresses from the internet
 * settings, a ScrollingText runs scrollLines, and a close button accepts. Everything is placed by
 * coordinates, and the window is centred on the primary screen once it is built.
 */
#include "app/extras/THkForm.h"

#include "app/extras/AboutPictures.h"
#include "app/extras/LinkLabel.h"
#include "app/extras/ScrollingText.h"
#include "core/settings/InternetSettings.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace lorvan::app {

QStringList THkForm::scrollLines()
{
    // Each entry takes one line spacing in ScrollingText; the empty QString() entries make the
    // blank lines between groups.
    return {QStringLiteral("Velmor Yazılım"),
            QStringLiteral("İşinizi kolaylaştıran yazılımlar"),
            QString(),
            QStringLiteral("Ürünlerimiz"),
            QStringLiteral("Lorvan 2.0 Rehber ve Etiket"),
            QStringLiteral("Lorvan Tray Hatırlatıcı"),
            QStringLiteral("Ön muhasebe ve stok takibi"),
            QStringLiteral("Randevu ve ajanda"),
            QString(),
            QStringLiteral("Programcılar"),
            QStringLiteral("Velmor yazılım ekibi"),
            QString(),
            QStringLiteral("Grafik Tasarım"),
            QStringLiteral("Velmor tasarım ekibi"),
            QString(),
            QStringLiteral("Donanım"),
            QStringLiteral("Velmor teknik servis"),
            QString(),
            QStringLiteral("Araştırma ve Geliştirme"),
            QStringLiteral("Velmor Ar-Ge ekibi"),
            QString(),
            QStringLiteral("Mali Müşavirler"),
            QStringLiteral("Velmor mali işler"),
            QString(),
            QStringLiteral("Bizi tercih ettiğiniz için"),
            QStringLiteral("teşekkür ederiz.")};
}

THkForm::THkForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("HkForm"));
    setModal(true);
    setFixedSize(550, 400);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // The style sheet and the palette both set white, so the area outside the picture is white
    // either way.
    setStyleSheet(QStringLiteral("QDialog#HkForm { background: white; }"));

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(AboutPictures::maker());
    picture->setGeometry(0, 0, 550, 400);
    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Cerceve"));
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(2);
    bevel->setGeometry(0, 0, 550, 400);
    // The bevel lies over the whole window but passes mouse events to what is beneath it.
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);

    const auto settings = settings::InternetSettings::read(settings::InternetSettings::defaultPath());
    // An address with a scheme shows only its host. One without a scheme parses as a path with no
    // host, so the full setting is shown instead.
    const QString host = QUrl(settings.webSite).host();
    m_web = new LinkLabel(host.isEmpty() ? settings.webSite : host, settings.webSite, this);
    m_web->setObjectName(QStringLiteral("WebLink"));
    m_web->move(20, 160);
    // adjustSize sizes the label to its text; move sets only its position.
    m_web->adjustSize();
    // The mailto: prefix makes the opener treat the information address as a mail address rather
    // than a web page.
    m_mail = new LinkLabel(settings.infoMail, QStringLiteral("mailto:") + settings.infoMail, this);
    m_mail->setObjectName(QStringLiteral("MailLink"));
    m_mail->move(17, 192);
    m_mail->adjustSize();

    m_text = new ScrollingText(scrollLines(), this);
    m_text->setObjectName(QStringLiteral("KayanYazi"));
    m_text->setGeometry(280, 144, 232, 201);

    m_close = new QPushButton(QStringLiteral("&Kapat"), this);
    m_close->setObjectName(QStringLiteral("KapatBtn"));
    m_close->setGeometry(456, 360, 75, 25);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    // rect() is already 550 × 400 here, so the centre is exact. With no primary screen, the window
    // keeps the position the system gives it.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace lorvan::app
