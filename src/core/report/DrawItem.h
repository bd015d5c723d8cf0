#pragma once

#include <QByteArray>
#include <QRectF>
#include <QRgb>
#include <QString>

namespace lorvan::report {

// One thing to draw on a prepared page, in report units from the paper's top-left corner.
struct DrawItem {
    enum Kind : quint8 { Text, Box, Line, Image, Barcode };

    // A text that did not fit its box and was cut when the page was prepared.
    static constexpr quint8 kTextCut = 0x01;

    Kind kind = Text;
    quint8 sides = 0; // Box: frame sides drawn (ReportObject::FrameSide); Text: marks such as kTextCut
    quint16 style = 0; // Text: index into the report's text styles; Barcode: the barcode::Symbology
    QRectF rect; // Line: from topLeft() to bottomRight()
    QString text; // Text, may hold the total-pages mark; Barcode: the data, encoded when painted
    float penWidth = 1; // Box, Line
    QRgb penColor = 0xff000000;
    QRgb fillColor = 0; // Box: alpha 0 means not filled
    QByteArray image; // Image: the picture file's bytes, already fitted into rect
};

} // namespace lorvan::report
