#include "headless/reportdoc/PageSearch.h"

#include "core/report/PreparedReport.h"

namespace lorvan::report {

QString PageSearch::fold(const QString &text)
{
    QString folded = text;
    // Before the general lower-casing, which would turn "I" into "i" and "İ" into "i" plus a combining dot.
    folded.replace(QChar(0x0130), QLatin1Char('i'));
    folded.replace(QLatin1Char('I'), QChar(0x0131));
    return folded.toLower();
}

PageSearch::Hit PageSearch::findNext(const QString &text, int page, int item) const
{
    const int count = m_report.pageCount();
    if (text.isEmpty() || count == 0)
        return {};
    const QString needle = fold(text);
    if (page < 0 || page >= count) {
        page = 0;
        item = -1;
    }
    // One round over all pages, back to the start page's items before the starting point.
    for (int step = 0; step <= count; ++step) {
        const int index = (page + step) % count;
        const PreparedPage prepared = m_report.page(index);
        const auto &items = prepared.items();
        const int from = step == 0 ? item + 1 : 0;
        const int to = step == count ? item + 1 : int(items.size());
        for (int i = from; i < to && i < int(items.size()); ++i) {
            const DrawItem &d = items.at(i);
            if (d.kind == DrawItem::Text && fold(d.text).contains(needle))
                return Hit{index, i, d.rect};
        }
    }
    return {};
}

} // namespace lorvan::report
