#pragma once

#include <QDialog>

class QPushButton;

namespace lorvan::ui {
class DataMemo;
}

namespace lorvan::app {

// "İstihbarat Bilgileri": the remarks (ISTIHBARAT) of the card current in the data module's
// KartTB, in one multi-line box. Typing puts the card into editing; the remarks are stored or
// dropped with the card editor's own commands. Closing is always allowed and stores nothing.
//
//     TIstihbaratForm form(parent);
//     form.exec();
class TIstihbaratForm : public QDialog {
    Q_OBJECT
public:
    explicit TIstihbaratForm(QWidget *parent = nullptr);

    ui::DataMemo *memo() const { return m_memo; }
    QPushButton *closeButton() const { return m_close; }

private:
    ui::DataMemo *m_memo;
    QPushButton *m_close;
};

} // namespace lorvan::app
