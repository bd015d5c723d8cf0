#pragma once

#include <QLineEdit>

namespace lorvan::db {
class Dataset;
}

namespace lorvan::ui {

class FieldLink;

// A one-line text box bound to a column: shows the current row's value, and every change the user
// makes goes to the row at once (starting editing). Empty text is stored as no value.
class DataTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DataTextBox(QWidget *parent = nullptr);

    void bind(db::Dataset *dataset, const QString &field);
    FieldLink *link() const { return m_link; }

protected:
    // The Turkish edit menu instead of the toolkit's own.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showValue();
    void userEdited(const QString &text);

    FieldLink *m_link;
};

} // namespace lorvan::ui
