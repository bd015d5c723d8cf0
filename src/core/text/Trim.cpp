/*
 * Strips every character at or below U+0020 from both ends by moving two indices inward, then
 * copies the span between them once.
 */
#include "core/text/Trim.h"

namespace lorvan::text {

namespace {

bool isBlankOrControl(QChar c) { return c.unicode() <= 0x20; }

} // namespace

QString Trim::blanksAndControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    // Stops at begin, so an all-blank text returns empty.
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace lorvan::text
