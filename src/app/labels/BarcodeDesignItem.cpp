/*
 * Shows a barcode item on the design surface as a real encoded symbol, and keeps its symbology and
 * whole-card state in step with its template item. setCode sets the symbology, kind, stored text
 * and tooltip, then repaints. toTemplateItem and applyTemplateItem carry these values through the
 * base's template item. paintEvent encodes either the fixed text or sample data, and draws a
 * refusal mark when encoding fails.
 */
#include "app/labels/BarcodeDesignItem.h"

#include "core/barcode/BarcodeEncoder.h"
#include "core/barcode/BarcodePainter.h"

#include <QPainter>

namespace lorvan::app {

namespace {

// What stands in for the cards' own data on the design surface.
QString sampleData(barcode::Symbology symbology, const QString &text)
{
    // A field name is not a digit string, so EAN-13 always gets a fixed digit sample.
    if (symbology == barcode::Symbology::Ean13)
        return QStringLiteral("590123412345");
    // Other symbologies encode the field name itself. An empty text, as a whole-card item has,
    // uses "BEGIN:VCARD".
    return text.isEmpty() ? QStringLiteral("BEGIN:VCARD") : text;
}

} // namespace

BarcodeDesignItem::BarcodeDesignItem(barcode::Symbology symbology, Kind kind, const QString &text, bool ofCard,
                                     int identity, QWidget *surface)
    : DesignItem(kind, text, identity, surface), m_symbology(symbology), m_ofCard(ofCard)
{
    // The base already took kind and text; setCode runs again with ofCard so a whole-card item
    // drops its text and gets its tooltip.
    setCode(symbology, kind, text, ofCard);
}

void BarcodeDesignItem::setCode(barcode::Symbology symbology, Kind kind, const QString &text, bool ofCard)
{
    m_symbology = symbology;
    m_ofCard = ofCard;
    setKind(kind);
    setText(ofCard ? QString() : text);
    const QString title = barcode::symbologyInfo(symbology).title;
    if (ofCard)
        setToolTip(title + QStringLiteral(": kartın tamamı (vCard)"));
    else if (kind == Kind::CardField)
        setToolTip(title + QStringLiteral(": kart alanı ") + text);
    else
        setToolTip(title + QStringLiteral(": ") + text);
    update();
}

labels::TemplateItem BarcodeDesignItem::toTemplateItem() const
{
    labels::TemplateItem item = DesignItem::toTemplateItem();
    item.barcode = m_symbology;
    item.barcodeOfCard = m_ofCard;
    if (m_ofCard) {
        // A whole-card item is stored as custom text with no text. It is told apart from fixed
        // text only by barcodeOfCard.
        item.kind = Kind::CustomText;
        item.text.clear();
    }
    return item;
}

void BarcodeDesignItem::applyTemplateItem(const labels::TemplateItem &item)
{
    DesignItem::applyTemplateItem(item);
    // A template item without a barcode changes only the base's fields and keeps the current code.
    if (item.barcode)
        setCode(*item.barcode, item.kind, item.text, item.barcodeOfCard);
}

void BarcodeDesignItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background());
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRectF inner = QRectF(rect()).adjusted(2, 2, -2, -2);
    const bool fixed = kind() == Kind::CustomText && !m_ofCard;
    const auto symbol = barcode::BarcodeEncoder::encode(m_symbology, fixed ? text() : sampleData(m_symbology, text()));
    if (!symbol) {
        barcode::BarcodePainter::paintRefused(&painter, inner);
        return;
    }
    // White goes under the symbol's placement so the item's background does not show through the
    // symbol's gaps.
    painter.fillRect(barcode::BarcodePainter::placement(*symbol, inner), Qt::white);
    barcode::BarcodePainter::paint(&painter, *symbol, inner);
}

} // namespace lorvan::app
