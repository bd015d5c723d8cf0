/*
 * Shows the pages of a PreparedReport stacked down a scroll area, each centred with gaps around
 * it. The zoom is a fixed percentage or is fitted to the page width or to the whole page. relayout
 * works out the scale and each page's top offset in m_tops, and sets the scroll ranges. paintEvent
 * then draws only the pages in view, each rendered once through PagePainter into an image that is
 * cached by its size in kilobytes. The current page follows the scroll position and is reported
 * through currentPageChanged. Anything that changes the scale or the page sizes has to clear the
 * cache, because cached images are drawn at one scale.
 */
#include "ui/report/PreviewView.h"

#include "core/report/PagePainter.h"
#include "core/report/PreparedReport.h"
#include "core/report/Units.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace lorvan::ui {

namespace {
// Painted pages kept, by their size in kilobytes: about eighteen A4 pages at 100 %, four at 200 %.
constexpr int kCacheKilobytes = 64 * 1024;
} // namespace

PreviewView::PreviewView(QWidget *parent) : QAbstractScrollArea(parent), m_cache(kCacheKilobytes)
{
    setObjectName(QStringLiteral("previewView"));
    setFocusPolicy(Qt::StrongFocus);
    // A scroll bar that comes and goes would change the width that "page width" fits to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // paintEvent fills the whole viewport itself, so Qt's own background fill would be wasted
    // work.
    viewport()->setAutoFillBackground(false);
}

PreviewView::~PreviewView() = default;

// Only the pointer is kept and read later, so the report has to stay alive while it is set;
// passing null clears the view.
void PreviewView::setReport(const report::PreparedReport *report)
{
    m_report = report;
    m_painter = report ? std::make_unique<report::PagePainter>(*report) : nullptr;
    // On screen a cut text is marked, so that it is seen before anything is printed.
    if (m_painter)
        m_painter->setMarkCutText(true);
    m_cache.clear();
    m_highlightPage = -1;
    m_current = 0;
    relayout();
    goToPage(0);
}

int PreviewView::pageCount() const { return m_report ? m_report->pageCount() : 0; }

const QList<int> &PreviewView::zoomSteps()
{
    static const QList<int> steps{50, 75, 100, 150, 200};
    return steps;
}

// Works back from m_scale with the formula relayout uses, so in the fitted modes it gives the
// effective percentage, rounded.
int PreviewView::zoomPercent() const { return int(std::lround(m_scale * report::kUnitsPerInch / logicalDpiX() * 100)); }

void PreviewView::setZoom(ZoomMode mode, int percent)
{
    m_zoomMode = mode;
    m_percent = qBound(10, percent, 800);
    // The page is saved before relayout because changing the scroll range can scroll the view and,
    // through scrollContentsBy, change m_current.
    const int page = m_current;
    relayout();
    goToPage(page);
    emit zoomChanged();
}

// Goes to the next step strictly above the current zoom, so 100 gives 150 and 120 gives 150. Above
// 200 there is no larger step, so it falls back to 200, which zooms out from 300.
void PreviewView::zoomIn()
{
    const int now = zoomPercent();
    for (int step : zoomSteps()) {
        if (step > now) {
            setZoom(ZoomMode::Percent, step);
            return;
        }
    }
    setZoom(ZoomMode::Percent, zoomSteps().last());
}

// Goes to the next step strictly below, so 120 gives 100. At 50 or below it sets 50, which zooms
// in from 30.
void PreviewView::zoomOut()
{
    const int now = zoomPercent();
    for (auto it = zoomSteps().crbegin(); it != zoomSteps().crend(); ++it) {
        if (*it < now) {
            setZoom(ZoomMode::Percent, *it);
            return;
        }
    }
    setZoom(ZoomMode::Percent, zoomSteps().first());
}

void PreviewView::setHighlight(int page, const QRectF &rect)
{
    // An invalid rectangle clears the highlight. The rectangle is in page units and is scaled by
    // m_scale when it is painted.
    m_highlightPage = rect.isValid() ? page : -1;
    m_highlight = rect;
    viewport()->update();
}

QSizeF PreviewView::pageSizePx(int index) const
{
    // Paper beyond any real size (a damaged layout) is shown cut down rather than overflowing the page offsets.
    constexpr double kLargest = 20000;
    const QSizeF mm = m_report->paperSize(index);
    // The lower bound of 1 gives a page of zero paper size one pixel, so the image and layout sums
    // stay positive.
    return QSizeF(std::clamp(report::mmToUnits(mm.width()) * m_scale, 1.0, kLargest),
                  std::clamp(report::mmToUnits(mm.height()) * m_scale, 1.0, kLargest));
}

double PreviewView::fitScale() const
{
    const QSizeF mm = m_report->paperSize(qBound(0, m_current, pageCount() - 1));
    const double width = std::max(1.0, report::mmToUnits(mm.width()));
    const double height = std::max(1.0, report::mmToUnits(mm.height()));
    // The gaps on both sides are taken off the space first. The 0.05 floor stops a viewport
    // narrower than the gaps from giving a zero or negative scale; page-width mode ignores height
    // altogether.
    const double byWidth = (viewport()->width() - 2.0 * kPageGap) / width;
    if (m_zoomMode == ZoomMode::PageWidth)
        return std::max(0.05, byWidth);
    const double byHeight = (viewport()->height() - 2.0 * kPageGap) / height;
    return std::max(0.05, std::min(byWidth, byHeight));
}

