#pragma once

#include "core/Result.h"
#include "db/Dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

namespace lorvan::ui {

// Ties one editor widget to one column of a Dataset: it says when the editor must show the
// current row's value again and hands what the user typed to the row at once.
// A value the row refuses (code page, length, a broken date) is reported once with its message
// and the editor keeps showing it; handAll() offers such values again before a store, so that
// nothing is stored while an editor still shows something else.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget *editor);

    void bind(db::Dataset *dataset, const QString &field);
    db::Dataset *dataset() const { return m_dataset; }
    QString field() const { return m_field; }
    QWidget *editor() const { return m_editor; }

    // The current row's value (the pending one while editing); invalid without a row.
    QVariant value() const;
    bool hasRow() const;

    // Hands a value to the row, starting editing when browsing (on an empty set: a new row, as
    // data-aware editors do). A refusal is shown unless quiet, and the error returned.
    Result<void> hand(const QVariant &value, bool quiet = false);
    // Starts editing without changing a value (typing that does not make a value yet).
    Result<void> startEditing();

    // True while the editor shows a value the row refused.
    bool isRefused() const { return m_refused; }
    // What the editor shows, for handAll(); set by the editor.
    void setDisplayed(std::function<QVariant()> displayed) { m_displayed = std::move(displayed); }
    // Offers the editor's refused value again; an editor without one succeeds.
    Result<void> handAgain();

    // Every link below root whose editor shows a refused value hands it again; the first error
    // is returned (and shown), the rest stay marked.
    static Result<void> handAll(QWidget *root);

signals:
    // The editor must show value() again.
    void refreshNeeded();

private:
    void refresh();

    QWidget *m_editor;
    QPointer<db::Dataset> m_dataset;
    QString m_field;
    bool m_handing = false;
    bool m_refused = false;
    bool m_refusalShown = false;
    std::function<QVariant()> m_displayed;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace lorvan::ui
