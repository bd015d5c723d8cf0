/*
 * Converts a PreparedPage to and from a QDataStream byte form: the paper size, the item count,
 * then for each item its kind, sides, style and rect, followed only by the fields that kind uses.
 * serialize() and deserialize() must agree field by field and in order for every kind, so a change
 * to one needs the same change in the other. Both set the same stream version and single
 * precision.
 */
#include "core/report/PreparedPage.h"

#include <QBuffer>
#include <QDataStream>

#include <algorithm>

namespace lorvan::report {

namespace {
// A fixed stream version keeps the byte form unchanged under later Qt releases.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
}

QByteArray PreparedPage::serialize() const
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // With single precision set, doubles are also written as 32-bit floats, so the reader must set
    // the same precision.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << double(m_paperMm.width()) << double(m_paperMm.height()) << qint32(m_items.size());
    for (const DrawItem &item : m_items) {
        out << quint8(item.kind) << item.sides << item.style << float(item.rect.x()) << float(item.rect.y())
            << float(item.rect.width()) << float(item.rect.height());
        switch (item.kind) {
        case DrawItem::Text:
        case DrawItem::Barcode:
            out << item.text;
            break;
        case DrawItem::Box:
            out << item.penWidth << item.penColor << item.fillColor;
            break;
        case DrawItem::Line:
            out << item.penWidth << item.penColor;
            break;
        case DrawItem::Image:
            out << item.image;
            break;
        }
    }
    return data;
}

PreparedPage PreparedPage::deserialize(const QByteArray &data)
{
    QDataStream in(data);
    in.setVersion(kStreamVersion);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    double width = 0;
    double height = 0;
    qint32 count = 0;
    in >> width >> height >> count;
    PreparedPage page(QSizeF(width, height));
    // A page read from a file may be damaged: never trust its count for an allocation.
    page.m_items.reserve(std::clamp<qint32>(count, 0, qint32(data.size() / 24)));
    // Reading stops once the stream reports an error, such as running past the end of the data.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        DrawItem item;
        quint8 kind = 0;
        float x = 0, y = 0, w = 0, h = 0;
        in >> kind >> item.sides >> item.style >> x >> y >> w >> h;
        // A kind byte outside the enum matches no case below, so that item keeps only its common
        // fields.
        item.kind = DrawItem::Kind(kind);
        item.rect = QRectF(x, y, w, h);
        switch (item.kind) {
        case DrawItem::Text:
        case DrawItem::Barcode:
            in >> item.text;
            break;
        case DrawItem::Box:
            in >> item.penWidth >> item.penColor >> item.fillColor;
            break;
        case DrawItem::Line:
            in >> item.penWidth >> item.penColor;
            break;
        case DrawItem::Image:
            in >> item.image;
            break;
        }
        page.m_items.append(std::move(item));
    }
    return page;
}

} // namespace lorvan::report
