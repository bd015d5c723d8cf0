#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace lorvan::db {
class Dataset;
}

namespace lorvan::ui {

class CalendarPopup;
class FieldLink;

// A date box bound to a column: the date as "dd.MM.yyyy" and a button that drops down a calendar.
// A typed date goes to the row as soon as it is a whole valid date, an emptied box clears the
// value; text that is no date is kept and answered with "Geçersiz Tarih" when the box is left.
// The time of day of a stored value is not shown and not changed by the box.
class DataDateBox : public QWidget {
    Q_OBJECT
public:
    explicit DataDateBox(QWidget *parent = nullptr);

    void bind(db::Dataset *dataset, const QString &field);
    FieldLink *link() const { return m_link; }

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *dropDownButton() const { return m_button; }
    CalendarPopup *popup() const { return m_popup; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The date the box shows; invalid when empty or not a date.
    QDate date() const;
    static QDate parse(const QString &text);

    void showPopup();

private:
    void showValue();
    void userEdited(const QString &text);
    void editingDone();
    void handDate(const QDate &date);

    FieldLink *m_link;
    QLineEdit *m_edit;
    QToolButton *m_button;
    CalendarPopup *m_popup;
    bool m_readOnly = false;
    bool m_invalidPending = false;
};

} // namespace lorvan::ui
