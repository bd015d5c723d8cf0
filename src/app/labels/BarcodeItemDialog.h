#pragma once

#include "core/barcode/Symbology.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace lorvan::app {

// Asks what a barcode item of a label carries: the symbol, and a card field, a fixed text or the whole card as a
// vCard. Tests answer it through a responder instead of a real modal box.
class BarcodeItemDialog {
public:
    enum class Content { CardField = 0, FixedText = 1, WholeCard = 2 };

    struct Choice {
        barcode::Symbology symbology = barcode::Symbology::QrCode;
        Content content = Content::WholeCard;
        QString text; // the column name, or the fixed text
    };
    struct Request {
        QString title;
        QStringList fields; // card columns offered
        Choice current;
    };

    // The choice on "Tamam"; nothing on "İptal" or closing.
    using Responder = std::function<std::optional<Choice>(const Request &)>;

    static std::optional<Choice> ask(const Request &request, QWidget *parent = nullptr);

    static void setResponder(Responder responder);
    static void clearResponder();
};

} // namespace lorvan::app
