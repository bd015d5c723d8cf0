/*
 * Shows what a card import would do before it is run. The constructor adds, for CSV only, encoding
 * and separator boxes preset from CsvFile::detect, then calls reread. reread parses m_content into
 * records (vCard) or a header and rows (CSV), fills the preview and, for CSV, puts a field chooser
 * in each cell of the model's first row. replan turns the records into an ImportPlan through
 * CardStore::plan with the column widths, writes the summary and enables the import button. A
 * change in any box reruns reread or replan, and ask either runs the dialog or hands it to a test
 * responder.
 */
#include "app/cards/CardImportDialog.h"

#include "core/settings/IniFile.h"
#include "core/settings/ProgramFolder.h"
#include "headless/cardio/CsvMapping.h"
#include "headless/cardio/VCardMapping.h"
#include "headless/cardio/VCardParser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace lorvan::app {

using cardio::CsvFile;
using cardio::CsvMapping;

namespace {
// A function-local static, so one responder is shared by every dialog and is created on first use.
CardImportDialog::Responder &responder()
{
    static CardImportDialog::Responder r;
    return r;
}

// The card fields shown as vCard preview columns, in this order; their captions come from
// CsvMapping.
const QStringList kVCardPreviewFields = {QStringLiteral("ADI"),    QStringLiteral("SOYADI"),
                                         QStringLiteral("UNVANI"), QStringLiteral("CEP_TEL_1"),
                                         QStringLiteral("MAIL"),   QStringLiteral("GRUP")};
} // namespace

