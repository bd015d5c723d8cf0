/*
 * Turns text into a barcode drawing. It checks the input, lets zint encode it into vector shapes,
 * and turns zint's errors into Turkish messages. The symbol is made with ZBarcode_Create and owned
 * through SymbolDeleter, so every return frees it. After encoding, each rectangle, hexagon, circle
 * and caption of zint's vector output is scaled from zint units to millimetres into a
 * BarcodeSymbol.
 */
#include "core/barcode/BarcodeEncoder.h"

#include <zint.h>

#include <memory>

namespace lorvan::barcode {

namespace {

// Lets unique_ptr free the zint symbol on every return path of encode, the error returns included.
struct SymbolDeleter {
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};

// EAN-13 maps onto zint's EAN family, which picks its length from the digits given; encode checks
// the length first for that reason. A value outside the enum falls back to QR.
int zintSymbology(Symbology symbology)
{
    switch (symbology) {
    case Symbology::QrCode:
        return BARCODE_QRCODE;
    case Symbology::DataMatrix:
        return BARCODE_DATAMATRIX;
    case Symbology::Code128:
        return BARCODE_CODE128;
    case Symbology::Ean13:
        return BARCODE_EANX;
    }
    return BARCODE_QRCODE;
}

// The message names the symbology's title and then the reason; the second member of Error is left
// empty.
Error refused(Symbology symbology, const QString &why)
{
    return Error{QStringLiteral("%1 oluşturulamadı: %2").arg(symbologyInfo(symbology).title, why), {}};
}

bool isEan13Content(const QString &content)
{
    // Only 12 or 13 ASCII digits pass, so 11 digits, spaces or dashes are refused before zint sees
    // them.
    if (content.size() != 12 && content.size() != 13)
        return false;
    for (const QChar c : content)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString shortened(const QString &content)
{
    // Quoted content is cut to 40 characters plus an ellipsis, so a long input cannot flood the
    // message.
    return content.size() > 40 ? content.left(40) + QStringLiteral("…") : content;
}

} // namespace

Result<BarcodeSymbol> BarcodeEncoder::encode(Symbology symbology, const QString &content)
{
    if (content.isEmpty())
        return refused(symbology, QStringLiteral("içerik boş."));
    // EAN-13 is checked here first: the encoder would quietly make an EAN-8 of seven digits or pad eight
    // to eleven digits with zeros, which prints a code nobody asked for.
    if (symbology == Symbology::Ean13 && !isEan13Content(content))
        return refused(symbology,
                       QStringLiteral("12 ya da 13 rakam giriniz (13. rakam denetim rakamıdır); \"%1\" olmaz.")
                           .arg(shortened(content)));

    const QByteArray bytes = content.toUtf8();
    // The limit counts UTF-8 bytes, not characters: "ş" counts as two.
    if (bytes.size() > kMaxContentBytes)
        return refused(symbology, QStringLiteral("içerik çok uzun (%1 bayt).").arg(bytes.size()));

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return refused(symbology, QStringLiteral("bellek yetmedi."));
    symbol->symbology = zintSymbology(symbology);
    // Byte mode with the UTF-8 bytes for the matrix codes; Code 128 is given UTF-8 and keeps Latin-1.
    symbol->input_mode = symbology == Symbology::Code128 ? UNICODE_MODE : DATA_MODE;
    // The quiet zones are part of the vector, so the width and height below include them.
    symbol->output_options = BARCODE_QUIET_ZONES;
    symbol->scale = 1.0f;
    // Human-readable text is set only for the linear codes: digits under the bars for EAN-13 and
    // none for Code 128. The matrix codes keep zint's setting.
    if (symbology == Symbology::Ean13 || symbology == Symbology::Code128)
        symbol->show_hrt = symbology == Symbology::Ean13 ? 1 : 0;

    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<int>(bytes.size()), 0);
    // Status values below ZINT_ERROR are warnings, and the symbol is still used.
    if (status >= ZINT_ERROR) {
        switch (status) {
        case ZINT_ERROR_TOO_LONG:
            return refused(symbology, QStringLiteral("içerik bu sembol için çok uzun (%1 bayt).").arg(bytes.size()));
        case ZINT_ERROR_INVALID_CHECK:
            return refused(symbology, QStringLiteral("denetim rakamı yanlış: \"%1\".").arg(shortened(content)));
        case ZINT_ERROR_INVALID_DATA:
            if (symbology == Symbology::Code128)
                return refused(symbology, QStringLiteral("içerikte bu sembolün taşıyamadığı harfler var (ş, ğ, ı, İ "
                                                         "gibi): \"%1\". QR kod ya da DataMatrix seçiniz.")
                                              .arg(shortened(content)));
            return refused(symbology, QStringLiteral("içerik geçersiz: \"%1\".").arg(shortened(content)));
        default:
            return refused(
                symbology,
                QStringLiteral("kodlayıcı hatası (%1: %2).").arg(status).arg(QString::fromUtf8(symbol->errtxt)));
        }
    }
    const zint_vector *vector = symbol->vector;
    if (!vector)
        return refused(symbology, QStringLiteral("kodlayıcı şekil vermedi."));

    // The vector output measures two units per X-dimension at scale 1; one module is then kModuleMm.
    const double mm = kModuleMm / (2.0 * static_cast<double>(symbol->scale));
    BarcodeSymbol out;
    out.moduleSize = kModuleMm;
    out.twoDimensional = symbologyInfo(symbology).twoDimensional;
    out.size = QSizeF(static_cast<double>(vector->width) * mm, static_cast<double>(vector->height) * mm);
    for (const zint_vector_rect *r = vector->rectangles; r; r = r->next) {
        // Colour -1 is the foreground; the symbols used here draw nothing in other colours.
        if (r->colour != -1)
            continue;
        out.rectangles.append(QRectF(static_cast<double>(r->x) * mm, static_cast<double>(r->y) * mm,
                                     static_cast<double>(r->width) * mm, static_cast<double>(r->height) * mm));
    }
    for (const zint_vector_hexagon *h = vector->hexagons; h; h = h->next)
        out.hexagons.append({QPointF(static_cast<double>(h->x) * mm, static_cast<double>(h->y) * mm),
                             static_cast<double>(h->diameter) * mm, h->rotation});
    for (const zint_vector_circle *c = vector->circles; c; c = c->next)
        out.circles.append({QPointF(static_cast<double>(c->x) * mm, static_cast<double>(c->y) * mm),
                            static_cast<double>(c->diameter) * mm, static_cast<double>(c->width) * mm, c->colour != 0});
    for (const zint_vector_string *s = vector->strings; s; s = s->next)
        out.captions.append({QPointF(static_cast<double>(s->x) * mm, static_cast<double>(s->y) * mm),
                             static_cast<double>(s->fsize) * mm, s->halign,
                             QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length)});
    return out;
}

} // namespace lorvan::barcode
