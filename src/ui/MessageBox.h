#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace lorvan {
struct Error;
}

namespace lorvan::ui {

// The program's one message box: fixed titles, icons and the Turkish buttons "Evet", "Hayır",
// "Tamam". Tests answer it through a responder instead of a real modal box.
class MessageBox {
public:
    enum class Icon { Information, Warning, Question, Error };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No, Closed };

    struct Request {
        QString title;
        QString text;
        Icon icon;
        Buttons buttons;
    };

    using Responder = std::function<Answer(const Request &)>;

    static Answer show(const Request &request, QWidget *parent = nullptr);

    // Shorthands for the boxes built in code (".::!::." information, ".::?::." question).
    static void information(const QString &text, QWidget *parent = nullptr);
    static bool question(const QString &text, QWidget *parent = nullptr);

    // The general error display: the error's own text (for the database, its own message).
    static void showError(const Error &error, QWidget *parent = nullptr);

    // Seam for tests: while set, no box is shown and the responder's answer is returned.
    static void setResponder(Responder responder);
    static void clearResponder();
};

} // namespace lorvan::ui
