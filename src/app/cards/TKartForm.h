#pragma once

#include "ui/CommandBar.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

class QPushButton;
class QLabel;
class QRadioButton;

namespace lorvan::ui {
class DataComboBox;
class DataDateBox;
class DataMemo;
class DataPictureBox;
class DataRadioGroup;
class DataTextBox;
} // namespace lorvan::ui

namespace lorvan::app {

// What the card editor opens on, set by the caller before showing it: "ANA" with the KART_ID of
// the main list's current card as text, or an empty mode for the whole table. They outlive the
// window on purpose: the main window sets them once per opening.
extern QString KartKaynak;
extern QString SeciliKartID;

// "Kart Bilgileri": one card of the data module's KartTB, every field a data-aware control bound
// to its KART column, with the command bar F1-Yeni ... Kapat (F-keys only without Shift, Ctrl or
// Alt), Enter moving to the next control, the picture box with its menu and "Gerçek Boyut", and
// the remarks window behind "......". Every store and deletion is committed by the data module.
// Closing is refused while the card is being edited; on closing KartTB and GrupTB are closed and
// the caller refreshes its own list.
//
//     KartKaynak = QStringLiteral("ANA");
//     SeciliKartID = page->currentKartId();
//     TKartForm form(this);
//     form.exec();
class TKartForm : public QDialog {
    Q_OBJECT
public:
    explicit TKartForm(QWidget *parent = nullptr);
    ~TKartForm() override;

    ui::CommandBar *commandBar() const { return m_bar; }
    // The control bound to a KART column (a text box, date box, drop-down, radio pair, memo or
    // picture box), or nullptr.
    QWidget *editor(const QString &column) const { return m_editors.value(column); }
    ui::DataTextBox *textBox(const QString &column) const;
    ui::DataPictureBox *pictureBox() const { return m_picture; }
    ui::DataComboBox *groupBox() const { return m_grup; }
    ui::DataRadioGroup *kindGroup() const { return m_kind; }
    ui::DataDateBox *registrationDateBox() const { return m_kayitTarihi; }
    ui::DataMemo *notesBox() const { return m_notlar; }
    QRadioButton *personButton() const { return m_sahis; }
    QRadioButton *firmButton() const { return m_firma; }
    QPushButton *groupsButton() const { return m_gruplarBtn; }
    QPushButton *realSizeButton() const { return m_gercekBoyutBtn; }
    QPushButton *remarksButton() const { return m_istihbaratBtn; }
    QLabel *pictureHint() const { return m_pictureHint; }
    // The red warning beside a checked number's box (TCKIMLIK, VERGI_NO, HESAP_NO_1, HESAP_NO_2).
    QLabel *numberWarning(const QString &column) const { return m_numberWarnings.value(column); }
    // The controls in keyboard order.
    QList<QWidget *> tabOrder() const { return m_tabOrder; }

    static QString nameMissingText()
    {
        return QStringLiteral("Adı,Soyadı,Ünvanı hanelerinden en az 1 tanesinin yazılması zorunludur..");
    }

    // The commands, as the bar's buttons and keys run them.
    void YeniClick();
    void KaydetClick();
    void SilClick();
    void DuzeltClick();
    void YenileClick();
    void VazgecClick();
    void GruplarClick();
    void GercekBoyutClick();
    void IstihbaratClick();

    bool isEditing() const;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void attachReactions();
    void detachReactions();
    void KartTBAfterInsert();
    void reopenGroups();
    void commandTriggered(ui::CommandBar::Command command);

    ui::CommandBar *m_bar;
    QHash<QString, QWidget *> m_editors;
    QList<QWidget *> m_tabOrder;
    ui::DataDateBox *m_kayitTarihi = nullptr;
    ui::DataComboBox *m_grup = nullptr;
    ui::DataPictureBox *m_picture = nullptr;
    ui::DataRadioGroup *m_kind = nullptr;
    ui::DataMemo *m_notlar = nullptr;
    QRadioButton *m_sahis = nullptr;
    QRadioButton *m_firma = nullptr;
    QPushButton *m_gruplarBtn = nullptr;
    QPushButton *m_gercekBoyutBtn = nullptr;
    QPushButton *m_istihbaratBtn = nullptr;
    QLabel *m_pictureHint = nullptr;
    QMetaObject::Connection m_insertReaction;
    bool m_open = false;
    QHash<QString, QLabel *> m_numberWarnings;
};

} // namespace lorvan::app
