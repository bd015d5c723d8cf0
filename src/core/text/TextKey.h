#pragma once

#include <QString>

#include <cstddef>

namespace lorvan {

// A text as the key of a hash table that takes one key per row of a large table (shared strings of
// a workbook, the comparison forms of the duplicate search). Qt's own hash of a string is built to
// withstand chosen collisions and costs more there than all the other work on a row; these texts
// are the user's own data, hashed eight bytes a step.
struct TextKey {
    QString text;

    friend bool operator==(const TextKey &a, const TextKey &b) { return a.text == b.text; }
    friend size_t qHash(const TextKey &key, size_t seed) noexcept { return hashOf(key.text, seed); }
    static size_t hashOf(const QString &text, size_t seed) noexcept;
};

} // namespace lorvan
