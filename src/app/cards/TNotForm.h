#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace lorvan::ui {
class CommandBar;
class DataCheckBox;
class DataComboBox;
class DataMemo;
} // namespace lorvan::ui

namespace lorvan::app {

// "Notlar": one note of the data module's NotlarTB at a time, with the command bar F1-Yeni,
// F2-Kaydet, F3-Sil, F6-Vazgeç and Kapat (function keys act with any modifiers held). The window
// works on the shared dataset and never stores or drops on closing: a note left in editing is
// still pending the next time the window opens.
//
//     TNotForm::NotModu = TNotForm::YeniModu; // or leave empty for the current note
//     TNotForm form(parent);
//     form.exec();
class TNotForm : public QDialog {
    Q_OBJECT
public:
    // The opening mode, set by the caller before showing: YeniModu starts a new note at once
    // (and is cleared then); anything else opens the window on the current note.
    static QString NotModu;
    static const QString YeniModu; // "YENİ"

    explicit TNotForm(QWidget *parent = nullptr);
    ~TNotForm() override;

    ui::CommandBar *commandBar() const { return m_bar; }
    ui::DataComboBox *konuBox() const { return m_konu; }
    ui::DataMemo *notBox() const { return m_not; }
    ui::DataCheckBox *masaustuBox() const { return m_masaustu; }

    // The five ready subjects, in the order the drop-down offers them.
    static QStringList konular();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void command(int command);
    bool editing() const;
    void yeni();
    void kaydet();
    void sil();
    void vazgec();

    ui::CommandBar *m_bar;
    ui::DataComboBox *m_konu;
    ui::DataMemo *m_not;
    ui::DataCheckBox *m_masaustu;
};

} // namespace lorvan::app
