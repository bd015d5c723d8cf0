#pragma once

#include <QPlainTextEdit>

namespace lorvan::db {
class Dataset;
}

namespace lorvan::ui {

class FieldLink;

// A multi-line plain-text box bound to a column, handing every change to the row at once.
class DataMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DataMemo(QWidget *parent = nullptr);

    void bind(db::Dataset *dataset, const QString &field);
    FieldLink *link() const { return m_link; }

protected:
    // The Turkish edit menu instead of the toolkit's own.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showValue();
    void userEdited();

    FieldLink *m_link;
    bool m_showing = false;
};

} // namespace lorvan::ui
