#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace lorvan::ui::scheduler {

// The question asked before an occurrence of a series is opened or deleted: this occurrence or the
// whole series. Tests answer it through a responder instead of the dialog.
class RecurringChoice {
public:
    enum class Purpose { Open, Delete };
    enum class Answer { Occurrence, Series, Cancel };
    using Responder = std::function<Answer(Purpose, const QString &caption)>;

    static Answer ask(QWidget *parent, Purpose purpose, const QString &caption);

    // The window's title, its text and the two choices, from the scheduler's texts.
    static QString title(Purpose purpose);
    static QString question(Purpose purpose, const QString &caption);
    static QString occurrenceChoice(Purpose purpose);
    static QString seriesChoice(Purpose purpose);

    static void setResponder(Responder responder);
    static void clearResponder();
};

} // namespace lorvan::ui::scheduler
