/*
 * Turns the current row of a report data source into vCard 3.0 text: columns go into a CardRecord,
 * VCardMapping makes properties of it, and VCardWriter writes each as a folded line.
 */
#include "headless/cardio/CardQrVCard.h"

#include "core/report/DataSource.h"
#include "headless/cardio/CardRecord.h"
#include "headless/cardio/VCardMapping.h"
#include "headless/cardio/VCardWriter.h"

#include <QDate>

namespace lorvan::cardio {

QString CardQrVCard::text(const report::DataSource &row)
{
    CardRecord record;
    const QStringList names = row.fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString column = names.at(i).toUpper();
        if (column == QLatin1String("KART_RESMI") || column == QLatin1String("NOTLAR"))
            continue;
        const QVariant value = row.value(i);
        if (value.isNull() || !value.isValid())
            continue;
        // Dates come from the database with a time of day; BDAY wants the day.
        record.fields.insert(column, value.typeId() == QMetaType::QDateTime ? QVariant(value.toDate()) : value);
    }
    // vCard lines end in CRLF.
    QByteArray out = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    for (const VCardProperty &property : VCardMapping::fromRecord(record, VCardMapping::Version::V30)) {
        // X- properties and binary ones are dropped even when the mapping produces them.
        if (property.name.startsWith(QLatin1String("X-"), Qt::CaseInsensitive) || property.isBinary)
            continue;
        out += VCardWriter::fold(VCardWriter::contentLine(property)) + "\r\n";
    }
    out += "END:VCARD\r\n";
    return QString::fromUtf8(out);
}

} // namespace lorvan::cardio
