#pragma once

#include "headless/cardio/CardStore.h"

#include <QList>
#include <QObject>

class QWidget;

namespace lorvan::app {

class CardPage;
class TDM;

// The "Kartlar" menu's commands that move cards in and out of files: vCard and CSV import (each
// with its preview, in one transaction of its own), export of the cards the list shows (vCard with
// every field, CSV with the list's shown columns) or of the current card, and taking back the
// imports of this run, newest first.
class CardTransfer : public QObject {
    Q_OBJECT
public:
    CardTransfer(TDM *dm, CardPage *page, QWidget *window);

    void importVCard();
    void importCsv();
    void exportShownVCard();
    void exportCurrentVCard();
    void exportShownCsv();
    void undoLastImport();

    bool canUndo() const { return !m_imports.isEmpty(); }
    const QList<cardio::ImportedCards> &imports() const { return m_imports; }

signals:
    void undoAvailable(bool available);

private:
    void importFile(bool csv);
    void exportVCard(const QList<int> &ids);
    Result<QList<cardio::CardRecord>> readInOrder(const QList<int> &ids) const;

    TDM *m_dm;
    CardPage *m_page;
    QWidget *m_window;
    QList<cardio::ImportedCards> m_imports;
};

} // namespace lorvan::app
