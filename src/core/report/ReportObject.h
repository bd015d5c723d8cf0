#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <memory>

namespace lorvan::report {

// Something drawn on a band. Geometry is in report units relative to the band's top-left corner
// (in the current column for a band printed in columns).
class ReportObject {
public:
    enum class Kind { Text, Picture, Line, Barcode };
    enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

    virtual ~ReportObject() = default;
    virtual Kind kind() const = 0;
    virtual std::unique_ptr<ReportObject> clone() const = 0;

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &geometry) { m_geometry = geometry; }
    double left() const { return m_geometry.left(); }
    double top() const { return m_geometry.top(); }
    double width() const { return m_geometry.width(); }
    double height() const { return m_geometry.height(); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Frame sides (FrameSide flags), pen width in report units, colours. A line object draws with the frame pen.
    int frame() const { return m_frame; }
    void setFrame(int sides) { m_frame = sides & FrameAll; }
    double frameWidth() const { return m_frameWidth; }
    void setFrameWidth(double width) { m_frameWidth = width; }
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor &color) { m_frameColor = color; }
    QColor fillColor() const { return m_fillColor; } // invalid: not filled
    void setFillColor(const QColor &color) { m_fillColor = color; }

protected:
    ReportObject() = default;
    ReportObject(const ReportObject &) = default;
    ReportObject &operator=(const ReportObject &) = default;

private:
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
    int m_frame = FrameNone;
    double m_frameWidth = 1.0;
    QColor m_frameColor = Qt::black;
    QColor m_fillColor;
};

} // namespace lorvan::report
