/*
 * Moves cards between files and table KART through the data module's VMDB. An import reads the
 * chosen file whole, reads the column widths in a transaction, and lets CardImportDialog show and
 * plan the import. It then inserts the plan in that same transaction and pushes the inserted cards
 * onto m_imports, which undoLastImport pops after asking. Exports read the cards with readInOrder,
 * so a file lists them in the order of the given ids, and write either a V30 vCard or a UTF-8 CSV
 * separated by ';' through an atomic file. undoAvailable tells whether any import is left to undo.
 */
#include "app/cards/CardTransfer.h"

#include "app/cards/CardImportDialog.h"
#include "app/data/TDM.h"
#include "app/main/CardPage.h"
#include "core/files/AtomicFile.h"
#include "db/Transaction.h"
#include "headless/cardio/CsvFile.h"
#include "headless/cardio/CsvMapping.h"
#include "headless/cardio/VCardWriter.h"
#include "ui/FileChooser.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lorvan::app {

// The window is the parent, so this object lives as long as the window.
CardTransfer::CardTransfer(TDM *dm, CardPage *page, QWidget *window)
    : QObject(window), m_dm(dm), m_page(page), m_window(window)
{ }

void CardTransfer::importVCard() { importFile(false); }

void CardTransfer::importCsv() { importFile(true); }

