/*
 * Paints a placeholder text centred near the top of the viewport, after the normal table paint,
 * whenever a text is set and there is no model or it has no rows; also re-emits each geometry
 * update as geometriesUpdated.
 */
#include "ui/GridTableView.h"

#include <QPainter>

namespace lorvan::ui {

GridTableView::GridTableView(QWidget *parent) : QTableView(parent) { }

void GridTableView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    // Repaints at once, so a changed text shows without waiting for a model change.
    viewport()->update();
}

bool GridTableView::showsEmptyText() const { return !m_emptyText.isEmpty() && (!model() || model()->rowCount() == 0); }

void GridTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (!showsEmptyText())
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_emptyText);
}

void GridTableView::updateGeometries()
{
    QTableView::updateGeometries();
    emit geometriesUpdated();
}

} // namespace lorvan::ui
