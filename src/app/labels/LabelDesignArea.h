#pragma once

#include <QPoint>
#include <QWidget>

class QRubberBand;
class QScrollArea;

namespace lorvan::app {

class CentimetreRuler;

// The label drawn at real size: a white surface at the top-left corner of a grey scrollable area,
// a centimetre ruler above it and another to its left, the rulers following the scrolling.
// It takes the keyboard of the design (undo, delete, copy, paste, arrows), Ctrl+wheel zoom and the
// rubber band over the free canvas, and hands them on as requests; the wizard decides what they do.
class LabelDesignArea : public QWidget {
    Q_OBJECT
public:
    explicit LabelDesignArea(QWidget *parent = nullptr);

    QWidget *surface() const { return m_surface; }
    // Parent of the items: the surface's backing at the same origin, so that an item placed past
    // the label's edge still shows (and can be picked up) over the grey.
    QWidget *canvas() const { return m_canvas; }
    CentimetreRuler *topRuler() const { return m_topRuler; }
    CentimetreRuler *leftRuler() const { return m_leftRuler; }

    void setPixelsPerMillimetre(double pixels);
    // The label's size in design pixels; shown multiplied by the zoom.
    void setSurfaceSize(QSize size);
    QSize designSize() const { return m_designSize; }
    // Markers at the selected item's left and top, in millimetres.
    void setMarkers(double leftMillimetres, double topMillimetres);

    static constexpr double kSmallestZoom = 0.25;
    static constexpr double kLargestZoom = 8.0;
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The zoom at which the whole label fits the visible part of the area.
    double fittingZoom() const;

signals:
    void undoRequested();
    void redoRequested();
    void deleteRequested();
    void copyRequested();
    void pasteRequested();
    // Arrow keys: one step right/down per unit; coarse with Shift.
    void nudgeRequested(int dx, int dy, bool coarse);
    // Ctrl+wheel: positive steps zoom in.
    void zoomStepRequested(int steps);
    void zoomChanged(double zoom);
    // A rubber band drawn over the free canvas (a plain click gives an empty one), in canvas pixels;
    // with Ctrl held the items join the selection.
    void bandSelected(QRect canvasRect, bool add);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applySizes();

    QScrollArea *m_scroll;
    QWidget *m_canvas;
    QWidget *m_surface;
    CentimetreRuler *m_topRuler;
    CentimetreRuler *m_leftRuler;
    QRubberBand *m_band = nullptr;
    QPoint m_bandOrigin;
    bool m_banding = false;
    double m_pixelsPerMillimetre = 96.0 / 25.4;
    double m_zoom = 1.0;
    QSize m_designSize;
};

} // namespace lorvan::app
