#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace lorvan::app {

// A modal box asking for one line of text, with the buttons "Tamam" and "İptal".
// Tests answer it through a responder instead of a real modal box.
class TextInputBox {
public:
    struct Request {
        QString title;
        QString prompt;
        QString text;
    };

    // The typed text on "Tamam" (untrimmed, possibly empty); nothing on "İptal" or closing.
    using Responder = std::function<std::optional<QString>(const Request &)>;

    static std::optional<QString> ask(const Request &request, QWidget *parent = nullptr);

    static void setResponder(Responder responder);
    static void clearResponder();
};

} // namespace lorvan::app
