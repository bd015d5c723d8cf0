#pragma once

// What the data-aware widget tests share: a real database with the program's schema, datasets
// over KART, GRUP and NOTLAR set up the way the program's data module does, and a record of the
// message boxes the widgets showed.

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"
#include "ui/MessageBox.h"

#include <QList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace lorvan::test {

class MessageLog {
public:
    explicit MessageLog(ui::MessageBox::Answer answer = ui::MessageBox::Answer::Yes);
    ~MessageLog();
    QList<ui::MessageBox::Request> shown;
    ui::MessageBox::Answer answer;
    QStringList texts() const;
};

class EditorDatabase {
public:
    // Creates the database; returns false (after failing the test) when that does not work.
    bool create(const QString &name);

    db::Connection connection;
    std::unique_ptr<db::Transaction> transaction;

    // Datasets with select, insert, modify, delete and refresh statements and the key generator.
    std::unique_ptr<db::Dataset> kart();
    std::unique_ptr<db::Dataset> grup();
    std::unique_ptr<db::Dataset> notlar();

    void wipe();
    // Inserts and commits a row; returns its key.
    int addKart(const QVariantMap &values);
    int addGrup(const QString &name);
    QVariant scalar(const QString &sql);

private:
    QTemporaryDir m_dir;
};

} // namespace lorvan::test