// m_encoding and m_separator stay nullptr for a vCard file; only the CSV branch creates them.
CardImportDialog::CardImportDialog(Kind kind, const QByteArray &content, const QHash<QString, int> &widths,
                                   QWidget *parent)
    : QDialog(parent),
      m_kind(kind),
      m_content(content),
      m_widths(widths),
      m_model(new QStandardItemModel(this)),
      m_preview(new QTableView(this)),
      m_summary(new QLabel(this)),
      m_import(new QPushButton(QStringLiteral("Aktar"), this))
{
    setObjectName(QStringLiteral("KartAktarimForm"));
    setWindowTitle(QStringLiteral("Kart Aktarımı"));
    resize(760, 420);
    auto *layout = new QVBoxLayout(this);
    if (kind == Kind::Csv) {
        auto *form = new QFormLayout;
        m_encoding = new QComboBox(this);
        m_encoding->setObjectName(QStringLiteral("KodlamaKutusu"));
        m_encoding->addItem(CsvFile::encodingName(CsvFile::Encoding::Utf8));
        m_encoding->addItem(CsvFile::encodingName(CsvFile::Encoding::Windows1254));
        m_separator = new QComboBox(this);
        m_separator->setObjectName(QStringLiteral("AyiriciKutusu"));
        // Each item's data is its separator as a one-character string, and reread takes its first
        // character.
        for (const QChar c : {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')})
            m_separator->addItem(CsvFile::separatorName(c), QString(c));
        const CsvFile::Format detected = CsvFile::detect(content);
        m_encoding->setCurrentIndex(detected.encoding == CsvFile::Encoding::Utf8 ? 0 : 1);
        // The detected separator is chosen by matching it against the items' data.
        m_separator->setCurrentIndex(m_separator->findData(QString(detected.separator)));
        form->addRow(QStringLiteral("Kodlama"), m_encoding);
        form->addRow(QStringLiteral("Ayırıcı"), m_separator);
        layout->addLayout(form);
        // The boxes are connected after their indexes are preset, so presetting does not trigger a
        // reread; the first read is the explicit call at the end of the constructor.
        connect(m_encoding, &QComboBox::currentIndexChanged, this, &CardImportDialog::reread);
        connect(m_separator, &QComboBox::currentIndexChanged, this, &CardImportDialog::reread);
    }
    m_preview->setObjectName(QStringLiteral("OnizlemeTablosu"));
    m_preview->setModel(m_model);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->verticalHeader()->hide();
    layout->addWidget(m_preview, 1);
    m_summary->setObjectName(QStringLiteral("OzetEtiketi"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_summary);
    auto *buttons = new QDialogButtonBox(this);
    m_import->setObjectName(QStringLiteral("AktarBtn"));
    buttons->addButton(m_import, QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("VazgecBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    reread();
}

QString CardImportDialog::mappingFile()
{
    return settings::ProgramFolder::iniFile(QStringLiteral("CsvEslestirme.ini"));
}

QString CardImportDialog::summary() const { return m_summary->text(); }

QStringList CardImportDialog::fields() const
{
    QStringList out;
    for (const QComboBox *box : m_fieldBoxes)
        out << box->currentData().toString();
    return out;
}

void CardImportDialog::reread()
{
    // All parse state is cleared first, so a failed read leaves nothing behind from the previous
    // encoding or separator.
    m_error.clear();
    m_records.clear();
    m_rows.clear();
    m_headers.clear();
    if (m_kind == Kind::VCard) {
        Result<QList<cardio::VCard>> cards = cardio::VCardParser::parse(m_content);
        // After a parse failure the records stay empty and m_error is set; the preview still shows
        // the headers, and replan reports the error.
        if (!cards) {
            m_error = cards.error().message;
        } else {
            for (const cardio::VCard &c : cards.value())
                m_records << cardio::VCardMapping::toRecord(c);
        }
        QList<QStringList> rows;
        // At most PreviewRows (5) cards are shown, but every record goes on to the plan.
        for (int i = 0; i < m_records.size() && i < PreviewRows; ++i) {
            QStringList row;
            for (const QString &f : kVCardPreviewFields)
                row << m_records.at(i).text(f);
            rows << row;
        }
        QStringList headers;
        for (const QString &f : kVCardPreviewFields)
            headers << CsvMapping::caption(f);
        fillPreview(rows, headers);
        replan();
        return;
    }
    // Index 0 is UTF-8, the first item added in the constructor; any other index is Windows1254.
    const CsvFile::Encoding encoding =
        m_encoding->currentIndex() == 0 ? CsvFile::Encoding::Utf8 : CsvFile::Encoding::Windows1254;
    const QChar separator = m_separator->currentData().toString().at(0);
    Result<QList<CsvFile::Row>> rows = CsvFile::parse(CsvFile::decode(m_content, encoding), separator);
    if (!rows) {
        m_error = rows.error().message;
    } else if (rows.value().isEmpty()) {
        m_error = QStringLiteral("Dosya boş.");
    } else {
        m_headers = rows.value().first().fields;
        m_rows = rows.value().mid(1);
    }
    // The field of each column: the remembered mapping of this header line, else the guess.
    QStringList fields = CsvMapping::guess(m_headers);
    settings::IniFile ini;
    if (ini.load(mappingFile()).ok()) {
        const QString key = CsvMapping::headerKey(m_headers);
        const QStringList remembered = ini.value(QStringLiteral("Eslestirme"), key).split(QLatin1Char(','));
        // The contains check matters because a missing value splits into one empty string, which
        // would otherwise look like a valid mapping for a one-column file.
        if (ini.contains(QStringLiteral("Eslestirme"), key) && remembered.size() == m_headers.size())
            fields = remembered;
    }
    QList<QStringList> preview;
    for (int i = 0; i < m_rows.size() && i < PreviewRows; ++i)
        preview << m_rows.at(i).fields;
    fillPreview(preview, m_headers);
    // m_building holds replan off while the choosers are created and set, since each
    // setCurrentIndex would otherwise fire it; one replan runs at the end.
    m_building = true;
    m_fieldBoxes.clear();
    // One chooser per header column goes into row 0, the empty row fillPreview adds for CSV. Its
    // first item, with empty data, means the column is not imported.
    for (int c = 0; c < m_headers.size(); ++c) {
        auto *box = new QComboBox(m_preview);
        box->setObjectName(QStringLiteral("Alan_%1").arg(c));
        box->addItem(QStringLiteral("(alınmaz)"), QString());
        for (const QString &f : CsvMapping::columns())
            box->addItem(CsvMapping::caption(f), f);
        // findData gives -1 for a field that is not offered, and std::max turns that into index 0,
        // "(alınmaz)".
        box->setCurrentIndex(std::max(0, box->findData(fields.value(c))));
        connect(box, &QComboBox::currentIndexChanged, this, &CardImportDialog::replan);
        m_preview->setIndexWidget(m_model->index(0, c), box);
        m_fieldBoxes << box;
    }
    m_building = false;
    replan();
}

void CardImportDialog::fillPreview(const QList<QStringList> &rows, const QStringList &headers)
{
    // clear drops the old rows and headers before the column count and labels are set again.
    m_model->clear();
    m_model->setColumnCount(static_cast<int>(headers.size()));
    m_model->setHorizontalHeaderLabels(headers);
    // A CSV preview starts with the row of field choosers.
    if (m_kind == Kind::Csv)
        m_model->appendRow(QList<QStandardItem *>());
    for (const QStringList &row : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : row)
            items << new QStandardItem(text);
        m_model->appendRow(items);
    }
}

void CardImportDialog::replan()
{
    // Skipped while reread is still building the choosers.
    if (m_building)
        return;
    // A parse error takes precedence over any mapping fault.
    QString fault = m_error;
    if (m_kind == Kind::Csv && fault.isEmpty()) {
        const QStringList chosen = fields();
        // A field chosen for two columns is a fault: for ["ADI", "", "ADI"], at i = 2 indexOf
        // gives 0, so ADI is named. Empty choices are never counted as duplicates.
        for (int i = 0; i < chosen.size() && fault.isEmpty(); ++i)
            if (!chosen.at(i).isEmpty() && chosen.indexOf(chosen.at(i)) != i)
                fault = QStringLiteral("%1 alanına iki sütun eşleştirilmiş.").arg(CsvMapping::caption(chosen.at(i)));
        m_records = CsvMapping::records(m_rows, chosen);
    }
    // With any fault the plan is emptied, so plan().accepted is empty and CardTransfer inserts
    // nothing.
    m_plan = fault.isEmpty() ? cardio::CardStore::plan(m_records, m_widths) : cardio::ImportPlan();
    QString text = fault.isEmpty() ? m_plan.summary() : QStringLiteral("Hata: ") + fault;
    if (fault.isEmpty() && !m_plan.warnings.isEmpty())
        text += QLatin1Char('\n') + m_plan.warnings.join(QLatin1Char('\n'));
    m_summary->setText(text);
    // Import is enabled only with no fault and at least one accepted card.
    m_import->setEnabled(fault.isEmpty() && !m_plan.accepted.isEmpty());
}

void CardImportDialog::rememberMapping() const
{
    // Nothing is remembered for a vCard file or a CSV file with no header.
    if (m_kind != Kind::Csv || m_headers.isEmpty())
        return;
    settings::IniFile ini;
    // If the settings file does not load, nothing is saved, so a file that cannot be read is not
    // overwritten.
    if (!ini.load(mappingFile()).ok())
        return;
    // The value is the fields joined with commas, the same form that reread splits.
    ini.setValue(QStringLiteral("Eslestirme"), CsvMapping::headerKey(m_headers), fields().join(QLatin1Char(',')));
    (void)ini.saveAs(mappingFile());
}

void CardImportDialog::setResponder(Responder r) { responder() = std::move(r); }

void CardImportDialog::clearResponder() { responder() = nullptr; }

// A set responder takes precedence over showing the dialog; its return value stands for the dialog
// being accepted.
bool CardImportDialog::ask()
{
    if (responder())
        return responder()(*this);
    return exec() == QDialog::Accepted;
}

} // namespace lorvan::app
