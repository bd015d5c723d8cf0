/*
 * Edits the notes in the shared NotlarTB dataset. The subject drop-down, memo and desktop check
 * box are bound to KONU, ACIKLAMA and DURUM. The command bar's signals pass through command(),
 * which dispatches to yeni, kaydet, sil, vazgec or close. Each of these first checks the dataset's
 * state through editing(): new and delete run only when no note is being edited, while save and
 * cancel run only while one is. FormShow attaches the bar on each program-driven show and may
 * start a new note; done detaches it.
 */
#include "app/cards/TNotForm.h"

#include "app/data/TDM.h"
#include "core/settings/ProgramFolder.h"
#include "core/text/Trim.h"
#include "ui/CommandBar.h"
#include "ui/DataCheckBox.h"
#include "ui/DataComboBox.h"
#include "ui/DataMemo.h"
#include "ui/FieldLink.h"
#include "ui/MessageBox.h"
#include "ui/Style.h"
#include "ui/WindowPlacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lorvan::app {

using ui::CommandBar;
using Command = ui::CommandBar::Command;

// NotModu starts out empty, so the window opens on the current note unless a caller sets it.
QString TNotForm::NotModu;
const QString TNotForm::YeniModu = QStringLiteral("YENİ");

TNotForm::TNotForm(QWidget *parent)
    : QDialog(parent),
      m_bar(new CommandBar({Command::New, Command::Save, Command::Delete, Command::Cancel, Command::Close}, this)),
      m_konu(new ui::DataComboBox(this)),
      m_not(new ui::DataMemo(this)),
      m_masaustu(new ui::DataCheckBox(QStringLiteral("Masaüstünde göster"), this))
{
    setObjectName(QStringLiteral("NotForm"));
    setWindowTitle(QStringLiteral("Notlar"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(460, 360);

    db::Dataset *notlar = &TDM::instance()->NotlarTB;
    // Unlike the card editor, a function key counts with Shift, Ctrl or Alt held.
    m_bar->setModifierRule(CommandBar::ModifierRule::AnyModifiers);
    // The Command is passed as an int and cast back inside command().
    connect(m_bar, &CommandBar::triggered, this, [this](Command c) { command(int(c)); });

    m_konu->setObjectName(QStringLiteral("KonuBox"));
    m_konu->setItems(konular());
    // With NoInsert, typing a subject never adds it to the offered list.
    m_konu->setInsertPolicy(QComboBox::NoInsert);
    m_konu->bind(notlar, QStringLiteral("KONU"));
    m_not->setObjectName(QStringLiteral("NotMemo"));
    m_not->bind(notlar, QStringLiteral("ACIKLAMA"));
    // With this set, Tab moves focus out of the memo instead of typing a tab, so the Konu,
    // Notunuz, check box order set below works from the keyboard.
    m_not->setTabChangesFocus(true);
    m_masaustu->setObjectName(QStringLiteral("MasaustuCheck"));
    // DURUM 0 puts the note on the desktop.
    m_masaustu->setValues(0, 1);
    m_masaustu->bind(notlar, QStringLiteral("DURUM"));

    auto *konuLabel = new QLabel(QStringLiteral("Konu"), this);
    auto *notLabel = new QLabel(QStringLiteral("Notunuz"), this);
    ui::Style::markCaption(konuLabel);
    ui::Style::markCaption(notLabel);
    ui::Style::markInput(m_konu);
    ui::Style::markInput(m_not);

    auto *fields = new QGridLayout;
    fields->addWidget(konuLabel, 0, 0);
    fields->addWidget(m_konu, 0, 1);
    fields->addWidget(notLabel, 1, 0, Qt::AlignTop);
    fields->addWidget(m_not, 1, 1);
    fields->addWidget(m_masaustu, 2, 1);
    fields->setRowStretch(1, 1);
    fields->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addLayout(fields, 1);

    setTabOrder(m_konu, m_not);
    setTabOrder(m_not, m_masaustu);

    // The placement object is owned by the dialog. It gets Formlar.ini in the program folder and
    // the section name "Notlar Formu".
    new ui::WindowPlacement(this, settings::ProgramFolder::iniFile(QStringLiteral("Formlar.ini")),
                            QStringLiteral("Notlar Formu"), /*sizeable*/ true);
}

TNotForm::~TNotForm() = default;

QStringList TNotForm::konular()
{
    return {QStringLiteral("Randevu"), QStringLiteral("Telefon Görüşmesi"), QStringLiteral("Toplantı"),
            QStringLiteral("Özel Not"), QStringLiteral("Diğer")};
}

void TNotForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Such events must not re-attach the bar or start another note.
    if (!event->spontaneous())
        FormShow();
}

void TNotForm::FormShow()
{
    // Every button stays enabled until the dataset's state first changes; the commands check it.
    m_bar->attach(&TDM::instance()->NotlarTB, /*applyNow*/ false);
    // The mode is consumed: it is cleared before yeni() runs, so a later opening starts a new note
    // only if the caller sets it again. If a note is already being edited, yeni() keeps that note.
    if (NotModu == YeniModu) {
        NotModu.clear();
        yeni();
    }
}

void TNotForm::done(int result)
{
    // The pending note stays with the shared dataset: nothing is stored or dropped here.
    m_bar->detach();
    QDialog::done(result);
}

bool TNotForm::editing() const
{
    const db::Dataset::State s = TDM::instance()->NotlarTB.state();
    // Only Insert and Edit count as editing; every other state allows New and Delete.
    return s == db::Dataset::State::Insert || s == db::Dataset::State::Edit;
}

void TNotForm::command(int c)
{
    switch (Command(c)) {
    case Command::New:
        yeni();
        break;
    case Command::Save:
        kaydet();
        break;
    case Command::Delete:
        sil();
        break;
    case Command::Cancel:
        vazgec();
        break;
    case Command::Close:
        close();
        break;
    default:
        break;
    }
}

void TNotForm::yeni()
{
    if (editing())
        return;
    // If append fails, the error is shown and focus stays where it was.
    if (Result<void> appended = TDM::instance()->NotlarTB.append(); !appended) {
        ui::MessageBox::showError(appended.error(), this);
        return;
    }
    m_konu->setFocus(Qt::OtherFocusReason);
}

void TNotForm::kaydet()
{
    if (!editing())
        return;
    // A value an editor still shows but the row refused must not be left behind.
    if (!ui::FieldLink::handAll(this))
        return;
    TDM *dm = TDM::instance();
    // Trimming blanks and control characters makes an all-space subject count as empty. The
    // subject is checked before the note, so one attempt gives at most one message.
    if (text::Trim::blanksAndControls(m_konu->currentText()).isEmpty()) {
        dm->MesajVer.setText(QStringLiteral("Lütfen Konu yazınız.."));
        dm->MesajVer.execute(this);
        return;
    }
    if (text::Trim::blanksAndControls(m_not->toPlainText()).isEmpty()) {
        dm->MesajVer.setText(QStringLiteral("Lütfen Notunuzu yazınız.."));
        dm->MesajVer.execute(this);
        return;
    }
    // The data module commits at once after the post.
    if (Result<void> posted = dm->NotlarTB.post(); !posted)
        ui::MessageBox::showError(posted.error(), this);
}

void TNotForm::sil()
{
    if (editing())
        return;
    TDM *dm = TDM::instance();
    // On an empty dataset there is no row to delete, so the question is never asked.
    if (dm->NotlarTB.isEmpty())
        return;
    if (!dm->SilSor.confirmed(this))
        return;
    if (Result<void> removed = dm->NotlarTB.remove(); !removed)
        ui::MessageBox::showError(removed.error(), this);
}

void TNotForm::vazgec()
{
    if (!editing())
        return;
    TDM *dm = TDM::instance();
    // The pending note is dropped only after the VazgecSor question is confirmed; otherwise
    // editing goes on.
    if (dm->VazgecSor.confirmed(this))
        dm->NotlarTB.cancel();
}

} // namespace lorvan::app
