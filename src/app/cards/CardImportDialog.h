#pragma once

#include "headless/cardio/CardStore.h"
#include "headless/cardio/CsvFile.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace lorvan::app {

// "Kart Aktarımı": what an import will do before it does it. For a vCard file, the first cards and
// the summary; for a CSV file also the encoding and separator (detected, changeable) and the card
// field of each column over a preview of the first rows. A CSV mapping is remembered per header
// line in "CsvEslestirme.ini" and offered again for the next file with the same header.
class CardImportDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { VCard, Csv };
    static constexpr int PreviewRows = 5;

    CardImportDialog(Kind kind, const QByteArray &content, const QHash<QString, int> &widths,
                     QWidget *parent = nullptr);

    // The plan as the dialog now stands; a file that cannot be read gives none (error() says why).
    const cardio::ImportPlan &plan() const { return m_plan; }
    QString error() const { return m_error; }
    QString summary() const;

    QComboBox *encodingBox() const { return m_encoding; }
    QComboBox *separatorBox() const { return m_separator; }
    // The field chooser of a CSV column (nullptr for a vCard file or a column that is not there).
    QComboBox *fieldBox(int column) const { return m_fieldBoxes.value(column); }
    QStringList fields() const;
    QTableView *preview() const { return m_preview; }
    QPushButton *importButton() const { return m_import; }

    // Remembers the CSV mapping for the header line; called when the import is accepted.
    void rememberMapping() const;

    // Seam for tests: while set, asking gives the dialog to the responder instead of showing it;
    // the responder returns whether the import was accepted.
    using Responder = std::function<bool(CardImportDialog &)>;
    static void setResponder(Responder responder);
    static void clearResponder();
    bool ask();

    static QString mappingFile();

private:
    void reread();
    void replan();
    void fillPreview(const QList<QStringList> &rows, const QStringList &headers);

    Kind m_kind;
    QByteArray m_content;
    QHash<QString, int> m_widths;
    QList<cardio::CardRecord> m_records;
    QList<cardio::CsvFile::Row> m_rows;
    QStringList m_headers;
    cardio::ImportPlan m_plan;
    QString m_error;
    bool m_building = false;

    QComboBox *m_encoding = nullptr;
    QComboBox *m_separator = nullptr;
    QList<QComboBox *> m_fieldBoxes;
    QStandardItemModel *m_model;
    QTableView *m_preview;
    QLabel *m_summary;
    QPushButton *m_import;
};

} // namespace lorvan::app
