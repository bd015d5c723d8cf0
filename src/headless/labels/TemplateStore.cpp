/*
 * Reads and writes label templates across three tables: SABLON holds the template row, ALANLAR its
 * items keyed by SABLON_ID, and SABLON_OLCU the exact sheet lengths and the printer offset. The
 * instance side drives two datasets owned by the caller: a template list, and an items dataset
 * linked to the list's current row, for browsing, adding and deleting. The static side reads a
 * template by name, or writes single rows on a given transaction, without those datasets. Writers
 * that commit use commitRetaining and undo the transaction on failure; writeSheet leaves both to
 * its caller.
 */
#include "headless/labels/TemplateStore.h"

#include "core/text/Trim.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace lorvan::app {

namespace {

// The key column shared by all three tables, also used as the parameter name.
const QString kKey = QStringLiteral("SABLON_ID");

QString namedSql(const QString &name)
{
    // The name is inlined through Statement::quoted rather than bound as a parameter.
    return QStringLiteral("SELECT * FROM SABLON WHERE SABLON_ADI=") + db::Statement::quoted(name);
}

// Appends one row with the values and posts it; a refused value or post cancels the row.
Result<void> storeRow(db::Dataset &dataset, const labels::FieldValues &values)
{
    if (auto appended = dataset.append(); !appended)
        return appended.error();
    for (const auto &[column, value] : values) {
        if (auto set = dataset.setField(column, value); !set) {
            dataset.cancel();
            return set.error();
        }
    }
    if (auto posted = dataset.post(); !posted) {
        dataset.cancel();
        return posted.error();
    }
    return success();
}

Result<void> reopenOn(db::Dataset &dataset, const QString &sql)
{
    // Closing first lets an open dataset take the new statement; the result of the open is
    // returned as it is.
    dataset.close();
    dataset.setSelectSql(sql);
    return dataset.open();
}

QList<labels::TemplateItem> itemsOf(const db::Dataset &items)
{
    QList<labels::TemplateItem> list;
    // Rows are read by index, and each column is looked up by name for every value.
    for (int row = 0; row < items.rowCount(); ++row)
        list.append(labels::TemplateItem::fromFields(
            [&](const QString &column) { return items.value(row, items.fieldIndex(column)); }));
    return list;
}

// Pairs a SABLON_OLCU column with the ExactSheet member it holds, so that one table drives both
// readSheet and writeSheet and their column sets stay the same.
struct SheetColumn {
    const char *name;
    qint64 labels::ExactSheet::*member;
};

constexpr SheetColumn kSheetColumns[] = {
    {"SOL_BOSLUK", &labels::ExactSheet::leftMargin},      {"SAG_BOSLUK", &labels::ExactSheet::rightMargin},
    {"UST_BOSLUK", &labels::ExactSheet::topMargin},       {"ALT_BOSLUK", &labels::ExactSheet::bottomMargin},
    {"SAYFA_ENI", &labels::ExactSheet::pageWidth},        {"SAYFA_BOYU", &labels::ExactSheet::pageHeight},
    {"ETIKET_ENI", &labels::ExactSheet::labelWidth},      {"ETIKET_BOYU", &labels::ExactSheet::labelHeight},
    {"YATAY_MESAFE", &labels::ExactSheet::horizontalGap}, {"DIKEY_MESAFE", &labels::ExactSheet::verticalGap},
};

} // namespace

Result<std::optional<labels::ExactSheet>> TemplateStore::readSheet(db::Transaction *transaction, int templateId)
{
    db::Statement select(transaction, QStringLiteral("SELECT * FROM SABLON_OLCU WHERE SABLON_ID=:SABLON_ID"));
    select.setParam(kKey, templateId);
    if (auto opened = select.open(); !opened)
        return opened.error();
    // No SABLON_OLCU row means no exact sheet, not an error.
    if (!select.next())
        return std::optional<labels::ExactSheet>();
    labels::ExactSheet sheet;
    for (const SheetColumn &column : kSheetColumns) {
        const QVariant value = select.value(QLatin1String(column.name));
        // A row with a length missing is not a whole sheet; the template keeps its millimetres.
        if (value.isNull())
            return std::optional<labels::ExactSheet>();
        sheet.*column.member = value.toLongLong();
    }
    return std::optional<labels::ExactSheet>(sheet);
}

Result<QPoint> TemplateStore::readOffset(db::Transaction *transaction, int templateId)
{
    db::Statement select(transaction,
                         QStringLiteral("SELECT KAYMA_X, KAYMA_Y FROM SABLON_OLCU WHERE SABLON_ID=:SABLON_ID"));
    select.setParam(kKey, templateId);
    if (auto opened = select.open(); !opened)
        return opened.error();
    // A template with no row has no offset and reads as (0, 0).
    if (!select.next())
        return QPoint();
    // KAYMA_X and KAYMA_Y are read by position, in the order the SELECT names them.
    return QPoint(select.value(0).toInt(), select.value(1).toInt());
}

