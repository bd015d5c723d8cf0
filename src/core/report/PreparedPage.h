#pragma once

#include "core/report/DrawItem.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>

namespace lorvan::report {

// A finished page: its paper size in millimetres and what to draw on it.
class PreparedPage {
public:
    PreparedPage() = default;
    explicit PreparedPage(const QSizeF &paperMm) : m_paperMm(paperMm) { }

    QSizeF paperSize() const { return m_paperMm; }
    const QList<DrawItem> &items() const { return m_items; }
    QList<DrawItem> &items() { return m_items; }
    void add(DrawItem item) { m_items.append(std::move(item)); }

    // A compact binary form; the prepared report keeps pages this way (in memory or in a temporary file).
    QByteArray serialize() const;
    static PreparedPage deserialize(const QByteArray &data);

private:
    QSizeF m_paperMm;
    QList<DrawItem> m_items;
};

} // namespace lorvan::report
