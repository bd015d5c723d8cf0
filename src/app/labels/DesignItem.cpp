#include "app/labels/DesignItem.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>

namespace lorvan::app {

namespace {

constexpr int kBorder = 1;

} // namespace

DesignItem::DesignItem(Kind kind, const QString &text, int identity, QWidget *surface)
    : QLabel(text, surface), m_kind(kind), m_identity(identity)
{
    setObjectName(QStringLiteral("Alan_%1").arg(identity));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setCursor(Qt::SizeAllCursor);
    applyFont();
    applyLook();
}

void DesignItem::setFontSize(int points)
{
    if (points <= 0 || points == m_fontSize)
        return;
    m_fontSize = points;
    applyFont();
}

void DesignItem::setBold(bool bold)
{
    m_bold = bold;
    applyFont();
}

void DesignItem::setItalic(bool italic)
{
    m_italic = italic;
    applyFont();
}

void DesignItem::setBackground(const QColor &colour)
{
    if (colour == m_background)
        return;
    m_background = colour;
    applyLook();
}

int DesignItem::oneLineHeight() const { return QFontMetrics(font()).height() + 2 * kBorder; }

void DesignItem::fitToText()
{
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    resize(textWidth + 2 * kBorder + 2, oneLineHeight());
}

labels::TemplateItem DesignItem::toTemplateItem() const
{
    labels::TemplateItem item;
    item.kind = m_kind;
    item.text = text();
    item.left = x();
    item.top = y();
    item.width = width();
    item.height = height();
    item.fontSize = m_fontSize;
    item.bold = m_bold;
    item.italic = m_italic;
    return item;
}

void DesignItem::mousePressEvent(QMouseEvent *event)
{
    emit pressed(this, event->position().toPoint());
    event->accept();
}

void DesignItem::mouseMoveEvent(QMouseEvent *event)
{
    emit moved(this, event->position().toPoint());
    event->accept();
}

void DesignItem::mouseReleaseEvent(QMouseEvent *event)
{
    emit released(this);
    event->accept();
}

void DesignItem::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_menu)
        m_menu->popup(event->globalPos());
    event->accept();
}

void DesignItem::applyFont()
{
    QFont f = font();
    f.setPointSize(m_fontSize);
    f.setBold(m_bold);
    f.setItalic(m_italic);
    setFont(f);
}

void DesignItem::applyLook()
{
    // A style sheet of its own, so that the program's skin cannot repaint the item's background.
    setStyleSheet(
        QStringLiteral("QLabel { background-color: rgb(%1, %2, %3); border: %4px solid black; color: black; }")
            .arg(m_background.red())
            .arg(m_background.green())
            .arg(m_background.blue())
            .arg(kBorder));
}

} // namespace lorvan::app
