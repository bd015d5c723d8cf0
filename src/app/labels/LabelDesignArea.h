#pragma once

#include <QWidget>

class QScrollArea;

namespace lorvan::app {

class CentimetreRuler;

// The label drawn at real size: a white surface at the top-left corner of a grey scrollable area,
// a centimetre ruler above it and another to its left, the rulers following the scrolling.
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
    void setSurfaceSize(QSize size);
    // Markers at the selected item's left and top, in millimetres.
    void setMarkers(double leftMillimetres, double topMillimetres);

private:
    QScrollArea *m_scroll;
    QWidget *m_canvas;
    QWidget *m_surface;
    CentimetreRuler *m_topRuler;
    CentimetreRuler *m_leftRuler;
};

} // namespace lorvan::app
