/*
 * Horizontal header that draws a filter arrow at the right edge of each section wide enough for
 * one. A left press on that arrow becomes filterButtonClicked instead of a sort or drag. The set
 * of filtered sections only changes the arrow's colour, and both setters repaint the viewport. A
 * press on the arrow raises m_swallowRelease, so the moves and the release that follow skip the
 * base class until the release clears the flag.
 */
#include "ui/GridHeaderView.h"

#include <QMouseEvent>
#include <QPainter>

namespace lorvan::ui {

GridHeaderView::GridHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("GridHeader"));
}

void GridHeaderView::setFilterButtonsShown(bool shown)
{
    m_buttonsShown = shown;
    viewport()->update();
}

void GridHeaderView::setFilteredSections(const QSet<int> &logical)
{
    m_filtered = logical;
    viewport()->update();
}

// The button width equals the font's line height, so it scales with the header font.
int GridHeaderView::buttonWidth() const { return fontMetrics().height(); }

QRect GridHeaderView::filterButtonRect(int logical) const
{
    if (!m_buttonsShown || logical < 0 || isSectionHidden(logical))
        return {};
    const int size = sectionSize(logical);
    const int w = buttonWidth();
    // A section too narrow for its caption and the button keeps its caption.
    if (size < 2 * w)
        return {};
    // The button sits one pixel in from the section's right edge and spans the header height less
    // one pixel top and bottom; width 16 and size 100 at position 0 give x = 83.
    const int x = sectionViewportPosition(logical) + size - w - 1;
    return QRect(x, 1, w, height() - 2);
}

int GridHeaderView::buttonAt(const QPoint &pos) const
{
    const int logical = logicalIndexAt(pos);
    return filterButtonRect(logical).contains(pos) ? logical : -1;
}

void GridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    QHeaderView::paintSection(painter, rect, logical);
    const QRect local = filterButtonRect(logical);
    if (local.isEmpty())
        return;
    // The button is rebuilt from the painting rect, whose coordinates may differ from the
    // viewport's; the header-side rect only supplies the width and whether a button exists.
    const QRect button(rect.right() - local.width(), rect.top() + 1, local.width(), rect.height() - 2);
    painter->save();
    painter->setPen(m_filtered.contains(logical) ? QColor(Qt::blue) : palette().color(QPalette::ButtonText));
    painter->drawText(button, Qt::AlignCenter, QStringLiteral("▾"));
    painter->restore();
}

QSize GridHeaderView::sectionSizeFromContents(int logical) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logical);
    // Room for the button plus two pixels, so auto-sized sections keep their caption clear of it.
    if (m_buttonsShown)
        size.rwidth() += buttonWidth() + 2;
    return size;
}

void GridHeaderView::mousePressEvent(QMouseEvent *event)
{
    const int logical = event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : -1;
    if (logical >= 0) {
        m_swallowRelease = true;
        event->accept();
        emit filterButtonClicked(logical);
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeaderView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_swallowRelease) {
        event->accept();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeaderView::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of a press on a filter button is no click on the section: no sorting.
    if (m_swallowRelease) {
        m_swallowRelease = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

} // namespace lorvan::ui
