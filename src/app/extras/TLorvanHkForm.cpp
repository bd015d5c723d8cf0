/*
 * Shows the product picture as a frameless, modal window the picture's size, masked to its shape.
 * paintEvent draws the picture at the origin. A left press records the grab offset, moves with the
 * left button held follow it, and any release ends the drag. Esc rejects, "Tamam" accepts.
 */
#include "app/extras/TLorvanHkForm.h"

#include "app/extras/AboutPictures.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace lorvan::app {

TLorvanHkForm::TLorvanHkForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_picture(AboutPictures::product())
{
    setObjectName(QStringLiteral("LorvanHkForm"));
    setModal(true);
    setFixedSize(m_picture.size());
    setMask(m_picture.createMaskFromColor(Qt::black, Qt::MaskInColor));

    m_ok = new QPushButton(QStringLiteral("Tamam"), this);
    m_ok->setObjectName(QStringLiteral("TamamBtn"));
    // The mask hides child widgets too, so the button shows only if the picture is not pure black
    // over x 408 to 488, y 392 to 419.
    m_ok->setGeometry(408, 392, 80, 27);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TLorvanHkForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

void TLorvanHkForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Example: a press at global (500, 300) with the frame at (400, 200) stores (100, 100). A
        // move to (520, 310) then puts the window at (420, 210).
        m_grab = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void TLorvanHkForm::mouseMoveEvent(QMouseEvent *event)
{
    // The button must still be down, so a move after a missed release does not drag.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_grab);
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void TLorvanHkForm::mouseReleaseEvent(QMouseEvent *event)
{
    // Any button's release ends the drag.
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void TLorvanHkForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lorvan::app
