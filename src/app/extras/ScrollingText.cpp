#include "app/extras/ScrollingText.h"

#include <QPainter>

namespace lorvan::app {

ScrollingText::ScrollingText(const QStringList &lines, QWidget *parent) : QWidget(parent), m_lines(lines)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_timer.setInterval(40);
    connect(&m_timer, &QTimer::timeout, this, &ScrollingText::step);
    m_timer.start();
}

int ScrollingText::contentHeight() const { return int(m_lines.size()) * fontMetrics().lineSpacing(); }

void ScrollingText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The box opens with its first lines at the top rather than empty.
    if (!m_started) {
        m_started = true;
        m_offset = height();
    }
}

void ScrollingText::step()
{
    // The text starts below the box and runs until it has left it at the top.
    m_offset = (m_offset + 1) % (contentHeight() + height());
    update();
}

void ScrollingText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QColor(0x12, 0x2a, 0x40));
    const int spacing = fontMetrics().lineSpacing();
    int y = height() - m_offset;
    for (const QString &line : m_lines) {
        if (y + spacing > 0 && y < height())
            p.drawText(QRect(0, y, width(), spacing), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += spacing;
    }
}

} // namespace lorvan::app
