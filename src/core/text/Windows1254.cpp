/*
 * Converts between Turkish Windows code page bytes and text. Decoding reads a 256-entry table
 * filled once from decodeByte. Encoding maps each code point through byteFor, which encode and
 * canEncode share, so canEncode is true exactly when encode succeeds. byteFor undoes decodeByte
 * for every byte, so decoding bytes and encoding them again gives the same bytes.
 */
#include "core/text/Windows1254.h"

#include <QCoreApplication>

#include <array>

namespace lorvan::text {

namespace {

// 0x80..0x9F; bytes the code page leaves undefined decode to their C1 control character so
// that they survive a round trip.
constexpr std::array<char16_t, 32> kHigh80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

// Bytes below 0x80 stay as they are, 0x80 to 0x9F come from the table above, six bytes become
// Turkish letters, and every other byte keeps its Latin-1 value.
constexpr char16_t decodeByte(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b < 0xA0)
        return kHigh80[b - 0x80];
    switch (b) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return b;
    }
}

struct Table {
    std::array<char16_t, 256> toUnicode{};
    Table()
    {
        for (int b = 0; b < 256; ++b)
            toUnicode[b] = decodeByte(static_cast<unsigned char>(b));
    }
};

// Function-local static: the table is filled on the first call, thread-safely by C++ rules, and
// reused after that.
const Table &table()
{
    static const Table t;
    return t;
}

} // namespace

char16_t Windows1254::charFor(unsigned char byte) { return table().toUnicode[byte]; }

int Windows1254::byteFor(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<int>(cp);
    // Example: U+00F0 gets -1, because byte 0xF0 decodes to ğ, while U+011F (ğ) gets 0xF0 in the
    // switch below.
    if (cp >= 0xA0 && cp <= 0xFF) {
        // Latin-1 positions, except the six that the Turkish letters took over.
        switch (cp) {
        case 0xD0:
        case 0xDD:
        case 0xDE:
        case 0xF0:
        case 0xFD:
        case 0xFE:
            return -1;
        default:
            return static_cast<int>(cp);
        }
    }
    switch (cp) {
    case 0x011E:
        return 0xD0;
    case 0x0130:
        return 0xDD;
    case 0x015E:
        return 0xDE;
    case 0x011F:
        return 0xF0;
    case 0x0131:
        return 0xFD;
    case 0x015F:
        return 0xFE;
    default:
        break;
    }
    // Reached only by code points outside the ranges above: a linear search of the 32 entries.
    for (int i = 0; i < 32; ++i)
        if (kHigh80[i] == cp)
            return 0x80 + i;
    return -1;
}

QString Windows1254::decode(const char *bytes, qsizetype length)
{
    QString out(length, Qt::Uninitialized);
    auto *dst = reinterpret_cast<char16_t *>(out.data());
    const auto &t = table().toUnicode;
    for (qsizetype i = 0; i < length; ++i)
        dst[i] = t[static_cast<unsigned char>(bytes[i])];
    return out;
}

Result<QByteArray> Windows1254::encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    // Works on code points rather than UTF-16 units, so a character beyond the BMP is refused as
    // one character, not as two halves.
    const auto ucs = text.toUcs4();
    for (char32_t cp : ucs) {
        const int b = byteFor(cp);
        if (b < 0) {
            // Hexadecimal, upper case, padded to at least four digits: U+3A9 becomes "03A9".
            const QString code =
                QString::number(static_cast<uint>(cp), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            return Error{QCoreApplication::translate("Windows1254",
                                                     "\"%1\" karakteri (U+%2) Türkçe Windows kod sayfasında "
                                                     "bulunmadığı için kaydedilemez. Lütfen metinden çıkarınız.")
                             .arg(QString::fromUcs4(&cp, 1), code),
                         {}};
        }
        out.append(static_cast<char>(b));
    }
    return out;
}

bool Windows1254::canEncode(const QString &text)
{
    const auto ucs = text.toUcs4();
    for (char32_t cp : ucs)
        if (byteFor(cp) < 0)
            return false;
    return true;
}

} // namespace lorvan::text