Result<void> TemplateStore::writeOffset(db::Transaction *transaction, int templateId, QPoint tenths)
{
    // UPDATE OR INSERT ... MATCHING updates the template's row if it exists and inserts it
    // otherwise. Only the two offset columns are written, so an existing row keeps its sheet
    // lengths.
    db::Statement write(transaction, QStringLiteral("UPDATE OR INSERT INTO SABLON_OLCU (SABLON_ID, KAYMA_X, KAYMA_Y) "
                                                    "VALUES (:SABLON_ID, :X, :Y) MATCHING (SABLON_ID)"));
    write.setParam(kKey, templateId);
    write.setParam(QStringLiteral("X"), tenths.x());
    write.setParam(QStringLiteral("Y"), tenths.y());
    // A failure of the statement or of the commit undoes the transaction.
    if (auto done = write.execute(); !done) {
        (void)transaction->undo();
        return done.error();
    }
    if (auto committed = transaction->commitRetaining(); !committed) {
        (void)transaction->undo();
        return committed;
    }
    return success();
}

Result<void> TemplateStore::readExtras(db::Transaction *transaction, labels::LabelTemplate &labelTemplate)
{
    // Both reads finish before the template is changed, so after an error it is left as it was.
    auto sheet = readSheet(transaction, labelTemplate.id);
    if (!sheet)
        return sheet.error();
    auto offset = readOffset(transaction, labelTemplate.id);
    if (!offset)
        return offset.error();
    // An empty optional clears any exact sheet the template had.
    labelTemplate.exact = *sheet;
    labelTemplate.offsetX = offset->x();
    labelTemplate.offsetY = offset->y();
    return success();
}

Result<void> TemplateStore::writeSheet(db::Transaction *transaction, int templateId, const labels::ExactSheet &sheet)
{
    // The key comes first, then the ten columns of kSheetColumns, with names and parameters kept
    // in step. The upsert matches on the key and leaves the offset columns of an existing row
    // alone.
    QStringList names{kKey};
    QStringList params{QStringLiteral(":") + kKey};
    for (const SheetColumn &column : kSheetColumns) {
        names << QLatin1String(column.name);
        params << QStringLiteral(":") + QLatin1String(column.name);
    }
    db::Statement insert(transaction, QStringLiteral("UPDATE OR INSERT INTO SABLON_OLCU (%1) VALUES (%2) MATCHING (%3)")
                                          .arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(',')), kKey));
    insert.setParam(kKey, templateId);
    for (const SheetColumn &column : kSheetColumns)
        insert.setParam(QLatin1String(column.name), sheet.*column.member);
    // There is no undo and no commit here; add and ShippedTemplate::addTo do both around the call.
    if (auto done = insert.execute(); !done)
        return done.error();
    return success();
}

Result<void> TemplateStore::writeStyle(db::Transaction *transaction, int itemId, const labels::TemplateItem &item)
{
    QStringList assignments;
    // Only the item's style columns are assigned, one name=:name pair each, so the rest of the
    // ALANLAR row is untouched.
    const labels::FieldValues values = item.styleValues();
    for (const auto &value : values)
        assignments << value.first + QStringLiteral("=:") + value.first;
    db::Statement update(
        transaction,
        QStringLiteral("UPDATE ALANLAR SET %1 WHERE ALANLAR_ID=:ALANLAR_ID").arg(assignments.join(QLatin1Char(','))));
    for (const auto &value : values)
        update.setParam(value.first, value.second);
    update.setParam(QStringLiteral("ALANLAR_ID"), itemId);
    if (auto done = update.execute(); !done) {
        (void)transaction->undo();
        return done.error();
    }
    if (auto committed = transaction->commitRetaining(); !committed) {
        (void)transaction->undo();
        return committed.error();
    }
    return success();
}

// Both datasets are borrowed and must outlive the store.
TemplateStore::TemplateStore(db::Dataset *templates, db::Dataset *items) : m_templates(templates), m_items(items) { }

Result<void> TemplateStore::openTemplates() { return reopenOn(*m_templates, allTemplatesSql()); }

Result<void> TemplateStore::openItemsOfCurrent()
{
    m_items->close();
    // The master link makes the items follow the list's current row; the parameter is seeded from
    // that row only when the list is open.
    m_items->setMasterLink(m_templates, kKey, kKey);
    m_items->setSelectSql(itemsOfTemplateSql());
    if (m_templates->isOpen())
        m_items->setParam(kKey, m_templates->field(kKey));
    return m_items->open();
}

void TemplateStore::closeList()
{
    // The items are closed and unlinked before the list closes, so they no longer follow it.
    m_items->close();
    m_items->setMasterLink(nullptr, QString(), QString());
    m_templates->close();
}

