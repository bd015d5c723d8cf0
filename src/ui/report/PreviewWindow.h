#pragma once

#include "core/Result.h"
#include "core/report/PreparedReport.h"
#include "core/report/Report.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace lorvan::ui {

class PreviewView;

// The preview window "Önizleme": pages of a prepared report with navigation, zoom, search, page set-up,
// printing, PDF export, and saving and opening prepared reports.
class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    // Runs a layout (with the program's data) into pages; page set-up calls it again after changing the layout.
    using Preparer = std::function<Result<report::PreparedReport>(const report::Report &layout)>;

    explicit PreviewWindow(QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Pages without a layout behind them: page set-up is not offered.
    void setPreparedReport(report::PreparedReport report);
    // Prepares the layout and shows the pages; on an error nothing is shown and the error returned.
    Result<void> setReportLayout(const report::Report &layout, Preparer preparer);

    // Runs the layout and shows the pages modally; a run error is returned without opening the window.
    static Result<void> showModal(const report::Report &layout, Preparer preparer, QWidget *parent = nullptr);
    static void showModal(report::PreparedReport report, QWidget *parent = nullptr);

    const report::PreparedReport &preparedReport() const { return m_prepared; }
    const report::Report &reportLayout() const { return m_layout; }
    PreviewView *view() const { return m_view; }
    int currentPage() const;
    int pageCount() const { return m_prepared.pageCount(); }
    QString pageText() const;

    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void goToPage(int index);
    // Moves to and marks the next place that holds the text; false (and a message) when there is none.
    bool findNext(const QString &text);
    void pageSetup();
    void print();
    void exportPdf();
    void saveReport();
    void openReport();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showPages();
    void updatePageState();
    void updateZoomBox();
    void zoomChosen(int index);

    report::PreparedReport m_prepared;
    report::Report m_layout;
    Preparer m_preparer;
    QString m_lastSearch;
    int m_hitPage = -1;
    int m_hitItem = -1;

    PreviewView *m_view;
    QPushButton *m_first;
    QPushButton *m_prior;
    QSpinBox *m_pageBox;
    QPushButton *m_next;
    QPushButton *m_last;
    QLabel *m_pageLabel;
    QComboBox *m_zoomBox;
    QLineEdit *m_searchBox;
    QPushButton *m_find;
    QPushButton *m_pageSetup;
    QPushButton *m_print;
    QPushButton *m_pdf;
    QPushButton *m_save;
    QPushButton *m_open;
    QPushButton *m_close;
};

} // namespace lorvan::ui
