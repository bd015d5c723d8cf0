#pragma once

#include <QHashFunctions>
#include <QRgb>
#include <QString>

namespace lorvan::report {

// How a prepared text is drawn. Prepared pages refer to styles by index, so a page stays small.
struct TextStyle {
    QString family;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int flags = 0; // Qt::Alignment | Qt::TextWordWrap
    QRgb color = 0xff000000;

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

inline size_t qHash(const TextStyle &s, size_t seed = 0)
{
    return qHashMulti(seed, s.family, s.size, s.bold, s.italic, s.underline, s.flags, s.color);
}

} // namespace lorvan::report
