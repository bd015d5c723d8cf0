#include "core/text/Turkish.h"

#include <array>

namespace lorvan::text {

namespace {

// Byte table of the upper-casing: only the letters the rule names move.
struct UpperBytes {
    std::array<unsigned char, 256> map{};
    constexpr UpperBytes()
    {
        for (int b = 0; b < 256; ++b)
            map[b] = static_cast<unsigned char>(b);
        for (int b = 'a'; b <= 'z'; ++b)
            map[b] = static_cast<unsigned char>(b - 32);
        map['i'] = 221; // İ
        map[231] = 199; // ç -> Ç
        map[240] = 208; // ğ -> Ğ
        map[246] = 214; // ö -> Ö
        map[252] = 220; // ü -> Ü
        map[253] = 73; // ı -> I
        map[254] = 222; // ş -> Ş
    }
};
constexpr UpperBytes kUpperBytes;

constexpr char16_t upperChar(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return c == u'i' ? char16_t(0x0130) : char16_t(c - 32);
    switch (c) {
    case 0x00E7:
        return 0x00C7; // ç
    case 0x011F:
        return 0x011E; // ğ
    case 0x00F6:
        return 0x00D6; // ö
    case 0x00FC:
        return 0x00DC; // ü
    case 0x0131:
        return u'I'; // ı
    case 0x015F:
        return 0x015E; // ş
    default:
        return c;
    }
}

// Primary weights. Letters sit on their place in the Turkish alphabet (with q, w, x where the Latin
// alphabet has them); accented letters that are not Turkish share their base letter's place and are
// told apart only by the tie-break. Digits come before letters, punctuation before digits,
// everything outside the table after the letters in code order.
constexpr char32_t kOther = 0x10000;

struct Weights {
    static constexpr int kSize = 0x180; // Basic Latin, Latin-1, Latin Extended-A
    std::array<char32_t, kSize> w{};

    static constexpr const char16_t *kAlphabet = u"abc\u00E7defg\u011Fh\u0131ijklmno\u00F6pqrs\u015Ftu\u00FCvwxyz";

    constexpr Weights()
    {
        for (int c = 0; c < kSize; ++c)
            w[c] = kOther + c;
        for (int c = 0; c < 0x80; ++c)
            w[c] = 1 + c; // punctuation and controls keep code order
        w[0x00A0] = w[u' ']; // a no-break space pasted from elsewhere is still a blank
        for (int d = 0; d < 10; ++d)
            w[u'0' + d] = 0x100 + d;
        for (int i = 0; kAlphabet[i]; ++i)
            w[kAlphabet[i]] = 0x200 + 2 * i;
        // Upper case letters and the Turkish capitals.
        for (int c = 'A'; c <= 'Z'; ++c)
            w[c] = w[c + 32];
        w[u'I'] = w[0x0131]; // I is the capital of ı
        w[0x0130] = w[u'i']; // İ is the capital of i
        w[0x00C7] = w[0x00E7];
        w[0x011E] = w[0x011F];
        w[0x00D6] = w[0x00F6];
        w[0x00DC] = w[0x00FC];
        w[0x015E] = w[0x015F];
        // Accented letters of other languages (â, î, û in Turkish words among them): base letter.
        constexpr struct {
            char16_t from;
            char16_t last;
            char16_t base;
        } kAccented[] = {
            {0x00C0, 0x00C5, u'a'}, {0x00E0, 0x00E5, u'a'}, {0x00C8, 0x00CB, u'e'}, {0x00E8, 0x00EB, u'e'},
            {0x00CC, 0x00CF, u'i'}, {0x00EC, 0x00EF, u'i'}, {0x00D2, 0x00D5, u'o'}, {0x00F2, 0x00F5, u'o'},
            {0x00D9, 0x00DB, u'u'}, {0x00F9, 0x00FB, u'u'}, {0x00D1, 0x00D1, u'n'}, {0x00F1, 0x00F1, u'n'},
            {0x00DD, 0x00DD, u'y'}, {0x00FD, 0x00FD, u'y'}, {0x00FF, 0x00FF, u'y'}, {0x0178, 0x0178, u'y'},
            {0x00D8, 0x00D8, u'o'}, {0x00F8, 0x00F8, u'o'}, {0x0160, 0x0161, u's'}, {0x017D, 0x017E, u'z'},
        };
        for (const auto &r : kAccented)
            for (int c = r.from; c <= r.last; ++c)
                w[c] = w[r.base];
    }
};
constexpr Weights kWeights;

inline char32_t weight(char16_t c) { return c < Weights::kSize ? kWeights.w[c] : kOther + c; }

} // namespace

QByteArray Turkish::buyukYapBytes(const QByteArray &win1254)
{
    QByteArray out(win1254.size(), Qt::Uninitialized);
    const auto *src = reinterpret_cast<const unsigned char *>(win1254.constData());
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    for (qsizetype i = 0; i < win1254.size(); ++i)
        dst[i] = kUpperBytes.map[src[i]];
    return out;
}

QString Turkish::buyukYap(const QString &text)
{
    QString out(text.size(), Qt::Uninitialized);
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    auto *dst = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        dst[i] = upperChar(src[i]);
    return out;
}

QString Turkish::lower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c == u'I')
            c = QChar(0x0131);
        else if (c == QChar(0x0130))
            c = u'i';
        else if (!c.isSurrogate())
            c = c.toLower();
    }
    // Characters outside the BMP: leave to Qt, they have no Turkish rule.
    return out;
}

int Turkish::compare(const QString &a, const QString &b) { return compare(QStringView(a), QStringView(b)); }

int Turkish::compare(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char32_t wa = weight(pa[i]);
        const char32_t wb = weight(pb[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Same letters: the first differing character decides, lower case before upper case.
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i]) {
            const bool upperA = upperChar(pa[i]) == pa[i];
            const bool upperB = upperChar(pb[i]) == pb[i];
            if (upperA != upperB)
                return upperA ? 1 : -1;
            return pa[i] < pb[i] ? -1 : 1;
        }
    }
    return 0;
}

} // namespace lorvan::text
