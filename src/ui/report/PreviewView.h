#pragma once

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>

#include <memory>
#include <vector>

namespace lorvan::report {
class PagePainter;
class PreparedReport;
} // namespace lorvan::report

namespace lorvan::ui {

// The pages of a prepared report, one under the other. Only the pages in sight are painted, through the engine's
// page painter, and a few of them are kept as images, so a report of thousands of pages scrolls as fast as a
// short one.
class PreviewView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class ZoomMode { WholePage, PageWidth, Percent };
    static constexpr int kPageGap = 12; // pixels around and between pages

    explicit PreviewView(QWidget *parent = nullptr);
    ~PreviewView() override;

    // The report is not owned; call again (or with nullptr) when it is replaced.
    void setReport(const report::PreparedReport *report);
    int pageCount() const;

    int currentPage() const { return m_current; }
    void goToPage(int index);

    ZoomMode zoomMode() const { return m_zoomMode; }
    // The zoom in force, in percent of the real size (also for the fitting modes).
    int zoomPercent() const;
    void setZoom(ZoomMode mode, int percent = 100);
    void zoomIn();
    void zoomOut();
    static const QList<int> &zoomSteps();

    // A found text, marked on its page (report units); an invalid rectangle clears the mark.
    void setHighlight(int page, const QRectF &rect);
    int highlightPage() const { return m_highlightPage; }

    // How many page images were painted so far; the preview paints on demand.
    int renderedPages() const { return m_rendered; }
    // Device pixels per report unit at the current zoom.
    double scale() const { return m_scale; }

signals:
    void currentPageChanged(int index);
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void relayout();
    double fitScale() const;
    QSizeF pageSizePx(int index) const;
    int pageAt(int y) const;
    QRect pageRect(int index) const; // in viewport coordinates
    QImage pageImage(int index);
    void setCurrent(int index);

    const report::PreparedReport *m_report = nullptr;
    std::unique_ptr<report::PagePainter> m_painter;
    ZoomMode m_zoomMode = ZoomMode::WholePage;
    int m_percent = 100;
    double m_scale = 1.0;
    std::vector<int> m_tops; // top of each page in content pixels
    int m_contentHeight = 0;
    int m_contentWidth = 0;
    int m_current = 0;
    bool m_scrolling = false; // scroll position set by goToPage, not by the user
    QCache<int, QImage> m_cache;
    int m_rendered = 0;
    int m_highlightPage = -1;
    QRectF m_highlight;
};

} // namespace lorvan::ui
