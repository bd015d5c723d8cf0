#include "headless/labels/TemplateStore.h"

#include "core/text/Trim.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace lorvan::app {

namespace {

const QString kKey = QStringLiteral("SABLON_ID");

QString namedSql(const QString &name)
{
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
    dataset.close();
    dataset.setSelectSql(sql);
    return dataset.open();
}

QList<labels::TemplateItem> itemsOf(const db::Dataset &items)
{
    QList<labels::TemplateItem> list;
    for (int row = 0; row < items.rowCount(); ++row)
        list.append(labels::TemplateItem::fromFields(
            [&](const QString &column) { return items.value(row, items.fieldIndex(column)); }));
    return list;
}

} // namespace

TemplateStore::TemplateStore(db::Dataset *templates, db::Dataset *items) : m_templates(templates), m_items(items) { }

Result<void> TemplateStore::openTemplates() { return reopenOn(*m_templates, allTemplatesSql()); }

Result<void> TemplateStore::openItemsOfCurrent()
{
    m_items->close();
    m_items->setMasterLink(m_templates, kKey, kKey);
    m_items->setSelectSql(itemsOfTemplateSql());
    if (m_templates->isOpen())
        m_items->setParam(kKey, m_templates->field(kKey));
    return m_items->open();
}

void TemplateStore::closeList()
{
    m_items->close();
    m_items->setMasterLink(nullptr, QString(), QString());
    m_templates->close();
}

StoredTemplate TemplateStore::current() const
{
    const db::Dataset &templates = *m_templates;
    StoredTemplate stored;
    stored.labelTemplate = labels::LabelTemplate::fromFields([&](const QString &c) { return templates.field(c); });
    stored.items = itemsOf(*m_items);
    return stored;
}

Result<bool> TemplateStore::nameTaken(const QString &name)
{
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
    const QString storedName = text::Trim::blanksAndControls(name);
    if (auto opened = reopenOn(*m_templates, allTemplatesSql()); !opened)
        return opened.error();
    labels::LabelTemplate stored = geometry;
    stored.name = storedName;
    if (auto r = storeRow(*m_templates, stored.fieldValues()); !r)
        return r.error();
    const int templateId = m_templates->field(kKey).toInt();

    if (auto opened = reopenOn(*m_items, allItemsSql()); !opened)
        return opened.error();
    for (const labels::TemplateItem &item : items) {
        if (auto r = storeRow(*m_items, item.fieldValues(templateId, storedName)); !r)
            return r.error();
    }
    return templateId;
}

Result<void> TemplateStore::removeCurrent()
{
    if (!m_templates->isOpen() || m_templates->isEmpty())
        return Error{QStringLiteral("Silinecek şablon yok."), {}};
    const QVariant templateId = m_templates->field(kKey);
    if (auto removed = m_templates->remove(); !removed)
        return removed;

    // Nothing reads the items of a deleted template; they go with it so that they do not pile up.
    db::Transaction *transaction = m_templates->transaction();
    db::Statement items(transaction, QStringLiteral("DELETE FROM ALANLAR WHERE SABLON_ID=:SABLON_ID"));
    items.setParam(kKey, templateId);
    if (auto deleted = items.execute(); !deleted)
        return deleted.error();
    return transaction->commitRetaining();
}

Result<StoredTemplate> TemplateStore::read(db::Transaction *transaction, const QString &name)
{
    db::Dataset templates(transaction);
    templates.setSelectSql(namedSql(name));
    if (auto opened = templates.open(); !opened)
        return opened.error();
    if (templates.isEmpty())
        return Error{QStringLiteral("\"%1\" adında bir şablon yok.").arg(name), {}};
    StoredTemplate stored;
    stored.labelTemplate =
        labels::LabelTemplate::fromFields([&](const QString &column) { return templates.field(column); });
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
    items.setParam(kKey, templateId);
    if (auto opened = items.open(); !opened)
        return opened.error();
    return itemsOf(items);
}

} // namespace lorvan::app
