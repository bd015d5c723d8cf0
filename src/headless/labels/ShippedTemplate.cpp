/*
 * Creates the built-in address template and writes it into a database. make assembles the template
 * in memory from a catalogue sheet and one address block. addTo checks that the name is free,
 * takes keys from database generators, inserts the template row, its exact sheet and its items,
 * and commits. After the first insert, any failure undoes the transaction.
 */
#include "headless/labels/ShippedTemplate.h"

#include "core/labels/CatalogueSheet.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "headless/labels/TemplateStore.h"

namespace lorvan::app {

namespace {

Result<int> nextKey(db::Transaction *transaction, const QString &generator)
{
    // GEN_ID advances the named generator by one and returns the new value; RDB$DATABASE has one
    // row, so one value comes back.
    db::Statement next(transaction, QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator));
    auto value = next.scalar();
    if (!value)
        return value.error();
    return value->toInt();
}

Result<void> insertRow(db::Transaction *transaction, const QString &table, const labels::FieldValues &values)
{
    QStringList columns;
    QStringList params;
    // Columns and parameters are built from the same pairs in the same order, each parameter named
    // after its column: {A, B} gives (A,B) VALUES (:A,:B).
    for (const auto &value : values) {
        columns << value.first;
        params << QLatin1Char(':') + value.first;
    }
    db::Statement insert(transaction, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(table, columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
    for (const auto &value : values)
        insert.setParam(value.first, value.second);
    if (auto done = insert.execute(); !done)
        return done.error();
    return success();
}

} // namespace

StoredTemplate ShippedTemplate::make()
{
    // Avery L7160 and its equals: A4, 3 x 7 labels of 63.5 x 38.1 mm, the first at 7.21 / 15.15 mm,
    // 2.54 mm between the columns.
    const labels::CatalogueSheet sheet =
        labels::CatalogueSheet::fromLayout(21000, 29700, 3, 7, 6350, 3810, 721, 1515, 254, 0);
    StoredTemplate shipped;
    shipped.labelTemplate = sheet.toTemplate();
    shipped.labelTemplate.name = name();

    // About 2 mm inside the label's edge on every side (240 x 144 pixels at 96 dpi).
    labels::TemplateItem block;
    block.kind = labels::TemplateItem::Kind::AddressBlock;
    block.text = labels::TemplateItem::addressText({QStringLiteral("UNVANI"), QStringLiteral("ADI_SOYADI"),
                                                    QStringLiteral("IS_ADRES_1"), QStringLiteral("IS_ADRES_2"),
                                                    QStringLiteral("IS_ILCE"), QStringLiteral("IS_IL")});
    // 8 + 224 + 8 = 240 and 8 + 128 + 8 = 144, so the block leaves the same 8 pixels on every side
    // of the label.
    block.left = 8;
    block.top = 8;
    block.width = 224;
    block.height = 128;
    block.fontSize = 10;
    block.fit = labels::TemplateItem::Fit::Shrink;
    block.minimumFontSize = 6;
    shipped.items = {block};
    return shipped;
}

Result<bool> ShippedTemplate::addTo(db::Transaction *transaction)
{
    db::Statement taken(transaction, QStringLiteral("SELECT COUNT(*) FROM SABLON WHERE SABLON_ADI=:AD"));
    taken.setParam(QStringLiteral("AD"), name());
    auto count = taken.scalar();
    if (!count)
        return count.error();
    // An existing template of that name is left alone and reported as false; nothing is written.
    if (count->toInt() > 0)
        return false;

    const StoredTemplate shipped = make();
    auto templateId = nextKey(transaction, QStringLiteral("GEN_SABLON_ID"));
    if (!templateId)
        return templateId.error();
    labels::FieldValues values = shipped.labelTemplate.fieldValues();
    values.prepend({QStringLiteral("SABLON_ID"), *templateId});
    // Every failure from the first insert on goes through this, which undoes the transaction
    // before returning the error.
    const auto failed = [&](const Error &error) -> Result<bool> {
        (void)transaction->undo();
        return error;
    };
    if (auto inserted = insertRow(transaction, QStringLiteral("SABLON"), values); !inserted)
        return failed(inserted.error());
    if (shipped.labelTemplate.exact) {
        if (auto written = TemplateStore::writeSheet(transaction, *templateId, *shipped.labelTemplate.exact); !written)
            return failed(written.error());
    }
    for (const labels::TemplateItem &item : shipped.items) {
        auto itemId = nextKey(transaction, QStringLiteral("GEN_ALANLAR_ID"));
        if (!itemId)
            return failed(itemId.error());
        // Unlike TemplateStore::add, the style values go into the same insert rather than a later
        // update.
        labels::FieldValues itemValues = item.fieldValues(*templateId, name());
        itemValues.prepend({QStringLiteral("ALANLAR_ID"), *itemId});
        itemValues += item.styleValues();
        if (auto inserted = insertRow(transaction, QStringLiteral("ALANLAR"), itemValues); !inserted)
            return failed(inserted.error());
    }
    if (auto committed = transaction->commitRetaining(); !committed)
        return failed(committed.error());
    return true;
}

} // namespace lorvan::app
