#pragma once

#include <QRectF>
#include <QString>

namespace lorvan::report {

class PreparedReport;

// Finds text on prepared pages, page after page, as the preview's "Bul" does. Letter case is ignored the
// Turkish way (I/ı and İ/i are pairs).
class PageSearch {
public:
    struct Hit {
        int page = -1;
        int item = -1;
        QRectF rect; // report units on the page
        bool isValid() const { return page >= 0; }
    };

    explicit PageSearch(const PreparedReport &report) : m_report(report) { }

    // The first text after (page, item) that holds the text, going on from the first page after the last;
    // an invalid hit when no page holds it. Start with item -1 to include a page's first item.
    Hit findNext(const QString &text, int page, int item) const;

    static QString fold(const QString &text);

private:
    const PreparedReport &m_report;
};

} // namespace lorvan::report
