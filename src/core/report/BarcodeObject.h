#pragma once

#include "core/barcode/Symbology.h"
#include "core/report/ReportObject.h"

namespace lorvan::report {

// A barcode or QR code. Its data is the text (literal, or with [field] expressions as a text box has), or the
// current row of its band as a vCard, so that a phone's camera adds the card to its contacts.
class BarcodeObject : public ReportObject {
public:
    enum class Content { Text = 0, VCard = 1 };

    Kind kind() const override { return Kind::Barcode; }
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<BarcodeObject>(*this); }

    barcode::Symbology symbology() const { return m_symbology; }
    void setSymbology(barcode::Symbology symbology) { m_symbology = symbology; }
    Content content() const { return m_content; }
    void setContent(Content content) { m_content = content; }
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

private:
    barcode::Symbology m_symbology = barcode::Symbology::QrCode;
    Content m_content = Content::Text;
    QString m_text;
};

} // namespace lorvan::report
