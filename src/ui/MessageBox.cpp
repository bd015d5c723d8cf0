/*
 * Builds a modal dialog from a Request, runs it and returns which button closed it; while a
 * responder is set, the responder answers instead and no dialog is built. The shorthands fill in
 * fixed titles, icons and button sets and all go through show, so the responder covers them too.
 */
#include "ui/MessageBox.h"

#include "core/Result.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lorvan::ui {

namespace {

MessageBox::Responder &responder()
{
    // Function-local static: one responder for the whole program, empty until setResponder; an
    // empty std::function converts to false, so show then builds a real box.
    static MessageBox::Responder r;
    return r;
}

QStyle::StandardPixmap pixmapFor(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageBox::Icon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MessageBox::Icon::Question:
        return QStyle::SP_MessageBoxQuestion;
    case MessageBox::Icon::Error:
        return QStyle::SP_MessageBoxCritical;
    }
    // Reached only for a value outside the enumerators; falls back to the information icon.
    return QStyle::SP_MessageBoxInformation;
}

} // namespace

MessageBox::Answer MessageBox::show(const Request &request, QWidget *parent)
{
    if (responder())
        return responder()(request);

    // Parented to the caller's top-level window, or to the active window when no parent is given.
    QDialog box(parent ? parent->window() : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(request.title);
    box.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    box.setModal(true);

    auto *title = new QLabel(request.title, &box);
    title->setObjectName(QStringLiteral("MessageBoxTitle"));
    title->setAlignment(Qt::AlignCenter);

    auto *icon = new QLabel(&box);
    icon->setPixmap(box.style()->standardIcon(pixmapFor(request.icon)).pixmap(40, 40));
    icon->setAlignment(Qt::AlignTop);

    auto *text = new QLabel(request.text, &box);
    text->setObjectName(QStringLiteral("MessageBoxText"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMinimumWidth(280);

    auto *buttons = new QDialogButtonBox(&box);
    // Stays Closed when the box is dismissed without a button, such as by Escape or the title
    // bar's close button, since only the button handlers set it.
    Answer answer = Answer::Closed;
    auto addButton = [&](const QString &caption, Answer result, const char *name) {
        auto *b = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        b->setObjectName(QString::fromLatin1(name));
        // Captures box and answer by reference; both outlive the handler because exec keeps the
        // dialog running inside this function. The result is captured by value per button.
        QObject::connect(b, &QPushButton::clicked, &box, [&box, &answer, result] {
            answer = result;
            box.accept();
        });
        return b;
    };
    if (request.buttons == Buttons::Ok) {
        // Ok gives one default button; every other Buttons value gives Evet as default plus Hayır.
        addButton(QStringLiteral("Tamam"), Answer::Ok, "TamamBtn")->setDefault(true);
    } else {
        addButton(QStringLiteral("Evet"), Answer::Yes, "EvetBtn")->setDefault(true);
        addButton(QStringLiteral("Hayır"), Answer::No, "HayirBtn");
    }
    buttons->setCenterButtons(true);

    auto *body = new QHBoxLayout;
    body->addWidget(icon);
    body->addWidget(text, 1);
    auto *layout = new QVBoxLayout(&box);
    layout->addWidget(title);
    layout->addLayout(body);
    layout->addWidget(buttons);

    box.exec();
    return answer;
}

void MessageBox::information(const QString &text, QWidget *parent)
{
    show({QStringLiteral(".::!::."), text, Icon::Information, Buttons::Ok}, parent);
}

bool MessageBox::question(const QString &text, QWidget *parent)
{
    return show({QStringLiteral(".::?::."), text, Icon::Question, Buttons::YesNo}, parent) == Answer::Yes;
}

void MessageBox::showError(const Error &error, QWidget *parent)
{
    // Title is the application's display name, or "Hata" when none is set.
    const QString title = QGuiApplication::applicationDisplayName().isEmpty()
                              ? QStringLiteral("Hata")
                              : QGuiApplication::applicationDisplayName();
    show({title, error.message, Icon::Error, Buttons::Ok}, parent);
}

void MessageBox::setResponder(Responder r) { responder() = std::move(r); }
void MessageBox::clearResponder() { responder() = nullptr; }

} // namespace lorvan::ui
