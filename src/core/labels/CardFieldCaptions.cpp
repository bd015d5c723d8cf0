#include "core/labels/CardFieldCaptions.h"

#include "core/text/CardCaptions.h"

#include <QHash>

namespace lorvan::labels {

namespace {

// What a label may show beyond the card's own fields, and the one field the card window names
// otherwise than lists and files do: its group box says "Grup", where they head the column "Grubu".
const QHash<QString, QString> &ownCaptions()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("ADI_SOYADI"), QStringLiteral("Adı Soyadı")},
        {QStringLiteral("GRUP"), QStringLiteral("Grup")},
        {QStringLiteral("SEC"), QStringLiteral("Seç")},
    };
    return table;
}

} // namespace

QString CardFieldCaptions::caption(const QString &column)
{
    const QString key = column.toUpper();
    if (const auto own = ownCaptions().constFind(key); own != ownCaptions().constEnd())
        return *own;
    const QString shared = text::CardCaptions::of(key);
    return shared.isEmpty() ? column : shared;
}

bool CardFieldCaptions::hasCaption(const QString &column)
{
    const QString key = column.toUpper();
    return ownCaptions().contains(key) || !text::CardCaptions::of(key).isEmpty();
}

} // namespace lorvan::labels
