#pragma once

#include <QDate>
#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;

namespace lorvan::ui::scheduler {

// "Tarihe Git": a date and the calendar to show it in. Tests answer it through a responder.
class GoToDateDialog : public QDialog {
    Q_OBJECT
public:
    // The calendars of "&Göster:", in their order.
    enum class Show { Day, Week, Month, WorkWeek };
    struct Choice {
        QDate date;
        Show show = Show::Day;
    };
    using Responder = std::function<std::optional<Choice>(const QDate &current)>;

    explicit GoToDateDialog(const QDate &current, QWidget *parent = nullptr);
    Choice choice() const;

    static std::optional<Choice> ask(QWidget *parent, const QDate &current);
    static void setResponder(Responder responder);
    static void clearResponder();

private:
    QDateEdit *m_date;
    QComboBox *m_show;
};

} // namespace lorvan::ui::scheduler
