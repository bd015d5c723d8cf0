/*
 * Shows a frameless, painted splash while the startup sequence runs, then closes itself with the
 * outcome. showEvent centres the window and starts a 500 ms single-shot timer. The timer's handler
 * runs m_startup.run() once, and each advance call during that run moves the bar one step of ten.
 * done() then ends exec, with Accepted only when the outcome is Connected.
 */
#include "app/main/SplashForm.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>

namespace lorvan::app {

SplashForm::SplashForm(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("SplashForm"));
    // The translucent background keeps the corners outside the rounded shape see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(500, 452);
    setModal(true);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setGeometry(40, 400, 420, 19);
    m_progress->setRange(0, 10);
    m_progress->setFormat(QStringLiteral("%p%"));
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { background: white; border: 1px solid grey; }"));

    m_timer.setSingleShot(true);
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &SplashForm::Timer1Timer);

    // repaint draws at once, while run is still executing inside the timer handler.
    m_startup.advance = [this] {
        m_progress->setValue(m_progress->value() + 1);
        m_progress->repaint();
    };
}

void SplashForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres the window on the primary screen's available area. Without a primary screen, the
    // position stays as it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_progress->setMaximum(10);
    // Each showing restarts the bar at 1 of 10.
    m_progress->setValue(1);
    m_timer.start();
}

void SplashForm::Timer1Timer()
{
    m_timer.stop();
    m_outcome = m_startup.run();
    if (m_outcome == Startup::Outcome::Connected)
        m_progress->setValue(10);
    // A failed start ends here too; the program entry sees the outcome and ends.
    done(m_outcome == Startup::Outcome::Connected ? QDialog::Accepted : QDialog::Rejected);
}

void SplashForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The shape is inset by 2 pixels so that the 3-pixel outline is not clipped at the window
    // edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 36, 36);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0xe9, 0xfb, 0xff));
    sky.setColorAt(0.55, QColor(0x5c, 0xc8, 0xdf));
    sky.setColorAt(1, QColor(0x13, 0x7e, 0x98));
    p.fillPath(shape, sky);
    p.setPen(QPen(QColor(0x0b, 0x55, 0x66), 3));
    p.drawPath(shape);

    QFont title = font();
    title.setPixelSize(46);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x06, 0x32, 0x3c));
    p.drawText(QRect(0, 120, width(), 70), Qt::AlignCenter, QStringLiteral("Lorvan 2.0"));
    QFont sub = font();
    sub.setPixelSize(20);
    p.setFont(sub);
    p.drawText(QRect(0, 190, width(), 40), Qt::AlignCenter, QStringLiteral("Adres Defteri ve Etiket"));
    p.setPen(Qt::white);
    p.drawText(QRect(0, 350, width(), 36), Qt::AlignCenter, QStringLiteral("Yükleniyor..."));
}

} // namespace lorvan::app