void CardTransfer::importFile(bool csv)
{
    const QString path = ui::FileChooser::openFile(m_window, QStringLiteral("Kart Aktar"), QString(),
                                                   csv ? QStringLiteral("CSV dosyaları (*.csv *.txt)")
                                                       : QStringLiteral("vCard dosyaları (*.vcf *.vcard)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // The size is checked before the file is opened, so an oversized file is refused without being
    // read.
    if (file.size() > cardio::CsvFile::MaxFileBytes) {
        ui::MessageBox::showError(Error{QStringLiteral("%1 çok büyük.").arg(QDir::toNativeSeparators(path)), {}},
                                  m_window);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ui::MessageBox::showError(
            Error{QStringLiteral("%1 okunamadı: %2").arg(QDir::toNativeSeparators(path), file.errorString()), {}},
            m_window);
        return;
    }
    const QByteArray content = file.readAll();
    // The same transaction covers reading the widths and inserting the plan.
    db::Transaction transaction(&m_dm->VMDB);
    Result<QHash<QString, int>> widths = cardio::CardStore::columnWidths(&transaction);
    if (!widths) {
        ui::MessageBox::showError(widths.error(), m_window);
        return;
    }
    CardImportDialog dialog(csv ? CardImportDialog::Kind::Csv : CardImportDialog::Kind::VCard, content, widths.value(),
                            m_window);
    // A false answer means the user cancelled.
    if (!dialog.ask())
        return;
    // Even an accepted dialog does nothing when the file had an error or the plan accepted no
    // cards.
    if (!dialog.error().isEmpty() || dialog.plan().accepted.isEmpty())
        return;
    // The mapping is remembered before the insert, so it is kept even if the insert fails.
    dialog.rememberMapping();
    Result<cardio::ImportedCards> done = cardio::CardStore::insert(&transaction, dialog.plan());
    if (!done) {
        ui::MessageBox::showError(Error{QStringLiteral("Hiçbir kart eklenmedi: ") + done.error().message, {}},
                                  m_window);
        return;
    }
    // Each import is pushed in turn, so undo removes the latest one first.
    m_imports.append(done.value());
    emit undoAvailable(true);
    m_page->reloadKeepingCard();
    ui::MessageBox::information(QStringLiteral("%1 kart eklendi.").arg(done.value().cardIds.size()), m_window);
}

void CardTransfer::undoLastImport()
{
    if (m_imports.isEmpty())
        return;
    // The last import is copied and removed from the list only after the undo succeeds; after a
    // failure it stays, ready for another attempt.
    const cardio::ImportedCards last = m_imports.last();
    if (!ui::MessageBox::question(QStringLiteral("Son aktarımda eklenen %1 kart silinsin mi?").arg(last.cardIds.size()),
                                  m_window))
        return;
    db::Transaction transaction(&m_dm->VMDB);
    if (auto undone = cardio::CardStore::undo(&transaction, last); !undone) {
        ui::MessageBox::showError(undone.error(), m_window);
        return;
    }
    m_imports.removeLast();
    // Emits false once the last recorded import has been undone.
    emit undoAvailable(!m_imports.isEmpty());
    m_page->reloadKeepingCard();
}

Result<QList<cardio::CardRecord>> CardTransfer::readInOrder(const QList<int> &ids) const
{
    // One card by its key; a list by the list's own query (no statement grows with the list),
    // then the cards the grid shows in the grid's order.
    const QString sql = ids.size() == 1 ? QStringLiteral("SELECT * FROM KART WHERE KART_ID = %1").arg(ids.first())
                                        : m_dm->KartQR.selectSql();
    db::Transaction transaction(&m_dm->VMDB);
    Result<QList<cardio::CardRecord>> records = cardio::CardStore::read(&transaction, sql);
    (void)transaction.commit();
    if (!records)
        return records.error();
    // Cards are reordered to follow ids, and ids with no card are dropped: ids [7, 3, 9] with no
    // card 9 give cards 7 and 3.
    QHash<int, cardio::CardRecord> byId;
    for (const cardio::CardRecord &r : records.value())
        byId.insert(r.id, r);
    QList<cardio::CardRecord> ordered;
    ordered.reserve(ids.size());
    for (int id : ids)
        if (byId.contains(id))
            ordered << byId.value(id);
    return ordered;
}

void CardTransfer::exportShownVCard() { exportVCard(m_page->shownKartIds()); }

void CardTransfer::exportCurrentVCard()
{
    bool ok = false;
    // A current id that is not a number exports nothing.
    const int id = m_page->currentKartId().toInt(&ok);
    if (ok)
        exportVCard({id});
}

void CardTransfer::exportVCard(const QList<int> &ids)
{
    // An empty list returns before any file is asked for.
    if (ids.isEmpty())
        return;
    const QString path = ui::FileChooser::saveFile(m_window, QStringLiteral("vCard Olarak Kaydet"), QString(),
                                                   QStringLiteral("vCard dosyaları (*.vcf)"));
    if (path.isEmpty())
        return;
    Result<QList<cardio::CardRecord>> ordered = readInOrder(ids);
    if (!ordered) {
        ui::MessageBox::showError(ordered.error(), m_window);
        return;
    }
    if (auto written = cardio::VCardWriter::writeFile(path, ordered.value(), cardio::VCardMapping::Version::V30);
        !written)
        ui::MessageBox::showError(written.error(), m_window);
}

void CardTransfer::exportShownCsv()
{
    const QList<int> ids = m_page->shownKartIds();
    if (ids.isEmpty())
        return;
    const QString path = ui::FileChooser::saveFile(m_window, QStringLiteral("CSV Olarak Kaydet"), QString(),
                                                   QStringLiteral("CSV dosyaları (*.csv)"));
    if (path.isEmpty())
        return;
    Result<QList<cardio::CardRecord>> ordered = readInOrder(ids);
    if (!ordered) {
        ui::MessageBox::showError(ordered.error(), m_window);
        return;
    }
    Result<QByteArray> bytes =
        cardio::CsvFile::encode(cardio::CsvMapping::exportRows(ordered.value(), m_page->shownFields()),
                                {cardio::CsvFile::Encoding::Utf8, QLatin1Char(';')});
    if (!bytes) {
        ui::MessageBox::showError(bytes.error(), m_window);
        return;
    }
    files::AtomicFile file(path);
    // A short write counts as a failure. The error text is taken before discard, and discard drops
    // the unfinished file.
    if (!file.open() || file.write(bytes.value()) != bytes.value().size() || !file.commit()) {
        const QString why = file.errorString();
        file.discard();
        ui::MessageBox::showError(
            Error{QStringLiteral("%1 yazılamadı: %2").arg(QDir::toNativeSeparators(path), why), {}}, m_window);
    }
}

} // namespace lorvan::app
