#pragma once

#include "core/Result.h"
#include "core/labels/LabelTemplate.h"
#include "core/labels/TemplateItem.h"
#include "headless/labels/StoredTemplate.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <optional>

namespace lorvan::db {
class Dataset;
class Transaction;
} // namespace lorvan::db

namespace lorvan::app {

// Every read and write of the label templates (SABLON), their exact sheets (SABLON_OLCU) and their
// items (ALANLAR).
//
// Stores and deletions go through the two datasets it is given, which carry the tables' insert and delete
// statements and key generators; whoever owns them commits after each post and deletion (in the program,
// the data module's SablonTB and AlanTB, committed at once by the data module). The deletion of a
// template's items, which no dataset does, is committed here on the same transaction.
//
//     TemplateStore store(&dm.SablonTB, &dm.AlanTB);
//     if (auto taken = store.nameTaken(name); taken && !*taken)
//         store.add(geometry, name, items);
class TemplateStore {
public:
    TemplateStore(db::Dataset *templates, db::Dataset *items);

    static QString allTemplatesSql() { return QStringLiteral("SELECT * FROM SABLON"); }
    static QString allItemsSql() { return QStringLiteral("SELECT * FROM ALANLAR"); }
    static QString itemsOfTemplateSql() { return QStringLiteral("SELECT * FROM ALANLAR WHERE SABLON_ID=:SABLON_ID"); }

    // The list of every template (the templates dataset, in the order the database returns them), and the
    // items dataset made its detail: it follows the current template.
    Result<void> openTemplates();
    Result<void> openItemsOfCurrent();
    // Closes both and removes the link.
    void closeList();
    // The current template of the list with its items.
    StoredTemplate current() const;

    // Whether a template has exactly this name (letter case counts). Asks through the templates
    // dataset, which is closed again when the name is taken.
    Result<bool> nameTaken(const QString &name);

    // A new template under the (trimmed) name with its items, in their order: the SABLON row first, its
    // exact sheet when it has one (committed at once, like every row), then one ALANLAR row per item carrying the new
    // key, each posted (and so committed) before the next. A refused value stops there with the datasets' own message;
    // what was posted before stays stored. Returns the new template's key. Both datasets stay open on the whole tables.
    Result<int> add(const labels::LabelTemplate &geometry, const QString &name,
                    const QList<labels::TemplateItem> &items);

    // Deletes the list's current template and then its items. A refused deletion of the template leaves
    // everything as it was.
    Result<void> removeCurrent();

    // An item's own style, written to its stored row and committed.
    static Result<void> writeStyle(db::Transaction *transaction, int itemId, const labels::TemplateItem &item);
    // A template and its items by the template's name (exact, as stored), read through datasets of its own
    // on the transaction.
    static Result<StoredTemplate> read(db::Transaction *transaction, const QString &name);
    static Result<QList<labels::TemplateItem>> readItems(db::Transaction *transaction, int templateId);

    // A template's exact sheet (SABLON_OLCU, see db::SchemaExtensions); none when it has no row.
    static Result<std::optional<labels::ExactSheet>> readSheet(db::Transaction *transaction, int templateId);
    // A template's exact sheet and printer offset, as readSheet and readOffset find them.
    static Result<void> readExtras(db::Transaction *transaction, labels::LabelTemplate &labelTemplate);
    // A template's printer offset in 0.1 mm, {0, 0} without one.
    static Result<QPoint> readOffset(db::Transaction *transaction, int templateId);
    // Stores a template's printer offset in 0.1 mm and commits it.
    static Result<void> writeOffset(db::Transaction *transaction, int templateId, QPoint tenths);
    // Stores (or replaces) a template's exact sheet; the caller commits.
    static Result<void> writeSheet(db::Transaction *transaction, int templateId, const labels::ExactSheet &sheet);

private:
    db::Dataset *m_templates;
    db::Dataset *m_items;
};

} // namespace lorvan::app
