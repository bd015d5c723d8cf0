/*
 * Filters KART column names for labels, using a fixed exclusion list compared case-insensitively,
 * and checks that a text is a plain ASCII name.
 */
#include "core/labels/CardFields.h"

namespace lorvan::labels {

const QStringList &CardFields::excludedColumns()
{
    static const QStringList excluded{
        QStringLiteral("KART_ID"),     QStringLiteral("ADI"),        QStringLiteral("SOYADI"),
        QStringLiteral("NOTLAR"),      QStringLiteral("KART_RESMI"), QStringLiteral("KAYIT_TARIHI"),
        QStringLiteral("FIRMA_SAHIS"),
    };
    return excluded;
}

QStringList CardFields::offeredFrom(const QStringList &kartColumns)
{
    QStringList offered;
    for (const QString &column : kartColumns) {
        // The column is trimmed only for the comparison and kept as given.
        if (!excludedColumns().contains(column.trimmed(), Qt::CaseInsensitive))
            offered.append(column);
    }
    return offered;
}

bool CardFields::isColumnName(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Only ASCII letters count, so a name with "İ" or "ş" is refused; empty text was already
    // refused.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace lorvan::labels
