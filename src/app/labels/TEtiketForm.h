#pragma once

#include "core/Result.h"
#include "headless/labels/CardFilter.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lorvan::ui {
class ReadOnlyGrid;
}

namespace lorvan::app {

class SelectionFlagModel;
class TDM;

// "Etiket": every card with a "Seç" box, the filter row and panel, ticking or clearing all listed
// cards at once, and the way on to the template wizard and to the template selection, from which
// the labels are printed. Opening unticks every card. The main window opens it modally:
//
//     TEtiketForm form(TDM::instance(), parent);
//     form.exec();
class TEtiketForm : public QDialog {
    Q_OBJECT
public:
    explicit TEtiketForm(TDM *dm, QWidget *parent = nullptr);
    ~TEtiketForm() override;

    // The filter in force as an SQL condition over KART, enclosed in parentheses; empty without one.
    QString filterCondition() const { return m_filter.sqlCondition(); }
    // Sets one column's filter text (empty clears it) and lists the cards again; false for a
    // column that cannot be filtered.
    bool setColumnFilter(const QString &column, const QString &text);
    void clearFilter();

    // "Hepsini Seç" ("E") and "Hiçbirini Seçme" ("H") over the cards the filter lets through.
    Result<void> setAll(const QString &flag);

    ui::ReadOnlyGrid *grid() const { return m_grid; }
    QLineEdit *filterEdit(const QString &column) const { return m_filterEdits.value(column); }
    QLabel *filterPanelText() const { return m_filterText; }
    // "N kart seçili": the ticked cards the filter lets through, as the printout will take them.
    QLabel *summaryText() const { return m_summary; }

    // The modal windows opened from here; tests replace them.
    using Opener = std::function<void(TEtiketForm *form)>;
    static void setWizardOpener(Opener opener);
    static void setSelectionOpener(Opener opener);

    void done(int result) override;

    static QString filterHint() { return QStringLiteral("buraya tıklayarak süzme yapabilirsiniz"); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void openWizard();
    void openSelection();
    void applyFilter();
    void placeFilterEdits();
    void showFilterPanel();
    void showError(const QString &message);
    void showSummary();

    TDM *m_dm;
    SelectionFlagModel *m_model;
    ui::ReadOnlyGrid *m_grid;
    QWidget *m_filterRow;
    QHash<QString, QLineEdit *> m_filterEdits;
    QLabel *m_filterText;
    QLabel *m_summary;
    QPushButton *m_clearFilter;
    CardFilter m_filter;
    bool m_closed = false;
};

} // namespace lorvan::app
