#pragma once

#include "headless/reportdoc/DesignSelection.h"

#include <QRectF>
#include <QWidget>

namespace lorvan::report {
class Report;
class ReportBand;
class BarcodeObject;
class ReportObject;
class ReportPage;
} // namespace lorvan::report

namespace lorvan::ui {

// The designer's drawing surface: one page of the layout, its bands stacked as strips at their heights (names in
// the gutter at the left) and their objects where they print. Objects are selected, moved and resized with the
// mouse and the arrow keys (dropped over another band, an object joins it); a band's height follows its lower
// edge.
//
// The canvas changes the layout directly and announces each change with editStarted() before and editFinished()
// after, so that the designer can record it for undo.
class DesignCanvas : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGutter = 130; // pixels left of the page for band names
    static constexpr int kPageTop = 12;
    static constexpr int kHandle = 6; // side of a resize handle, pixels
    // Keyboard and mouse steps, report units: 1 mm; with Ctrl 0.1 mm.
    static constexpr double kStep = 3.78;
    static constexpr double kFineStep = 0.378;

    explicit DesignCanvas(QWidget *parent = nullptr);

    void setReport(report::Report *report, int page);
    int pageIndex() const { return m_page; }
    report::ReportPage *page() const;

    DesignSelection selection() const { return m_selection; }
    void setSelection(const DesignSelection &selection);

    double scale() const { return m_scale; }
    // Zoom in percent of the real size.
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // Where a band's strip and an object lie on the canvas, in pixels.
    QRectF bandRect(int band) const;
    QRectF objectRect(int band, int object) const;

    QSize sizeHint() const override;

signals:
    void selectionChanged(const DesignSelection &selection);
    void editStarted();
    // what: the undo text; mergeKey: steps with the same key on the same selection undo as one (-1: never).
    void editFinished(const QString &what, int mergeKey);
    // A double click on an object: the designer puts the cursor into its text.
    void objectActivated();
    void zoomChanged(int percent);
    // A right click; what was under the mouse is selected first.
    void contextMenuRequested(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Drag { None, Move, Resize, BandHeight };
    // Handle positions: bits for the edges a handle moves.
    enum Edge { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };

    report::ReportBand *band(int index) const;
    report::ReportObject *selectedObject() const;
    QRectF pageRect() const;
    QRectF printableRect() const;
    QList<QPair<int, QRectF>> handles(const QRectF &rect) const;
    void paintObject(QPainter &painter, const report::ReportObject &object, const QRectF &rect) const;
    void paintBarcode(QPainter &painter, const report::BarcodeObject &code, const QRectF &rect) const;
    void updateSize();
    // Selects what lies under a point (handles of the selected object first); returns how a drag from there acts.
    Drag pick(const QPointF &pos);
    // After a move: an object dropped over another band joins that band.
    void moveToBandUnderneath();

    report::Report *m_report = nullptr;
    int m_page = 0;
    double m_scale = 1.0; // pixels per report unit
    int m_zoom = 100;
    DesignSelection m_selection;

    Drag m_drag = Drag::None;
    int m_edges = 0;
    QPointF m_pressPos;
    QRectF m_startGeometry;
    double m_startHeight = 0;
    bool m_moved = false;
};

} // namespace lorvan::ui