void PreviewView::relayout()
{
    m_cache.clear();
    m_tops.clear();
    const int count = pageCount();
    if (count == 0) {
        m_contentHeight = m_contentWidth = 0;
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        viewport()->update();
        return;
    }
    m_scale = m_zoomMode == ZoomMode::Percent ? m_percent / 100.0 * logicalDpiX() / report::kUnitsPerInch : fitScale();
    m_tops.reserve(size_t(count));
    // Each top is the previous top plus the rounded-up page height plus one gap. With gap g and
    // pages 100,4 and 200 pixels tall, the tops are g and 2g + 101, and the content height is 3g +
    // 301.
    int y = kPageGap;
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        m_tops.push_back(y);
        const QSizeF size = pageSizePx(i);
        y += int(std::ceil(size.height())) + kPageGap;
        widest = std::max(widest, int(std::ceil(size.width())));
    }
    m_contentHeight = y;
    m_contentWidth = widest + 2 * kPageGap;
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, m_contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    viewport()->update();
}

int PreviewView::pageAt(int y) const
{
    if (m_tops.empty())
        return 0;
    // upper_bound finds the first page whose top lies below y, so the page before it is the one y
    // falls in. A y inside a gap counts as the page above it, and a y above the first top gives 0.
    auto it = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return std::max(0, int(it - m_tops.begin()) - 1);
}

QRect PreviewView::pageRect(int index) const
{
    const QSizeF size = pageSizePx(index);
    const int width = int(std::ceil(size.width()));
    // The page is centred, but never closer than one gap to the left edge. Subtracting the scroll
    // values turns content coordinates into viewport coordinates.
    const int left = std::max(kPageGap, (viewport()->width() - width) / 2);
    return QRect(left - horizontalScrollBar()->value(), m_tops[size_t(index)] - verticalScrollBar()->value(), width,
                 int(std::ceil(size.height())));
}

void PreviewView::goToPage(int index)
{
    if (pageCount() == 0) {
        setCurrent(0);
        return;
    }
    index = qBound(0, index, pageCount() - 1);
    // m_scrolling stops scrollContentsBy from picking a page by position. For the last pages the
    // scroll value can be clamped short of the target, and that rule would then name an earlier
    // page.
    m_scrolling = true;
    verticalScrollBar()->setValue(m_tops[size_t(index)] - kPageGap);
    m_scrolling = false;
    setCurrent(index);
}

void PreviewView::setCurrent(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    emit currentPageChanged(index);
}

QImage PreviewView::pageImage(int index)
{
    if (QImage *cached = m_cache.object(index))
        return *cached;
    // Rendering at the device pixel ratio keeps pages sharp on high-density screens, while the
    // ratio set on the image keeps its drawn size in logical pixels.
    const qreal ratio = devicePixelRatioF();
    const QSizeF size = pageSizePx(index) * ratio;
    auto image = std::make_unique<QImage>(std::max(1, int(std::ceil(size.width()))),
                                          std::max(1, int(std::ceil(size.height()))), QImage::Format_RGB32);
    image->fill(Qt::white);
    image->setDevicePixelRatio(ratio);
    {
        QPainter painter(image.get());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        m_painter->paint(&painter, index, m_scale);
    }
    ++m_rendered;
    // The cache takes ownership of the image and may delete it at any insert, so a copy is
    // returned; each entry costs at least 1 KB.
    QImage copy = *image;
    const qsizetype kilobytes = std::max<qsizetype>(1, image->sizeInBytes() / 1024);
    m_cache.insert(index, image.release(), kilobytes);
    return copy;
}

void PreviewView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(128, 128, 128));
    if (pageCount() == 0)
        return;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    // Starts at the page under the scroll top and stops at the first page whose top is below the
    // viewport.
    for (int i = pageAt(top); i < pageCount() && m_tops[size_t(i)] < bottom; ++i) {
        const QRect rect = pageRect(i);
        if (rect.bottom() < 0)
            continue;
        // The shadow is drawn first and offset by 3 pixels, so the page image covers it except
        // along the right and bottom edges.
        painter.fillRect(rect.translated(3, 3), QColor(60, 60, 60));
        painter.drawImage(rect.topLeft(), pageImage(i));
        if (i == m_highlightPage) {
            const QRectF mark(rect.left() + m_highlight.left() * m_scale, rect.top() + m_highlight.top() * m_scale,
                              m_highlight.width() * m_scale, m_highlight.height() * m_scale);
            painter.fillRect(mark, QColor(255, 230, 0, 110));
            painter.setPen(QPen(QColor(230, 120, 0), 1.5));
            painter.drawRect(mark);
        }
    }
}

void PreviewView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fitted scales depend on the viewport size, so the layout is redone and the same page
    // brought back into view.
    const int page = m_current;
    relayout();
    goToPage(page);
}

void PreviewView::scrollContentsBy(int, int)
{
    viewport()->update();
    // The offsets are ignored because paintEvent works from the scroll values. The current page is
    // the one a third of the way down the viewport.
    if (!m_scrolling && !m_tops.empty())
        setCurrent(pageAt(verticalScrollBar()->value() + viewport()->height() / 3));
}

void PreviewView::keyPressEvent(QKeyEvent *event)
{
    // Keys held with Ctrl or Alt go to the base class unhandled, so they can serve as shortcuts
    // elsewhere.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    // Page Up and Page Down move a whole report page, not one screen.
    case Qt::Key_PageUp:
        goToPage(m_current - 1);
        break;
    case Qt::Key_PageDown:
        goToPage(m_current + 1);
        break;
    case Qt::Key_Home:
        goToPage(0);
        break;
    case Qt::Key_End:
        goToPage(pageCount() - 1);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomIn();
        break;
    case Qt::Key_Minus:
        zoomOut();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PreviewView::wheelEvent(QWheelEvent *event)
{
    // Each Ctrl-wheel event moves one zoom step, whatever the size of the delta. A purely
    // horizontal wheel does nothing but is still accepted, so it does not scroll.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0)
            zoomIn();
        else if (event->angleDelta().y() < 0)
            zoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace lorvan::ui
