/*
 * Field access and naming for a card held as a map from column names to values.
 */
#include "headless/cardio/CardRecord.h"

#include <QByteArray>
#include <QDate>

namespace lorvan::cardio {

bool CardRecord::has(const QString &field) const
{
    const QVariant v = fields.value(field);
    if (v.isNull())
        return false;
    // Filled depends on the type: bytes non-empty, a date valid, anything else non-blank after
    // trimming, so "  " is not filled although set() keeps it.
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return !v.toByteArray().isEmpty();
    case QMetaType::QDate:
        return v.toDate().isValid();
    default:
        return !v.toString().trimmed().isEmpty();
    }
}

void CardRecord::set(const QString &field, const QVariant &value)
{
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        fields.remove(field);
    else
        fields.insert(field, value);
}

QString CardRecord::label() const
{
    // ADI "Ali" with no SOYADI gives "Ali": the outer trim drops the joining space.
    const QString name =
        (text(QStringLiteral("ADI")).trimmed() + QLatin1Char(' ') + text(QStringLiteral("SOYADI")).trimmed()).trimmed();
    if (!name.isEmpty())
        return name;
    const QString firm = text(QStringLiteral("UNVANI")).trimmed();
    return firm.isEmpty() ? QStringLiteral("(adsız)") : firm;
}

} // namespace lorvan::cardio
