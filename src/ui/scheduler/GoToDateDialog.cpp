/*
 * Asks for a date and a calendar view to show it in. ask either passes the current date to a
 * responder installed through setResponder and returns its answer without building a dialog, or
 * runs the dialog modally and returns what choice reads from the fields, or nothing on cancel.
 */
#include "ui/scheduler/GoToDateDialog.h"

#include "core/agenda/SchedulerTexts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace lorvan::ui::scheduler {

namespace {

QString t(const char *english) { return agenda::SchedulerTexts::text(QString::fromUtf8(english)); }

// A function-local static, so the responder is built on first use and stays set until
// clearResponder empties it.
GoToDateDialog::Responder &responder()
{
    static GoToDateDialog::Responder r;
    return r;
}

} // namespace

GoToDateDialog::GoToDateDialog(const QDate &current, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TariheGit"));
    setWindowTitle(t("Go To Date"));
    auto *form = new QFormLayout(this);
    // An invalid date falls back to today.
    m_date = new QDateEdit(current.isValid() ? current : QDate::currentDate());
    m_date->setObjectName(QStringLiteral("GidilecekTarih"));
    m_date->setCalendarPopup(true);
    m_show = new QComboBox;
    m_show->setObjectName(QStringLiteral("GosterilecekTakvim"));
    // The item order must match Show, because choice casts the current index straight to it.
    for (const char *s : {"Day Calendar", "Week Calendar", "Month Calendar", "Work Week Calendar"})
        m_show->addItem(t(s));
    form->addRow(t("&Date:"), m_date);
    form->addRow(t("&Show in:"), m_show);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(t("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(t("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

GoToDateDialog::Choice GoToDateDialog::choice() const { return {m_date->date(), Show(m_show->currentIndex())}; }

std::optional<GoToDateDialog::Choice> GoToDateDialog::ask(QWidget *parent, const QDate &current)
{
    // With a responder set the dialog is never shown, and the responder's answer, an empty one
    // included, is returned as is.
    if (responder())
        return responder()(current);
    GoToDateDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

void GoToDateDialog::setResponder(Responder r) { responder() = std::move(r); }
void GoToDateDialog::clearResponder() { responder() = nullptr; }

} // namespace lorvan::ui::scheduler
