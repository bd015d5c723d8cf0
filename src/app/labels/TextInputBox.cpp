/*
 * Asks for one line of text, either through an installed responder or through a modal QInputDialog
 * with Turkish button captions. The responder sits in one function-local static that ask,
 * setResponder and clearResponder all share. While a responder is set, ask never opens a dialog.
 */
#include "app/labels/TextInputBox.h"

#include <QInputDialog>

namespace lorvan::app {

namespace {

TextInputBox::Responder &responder()
{
    static TextInputBox::Responder r;
    return r;
}

} // namespace

std::optional<QString> TextInputBox::ask(const Request &request, QWidget *parent)
{
    // An empty std::function tests false, so after clearResponder the real dialog is used again.
    if (responder())
        return responder()(request);

    QInputDialog box(parent);
    box.setObjectName(QStringLiteral("TextInputBox"));
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(request.title);
    box.setLabelText(request.prompt);
    box.setTextValue(request.text);
    box.setOkButtonText(QStringLiteral("Tamam"));
    box.setCancelButtonText(QStringLiteral("İptal"));
    // Any result other than Accepted gives no value, and that includes closing the window.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

void TextInputBox::setResponder(Responder r) { responder() = std::move(r); }

void TextInputBox::clearResponder() { responder() = nullptr; }

} // namespace lorvan::app
