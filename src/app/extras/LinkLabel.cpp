/*
 * A plain-text label that acts as a link: hovering underlines it and turns it blue, and a
 * left-button release inside its rectangle opens the stored address through the platform URL
 * opener.
 */
#include "app/extras/LinkLabel.h"

#include "platform/UrlOpener.h"

#include <QMouseEvent>

namespace lorvan::app {

LinkLabel::LinkLabel(const QString &text, const QString &address, QWidget *parent)
    : QLabel(text, parent), m_address(address)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(19);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    // Sets the initial black, non-underlined look.
    setHovered(false);
}

void LinkLabel::setHovered(bool hovered)
{
    m_hovered = hovered;
    QFont f = font();
    f.setUnderline(hovered);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, hovered ? QColor(Qt::blue) : QColor(Qt::black));
    setPalette(pal);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    setHovered(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is released outside the label opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        platform::UrlOpener::current().open(m_address);
    QLabel::mouseReleaseEvent(event);
}

} // namespace lorvan::app
