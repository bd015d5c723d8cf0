#pragma once

#include "core/Result.h"
#include "headless/cardlist/CardListWorkbook.h"

#include <QGroupBox>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;

namespace lorvan::db {
class DatasetTableModel;
}
namespace lorvan::ui {
class ReadOnlyGrid;
}

namespace lorvan::app {

class ContactList;
class LetterPanel;
class TDM;

// The card page's panel "Kart Arama ": the search bar, the card grid over KartQR, the contact list of
// the current card and the letter panel. Every filter replaces KartQR's query and opens it again; the
// grid keeps its own order (full names in Turkish order unless the user sorts by another column).
class CardPage : public QGroupBox {
    Q_OBJECT
public:
    explicit CardPage(TDM *dm, QWidget *parent = nullptr);
    ~CardPage() override;

    static QString emptyText() { return QStringLiteral("<Kart Bulunamadı>"); }
    static QString footerPrefix() { return QStringLiteral("Kart Sayısı "); }
    // After the count while the database cannot be reached: the rows shown are those read before.
    static QString notCurrentNote() { return QStringLiteral(" (güncel değil: veritabanına ulaşılamıyor)"); }

    ui::ReadOnlyGrid *grid() const { return m_grid; }
    LetterPanel *letterPanel() const { return m_letters; }
    ContactList *contactList() const { return m_contacts; }
    QLineEdit *searchEdit() const { return m_search; }
    QPushButton *findButton() const { return m_findButton; }
    QPushButton *excelButton() const { return m_excelButton; }
    QLabel *nameLabel() const { return m_nameLabel; }

    // The letter panel and search commands.
    void TumuClick();
    void SayiClick();
    void HarfClick(const QString &letter);
    void YenileClick();
    void BulClick();
    // "Excel'e Gönder": asks for the file, then writes the list as the grid shows it.
    void ExcelClick();
    // Writes the list as the grid shows it: every row in the grid's order, the shown columns under
    // their captions.
    Result<void> exportTo(const QString &path) const;

    // The KART_IDs of the cards as the grid shows them (its order and filters).
    QList<int> shownKartIds() const;
    // The KART columns the grid shows, left to right.
    QStringList shownFields() const;
    // KART_ID of the current card as text; empty when the list is empty.
    QString currentKartId() const;
    // After the card editor: the same query again, and the same card current when it is still listed
    // (else the first row).
    void reloadKeepingCard();

signals:
    // A double-click on a card of a non-empty list (the card editor's command).
    void cardEditRequested();

private:
    Result<void> runQuery(const QString &sql);
    // Makes the card with this KART_ID current when the list holds it.
    void selectCard(const QString &id);
    void currentCardChanged(int row);
    void searchTextChanged(const QString &text);

    TDM *m_dm;
    db::DatasetTableModel *m_model;
    ui::ReadOnlyGrid *m_grid;
    ContactList *m_contacts;
    LetterPanel *m_letters;
    QLineEdit *m_search;
    QPushButton *m_findButton;
    QPushButton *m_excelButton;
    QLabel *m_nameLabel;
    QString m_cardBeforeOutage;
};

} // namespace lorvan::app
