/*
 * Asks whether an action on a recurring item applies to one occurrence or to the whole series,
 * either with a modal dialog or, when a responder has been set, through that function alone. Every
 * visible string comes from the scheduler's texts, and title, question and the two choices are
 * also public so callers can read them without showing the dialog.
 */
#include "ui/scheduler/RecurringChoice.h"

#include "core/agenda/SchedulerTexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lorvan::ui::scheduler {

namespace {

// A function-local static holds the one responder shared by ask, setResponder and clearResponder;
// it is built on first use and, while empty, ask shows the dialog.
RecurringChoice::Responder &responder()
{
    static RecurringChoice::Responder r;
    return r;
}

// Looks up the scheduler's text for an English source string.
QString t(const char *english) { return agenda::SchedulerTexts::text(QString::fromUtf8(english)); }

} // namespace

QString RecurringChoice::title(Purpose purpose)
{
    return purpose == Purpose::Open ? t("Open Recurring Item") : t("Confirm Delete");
}

QString RecurringChoice::question(Purpose purpose, const QString &caption)
{
    const QString text = purpose == Purpose::Open
                             ? t("is a recurring event. Do you want to open only this occurrence or the series?")
                             : t("is a recurring event. Do you want to delete only this occurrence or the series?");
    // The caption goes in quotes before the question, so a caption Lunch gives "Lunch" followed by
    // the chosen sentence.
    return QStringLiteral("\"%1\" %2").arg(caption, text);
}

QString RecurringChoice::occurrenceChoice(Purpose purpose)
{
    return purpose == Purpose::Open ? t("Open this occurrence") : t("Delete this occurrence");
}

QString RecurringChoice::seriesChoice(Purpose purpose)
{
    return purpose == Purpose::Open ? t("Open the series") : t("Delete the series");
}

RecurringChoice::Answer RecurringChoice::ask(QWidget *parent, Purpose purpose, const QString &caption)
{
    // A set responder answers in place of the dialog: nothing is shown and parent is not used.
    if (responder())
        return responder()(purpose, caption);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("RecurringChoice"));
    dialog.setWindowTitle(title(purpose));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(question(purpose, caption));
    label->setWordWrap(true);
    auto *occurrence = new QRadioButton(occurrenceChoice(purpose));
    occurrence->setObjectName(QStringLiteral("OccurrenceChoice"));
    // The occurrence choice starts checked, so OK without a change answers Occurrence.
    occurrence->setChecked(true);
    auto *series = new QRadioButton(seriesChoice(purpose));
    series->setObjectName(QStringLiteral("SeriesChoice"));
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(t("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(t("&Cancel"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(occurrence);
    layout->addWidget(series);
    layout->addWidget(buttons);
    // Cancel, Escape and closing the window all end without Accepted and map to Cancel.
    if (dialog.exec() != QDialog::Accepted)
        return Answer::Cancel;
    // Both radio buttons end up with the same parent, so Qt keeps exactly one of them checked.
    return occurrence->isChecked() ? Answer::Occurrence : Answer::Series;
}

void RecurringChoice::setResponder(Responder r) { responder() = std::move(r); }
// Assigning nullptr empties the std::function, so later calls to ask show the dialog again.
void RecurringChoice::clearResponder() { responder() = nullptr; }

} // namespace lorvan::ui::scheduler
