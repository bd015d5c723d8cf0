#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace lorvan::barcode {

// An encoded symbol as vector shapes, in millimetres from the symbol's top-left corner (quiet zones included).
// Everything is drawn in the foreground colour unless it says otherwise.
struct BarcodeSymbol {
    struct Hexagon {
        QPointF centre;
        double diameter = 0;
        int rotation = 0; // degrees
    };
    struct Circle {
        QPointF centre;
        double diameter = 0;
        double lineWidth = 0; // 0: a filled disc
        bool background = false;
    };
    struct Caption {
        QPointF position; // the baseline's anchor point
        double fontSize = 0; // em height in mm
        int alignment = 0; // 0 centre, 1 left, 2 right (of position)
        QString text;
    };

    QSizeF size;
    double moduleSize = 0; // the X-dimension, mm
    bool twoDimensional = false;
    QList<QRectF> rectangles;
    QList<Hexagon> hexagons;
    QList<Circle> circles;
    QList<Caption> captions;

    bool isEmpty() const { return rectangles.isEmpty() && hexagons.isEmpty() && circles.isEmpty(); }
};

} // namespace lorvan::barcode
