#pragma once

#include "db/Dataset.h"

#include <QComboBox>
#include <QPointer>

namespace lorvan::ui {

class FieldLink;

// A drop-down bound to a column. Its list is either fixed (setItems) or the values of one column
// of another dataset (setListSource), kept up to date as that dataset changes. Choosing an entry
// stores its text itself. A free box also takes typed text; a list-only box shows any stored text
// (one no longer in the list included) but changes only by choosing.
class DataComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DataComboBox(QWidget *parent = nullptr);

    void bind(db::Dataset *dataset, const QString &field);
    FieldLink *link() const { return m_link; }

    void setItems(const QStringList &items);
    void setListSource(db::Dataset *source, const QString &field);
    // The heading over the drop-down's one column (none by default).
    void setListCaption(const QString &caption);
    void setListOnly(bool listOnly);
    bool isListOnly() const { return m_listOnly; }

    QStringList items() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showValue();
    void fillFromSource();
    void userChose(const QString &text);
    void userTyped(const QString &text);

    FieldLink *m_link;
    QPointer<db::Dataset> m_source;
    QString m_sourceField;
    QString m_caption;
    bool m_listOnly = false;
    bool m_showing = false;
};

} // namespace lorvan::ui
