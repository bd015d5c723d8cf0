/*
 * Fills an icon-mode list with the current card's contact fields and turns double-clicks on web
 * and mail items into desktop openings. rebuild reads each kFields entry from the dataset's
 * current row, skips null or empty values, and tags every item with its Kind under KindRole.
 * activate reads that tag back and never looks at the text to decide.
 */
#include "app/main/ContactList.h"

#include "app/main/CardIcons.h"
#include "db/Dataset.h"
#include "platform/UrlOpener.h"

namespace lorvan::app {

namespace {

// One contact column: its field name, the Turkish prefix put before its value, and the kind that
// picks its icon.
struct ContactField {
    const char *field;
    const char *prefix;
    ContactList::Kind kind;
};

// IS_DAHILI_1 and IS_DAHILI_2 (extensions) are not shown.
const ContactField kFields[] = {
    {"IS_TEL_1", "İş-", ContactList::Kind::Telephone},
    {"IS_TEL_2", "İş-", ContactList::Kind::Telephone},
    {"EV_TEL", "Ev-", ContactList::Kind::Telephone},
    {"FAKS", "Faks-", ContactList::Kind::Fax},
    {"CEP_TEL_1", "Cep-", ContactList::Kind::Mobile},
    {"CEP_TEL_2", "Cep-", ContactList::Kind::Mobile},
    {"MAIL", "", ContactList::Kind::Mail},
    {"WEB", "", ContactList::Kind::Web},
};

QIcon iconFor(ContactList::Kind kind)
{
    switch (kind) {
    case ContactList::Kind::Telephone:
        return CardIcons::telephone();
    case ContactList::Kind::Fax:
        return CardIcons::fax();
    case ContactList::Kind::Mobile:
        return CardIcons::mobile();
    case ContactList::Kind::Mail:
        return CardIcons::mail();
    case ContactList::Kind::Web:
        return CardIcons::web();
    }
    return {};
}

} // namespace

ContactList::ContactList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("KisiBilgileri"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(48, 48));
    setGridSize(QSize(150, 80));
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Double-clicks go through activate, and its return value is ignored here.
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { activate(item); });
}

void ContactList::rebuild(const db::Dataset &dataset)
{
    // Old items are dropped first, so a dataset with no rows or no current row leaves the list
    // empty.
    clear();
    if (dataset.isEmpty() || dataset.currentRow() < 0)
        return;
    for (const ContactField &f : kFields) {
        const QVariant v = dataset.field(QString::fromLatin1(f.field));
        const QString text = v.isNull() ? QString() : v.toString();
        if (text.isEmpty()) // blanks alone still count as a value
            continue;
        // A value of 5551234 in IS_TEL_1 becomes the item text İş-5551234 with the telephone icon.
        // Passing this as the parent adds the item to the list.
        auto *item = new QListWidgetItem(iconFor(f.kind), QString::fromUtf8(f.prefix) + text, this);
        item->setData(KindRole, QVariant::fromValue(f.kind));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

ContactList::Kind ContactList::kindOf(const QListWidgetItem *item) { return item->data(KindRole).value<Kind>(); }

bool ContactList::activate(const QListWidgetItem *item)
{
    if (!item)
        return false;
    // An opening the desktop refuses is not reported.
    switch (kindOf(item)) {
    // Web and mail items have an empty prefix, so their text is the field value unchanged.
    case Kind::Web:
        (void)platform::UrlOpener::current().open(item->text());
        return true;
    case Kind::Mail:
        (void)platform::UrlOpener::current().open(QStringLiteral("mailto:") + item->text());
        return true;
    default:
        return false;
    }
}

} // namespace lorvan::app
