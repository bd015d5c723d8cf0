/*
 * Folds the seed and the length together, then mixes in each four-character word by xor, multiply
 * and shift, and takes the zero-padded tail of zero to three characters last.
 */
#include "core/text/TextKey.h"

#include <cstring>

namespace lorvan {

size_t TextKey::hashOf(const QString &text, size_t seed) noexcept
{
    const QChar *p = text.constData();
    qsizetype n = text.size();
    quint64 h = quint64(seed) ^ (quint64(n) * 0x9E3779B97F4A7C15ull);
    for (; n >= 4; n -= 4, p += 4) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    quint64 w = 0;
    std::memcpy(&w, p, size_t(n) * sizeof(QChar));
    h = (h ^ w) * 0x94D049BB133111EBull;
    return size_t(h ^ (h >> 29));
}

} // namespace lorvan