StoredTemplate TemplateStore::current() const
{
    const db::Dataset &templates = *m_templates;
    StoredTemplate stored;
    // The template comes from the list's current row, and the items from what the linked items
    // dataset holds now.
    stored.labelTemplate = labels::LabelTemplate::fromFields([&](const QString &c) { return templates.field(c); });
    stored.items = itemsOf(*m_items);
    if (templates.isOpen() && !templates.isEmpty()) {
        // Read beside the list; should even that fail, the template prints from its whole millimetres.
        (void)readExtras(templates.transaction(), stored.labelTemplate);
    }
    return stored;
}

Result<bool> TemplateStore::nameTaken(const QString &name)
{
    // This replaces the list's statement with the named query. When the name is taken the list is
    // closed; otherwise it stays open on that empty result, and add reopens the list itself.
    if (auto opened = reopenOn(*m_templates, namedSql(name)); !opened)
        return opened.error();
    const bool taken = m_templates->rowCount() > 0;
    if (taken)
        m_templates->close();
    return taken;
}

Result<int> TemplateStore::add(const labels::LabelTemplate &geometry, const QString &name,
                               const QList<labels::TemplateItem> &items)
{
    // The trimmed name is used for the template row and for every item.
    const QString storedName = text::Trim::blanksAndControls(name);
    if (auto opened = reopenOn(*m_templates, allTemplatesSql()); !opened)
        return opened.error();
    labels::LabelTemplate stored = geometry;
    stored.name = storedName;
    if (auto r = storeRow(*m_templates, stored.fieldValues()); !r)
        return r.error();
    // The new key is read back from the posted row.
    const int templateId = m_templates->field(kKey).toInt();
    // The exact sheet is written and committed at once; a failure of either step undoes the
    // transaction.
    if (geometry.exact) {
        db::Transaction *transaction = m_templates->transaction();
        if (auto written = writeSheet(transaction, templateId, *geometry.exact); !written) {
            (void)transaction->undo();
            return written.error();
        }
        if (auto committed = transaction->commitRetaining(); !committed) {
            (void)transaction->undo();
            return committed.error();
        }
    }

    // Items are stored through a dataset reopened on all items. Each item with its own style then
    // gets a separate style update, which commits on its own.
    if (auto opened = reopenOn(*m_items, allItemsSql()); !opened)
        return opened.error();
    for (const labels::TemplateItem &item : items) {
        if (auto r = storeRow(*m_items, item.fieldValues(templateId, storedName)); !r)
            return r.error();
        if (item.hasOwnStyle()) {
            if (auto styled =
                    writeStyle(m_items->transaction(), m_items->field(QStringLiteral("ALANLAR_ID")).toInt(), item);
                !styled)
                return styled.error();
        }
    }
    return templateId;
}

Result<void> TemplateStore::removeCurrent()
{
    // Without an open, non-empty list there is nothing to delete.
    if (!m_templates->isOpen() || m_templates->isEmpty())
        return Error{QStringLiteral("Silinecek şablon yok."), {}};
    // The key is read before remove, since the current row is gone afterwards.
    const QVariant templateId = m_templates->field(kKey);
    if (auto removed = m_templates->remove(); !removed)
        return removed;

    // Nothing reads the items of a deleted template; they go with it so that they do not pile up.
    db::Transaction *transaction = m_templates->transaction();
    // Item rows and sheet rows are deleted by the same key; the first failure returns without a
    // commit.
    for (const QString &table : {QStringLiteral("ALANLAR"), QStringLiteral("SABLON_OLCU")}) {
        db::Statement rows(transaction, QStringLiteral("DELETE FROM %1 WHERE SABLON_ID=:SABLON_ID").arg(table));
        rows.setParam(kKey, templateId);
        if (auto deleted = rows.execute(); !deleted)
            return deleted.error();
    }
    // The final commit also covers the two deletes.
    return transaction->commitRetaining();
}

Result<StoredTemplate> TemplateStore::read(db::Transaction *transaction, const QString &name)
{
    // It uses its own datasets on the given transaction, so an instance's list datasets are
    // untouched.
    db::Dataset templates(transaction);
    templates.setSelectSql(namedSql(name));
    if (auto opened = templates.open(); !opened)
        return opened.error();
    if (templates.isEmpty())
        return Error{QStringLiteral("\"%1\" adında bir şablon yok.").arg(name), {}};
    StoredTemplate stored;
    stored.labelTemplate =
        labels::LabelTemplate::fromFields([&](const QString &column) { return templates.field(column); });
    if (auto extras = readExtras(transaction, stored.labelTemplate); !extras)
        return extras.error();
    auto items = readItems(transaction, stored.labelTemplate.id);
    if (!items)
        return items.error();
    stored.items = std::move(items).value();
    return stored;
}

Result<QList<labels::TemplateItem>> TemplateStore::readItems(db::Transaction *transaction, int templateId)
{
    db::Dataset items(transaction);
    items.setSelectSql(itemsOfTemplateSql());
    // The items statement takes the template key as its parameter, the same way openItemsOfCurrent
    // supplies it from the list.
    items.setParam(kKey, templateId);
    if (auto opened = items.open(); !opened)
        return opened.error();
    return itemsOf(items);
}

} // namespace lorvan::app
