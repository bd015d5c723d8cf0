#pragma once

#include <QDialog>

class QPushButton;

namespace lorvan::ui {
class DataGrid;
class GridNavigator;
} // namespace lorvan::ui

namespace lorvan::app {

// "Grup Tanımları": the group names in an editable grid over the data module's GrupTB, with a
// navigator (Yeni, Sil, Kaydet, Vazgeç) and "Kapat". Every store and deletion is committed by the
// data module at once. Closing stores a pending row whose name is not blank, drops a blank one
// silently, and closes GrupTB: callers that need it re-open it themselves.
//
//     TGrupForm form(parent);
//     form.exec();
class TGrupForm : public QDialog {
    Q_OBJECT
public:
    explicit TGrupForm(QWidget *parent = nullptr);

    ui::DataGrid *grid() const { return m_grid; }
    ui::GridNavigator *navigator() const { return m_navigator; }
    QPushButton *closeButton() const { return m_close; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void FormCloseQuery();

    ui::DataGrid *m_grid;
    ui::GridNavigator *m_navigator;
    QPushButton *m_close;
    bool m_closing = false;
};

} // namespace lorvan::app
