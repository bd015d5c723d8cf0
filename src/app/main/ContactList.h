#pragma once

#include <QListWidget>

namespace lorvan::db {
class Dataset;
}

namespace lorvan::app {

// "Kişi Bilgileri": the current card's phone numbers, fax, mail and web address as large icons with
// their text. The icon, not the text, decides what a double-click does: a web item goes to the
// desktop's handler as it is, a mail item as a "mailto:" link, the others do nothing.
class ContactList : public QListWidget {
    Q_OBJECT
public:
    enum class Kind { Telephone, Fax, Mobile, Mail, Web };
    Q_ENUM(Kind)

    static constexpr int KindRole = Qt::UserRole + 1;

    explicit ContactList(QWidget *parent = nullptr);

    // Rebuilds the items from the dataset's current row; empty when the dataset has no rows.
    void rebuild(const db::Dataset &dataset);

    static Kind kindOf(const QListWidgetItem *item);
    // What a double-click on the item does; returns whether anything was handed to the desktop.
    bool activate(const QListWidgetItem *item);
};

} // namespace lorvan::app
