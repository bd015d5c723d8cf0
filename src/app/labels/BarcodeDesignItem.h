#pragma once

#include "app/labels/DesignItem.h"
#include "core/barcode/Symbology.h"

namespace lorvan::app {

// A barcode or QR code on the wizard's design surface, drawn as the code it will print: the fixed text's own
// code, or for a card field or the whole card a code of the same kind standing in for each card's.
class BarcodeDesignItem : public DesignItem {
    Q_OBJECT
public:
    BarcodeDesignItem(barcode::Symbology symbology, Kind kind, const QString &text, bool ofCard, int identity,
                      QWidget *surface);

    barcode::Symbology symbology() const { return m_symbology; }
    bool isOfCard() const { return m_ofCard; }
    void setCode(barcode::Symbology symbology, Kind kind, const QString &text, bool ofCard);

    labels::TemplateItem toTemplateItem() const override;
    // Takes the stored code along with the place and look (undo, paste).
    void applyTemplateItem(const labels::TemplateItem &item) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    barcode::Symbology m_symbology;
    bool m_ofCard;
};

} // namespace lorvan::app
