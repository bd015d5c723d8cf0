#pragma once

#include <QWidget>

namespace lorvan::app {

// A ruler in centimetres beside a design surface drawn at real size: a tick per millimetre, a
// longer one per half centimetre, a number per centimetre, and a marker showing where the
// selected item starts.
class CentimetreRuler : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 22;

    explicit CentimetreRuler(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }

    void setPixelsPerCentimetre(double pixels);
    double pixelsPerCentimetre() const { return m_pixelsPerCentimetre; }

    // Where the marker stands, in centimetres from the surface's edge.
    void setMarker(double centimetres);
    double marker() const { return m_marker; }

    // Pixels of the surface scrolled out of sight, so that the scale follows the surface.
    void setScrollOffset(int pixels);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    double m_pixelsPerCentimetre = 96.0 / 2.54;
    double m_marker = 0;
    int m_scrollOffset = 0;
};

} // namespace lorvan::app
