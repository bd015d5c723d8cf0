/*
 * Builds the card search panel and drives its card list. Every filter (all, digits, letter,
 * search, refresh) goes through runQuery, which swaps KartQR's select SQL, opens or reopens it,
 * and makes the grid's first row current. currentCardChanged keeps KartQR's current row, the bold
 * name label and the contact list in step with the grid. The data module's connection signals only
 * mark the footer and, after reconnecting, restore the card that was current before the outage.
 * Export walks the grid's shown columns and sorted rows, so the file matches the screen.
 */
#include "app/main/CardPage.h"

#include "app/data/TDM.h"
#include "app/main/CardIcons.h"
#include "app/main/ContactList.h"
#include "app/main/LetterPanel.h"
#include "core/text/Trim.h"
#include "db/DatasetTableModel.h"
#include "headless/cardlist/CardColumns.h"
#include "headless/cardlist/CardQueries.h"
#include "ui/FileChooser.h"
#include "ui/GridSortProxy.h"
#include "ui/MessageBox.h"
#include "ui/ReadOnlyGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace lorvan::app {

// The model reads dm->KartQR, and the lambdas below use m_dm, so the data module has to outlive
// this page.
CardPage::CardPage(TDM *dm, QWidget *parent)
    : QGroupBox(QStringLiteral("Kart Arama "), parent),
      m_dm(dm),
      m_model(new db::DatasetTableModel(&dm->KartQR, this)),
      m_grid(new ui::ReadOnlyGrid),
      m_contacts(new ContactList),
      m_letters(new LetterPanel),
      m_search(new QLineEdit),
      m_findButton(new QPushButton(QStringLiteral("Bul"))),
      m_excelButton(new QPushButton(QStringLiteral("Excel'e Gönder"))),
      m_nameLabel(new QLabel)
{
    setObjectName(QStringLiteral("KartArama"));

    // The search bar.
    m_search->setObjectName(QStringLiteral("AramaEdit"));
    m_findButton->setObjectName(QStringLiteral("BulBtn"));
    m_excelButton->setObjectName(QStringLiteral("ExcelBtn"));
    m_nameLabel->setObjectName(QStringLiteral("AdSoyadLabel"));
    QFont bold = m_nameLabel->font();
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    auto *bar = new QHBoxLayout;
    // The search box gets stretch 2 and the name label stretch 3, so the label takes the larger
    // share of spare width.
    bar->addWidget(m_search, 2);
    bar->addWidget(m_findButton);
    bar->addWidget(m_excelButton);
    bar->addSpacing(12);
    bar->addWidget(m_nameLabel, 3);

    // The grid.
    QStringList fields;
    QStringList names;
    QSet<int> fixed;
    const auto &columns = CardColumns::all();
    // Each column's field name also serves as its proxy column name. Columns not marked hideable
    // are collected by index for setFixedColumns.
    for (int i = 0; i < columns.size(); ++i) {
        fields << columns.at(i).field;
        names << columns.at(i).field;
        m_model->setHeaderCaption(columns.at(i).field, columns.at(i).caption);
        if (!columns.at(i).hideable)
            fixed.insert(i);
    }
    m_model->setFields(fields);
    m_grid->setObjectName(QStringLiteral("KartGrid"));
    m_grid->view()->setObjectName(QStringLiteral("KartGridView"));
    m_grid->proxy()->setColumnNames(names);
    // Cells of the kind column holding S or F show the person or firm icon.
    m_grid->proxy()->setValueIcons(
        CardColumns::indexOf(CardColumns::kindField()),
        {{QStringLiteral("S"), CardIcons::person()}, {QStringLiteral("F"), CardIcons::firm()}});
    m_grid->setSourceModel(m_model);
    m_grid->setFixedColumns(fixed);
    m_grid->setEmptyText(emptyText());
    m_grid->view()->setIconSize(QSize(16, 16));
    // Each column's width and first visibility come from CardColumns, set after the source model
    // so that the header has its sections.
    for (int i = 0; i < columns.size(); ++i) {
        m_grid->view()->horizontalHeader()->resizeSection(i, CardColumns::pixelWidth(columns.at(i)));
        m_grid->setColumnShown(i, columns.at(i).shownAtFirst);
    }
    const int nameColumn = CardColumns::indexOf(CardColumns::nameField());
    // The footer sits under the name column behind footerPrefix. The list starts sorted by name,
    // ascending.
    m_grid->setFooter(nameColumn, footerPrefix());
    m_grid->sortBy(nameColumn, Qt::AscendingOrder);

    // "Kart Listesi": the grid over "Kişi Bilgileri", which never gets lower than 118 pixels.
    auto *contactsPanel = new QGroupBox(QStringLiteral("Kişi Bilgileri"));
    contactsPanel->setObjectName(QStringLiteral("KisiBilgileriPanel"));
    contactsPanel->setMinimumHeight(118);
    auto *contactsLayout = new QVBoxLayout(contactsPanel);
    contactsLayout->setContentsMargins(2, 2, 2, 2);
    contactsLayout->addWidget(m_contacts);
    auto *listSplitter = new QSplitter(Qt::Vertical);
    listSplitter->setObjectName(QStringLiteral("KartListesi"));
    listSplitter->addWidget(m_grid);
    listSplitter->addWidget(contactsPanel);
    listSplitter->setChildrenCollapsible(false);
    // With stretch factors 1 and 0, the grid takes all extra height. The 10000 is only a large
    // share against the panel's 118.
    listSplitter->setStretchFactor(0, 1);
    listSplitter->setStretchFactor(1, 0);
    listSplitter->setSizes({10000, 118}); // the contact panel starts at its lowest height

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(bar);
    leftLayout->addWidget(listSplitter, 1);

    // "Harf Paneli" at the right edge, 75 pixels wide at least.
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("HarfSplitter"));
    splitter->addWidget(left);
    splitter->addWidget(m_letters);
    splitter->setChildrenCollapsible(false);
    // The letter panel cannot collapse and gets no extra width when the page widens.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(m_letters, &LetterPanel::allClicked, this, &CardPage::TumuClick);
    connect(m_letters, &LetterPanel::digitsClicked, this, &CardPage::SayiClick);
    connect(m_letters, &LetterPanel::letterClicked, this, &CardPage::HarfClick);
    connect(m_letters, &LetterPanel::refreshClicked, this, &CardPage::YenileClick);
    connect(m_findButton, &QPushButton::clicked, this, &CardPage::BulClick);
    connect(m_excelButton, &QPushButton::clicked, this, &CardPage::ExcelClick);
    // Enter searches; it goes no further (no default button acts on it).
    connect(m_search, &QLineEdit::returnPressed, m_findButton, &QPushButton::click);
    connect(m_search, &QLineEdit::textChanged, this, &CardPage::searchTextChanged);
    connect(m_grid, &ui::ReadOnlyGrid::currentSourceRowChanged, this, &CardPage::currentCardChanged);
    // While the database cannot be reached the list keeps its rows and says they are not current;
    // the list re-reads itself on the new attachment.
    connect(&dm->VMDB, &db::Connection::connectionLost, this, [this] {
        // Kept so that the reconnected handler can make the same card current again.
        m_cardBeforeOutage = currentKartId();
        m_grid->setFooterNote(notCurrentNote());
    });
    connect(&dm->VMDB, &db::Connection::reconnected, this, [this] {
        m_grid->setFooterNote(QString());
        // A closed list has no rows to search, so the card is restored only when KartQR is open.
        if (m_dm->KartQR.isOpen())
            selectCard(m_cardBeforeOutage);
    });
    connect(m_grid, &ui::ReadOnlyGrid::rowDoubleClicked, this, [this] {
        if (!m_dm->KartQR.isEmpty())
            emit cardEditRequested();
    });
}

CardPage::~CardPage() = default;

// Returns the result of opening. On failure it puts the old SQL back and shows the error itself,
// so callers only decide on the highlight. On success the first row in the grid's sort order
// becomes current, and currentCardChanged is called directly so the label and contacts follow the
// new rows.
Result<void> CardPage::runQuery(const QString &sql)
{
    db::Dataset &list = m_dm->KartQR;
    const QString before = list.selectSql();
    list.setSelectSql(sql);
    // An open list is read again in place: when the database cannot give the rows now, the rows shown
    // and their query stay as they were.
    auto opened = list.isOpen() ? list.reopen() : list.open();
    if (!opened) {
        list.setSelectSql(before);
        ui::MessageBox::showError(opened.error(), this);
        return opened;
    }
    // value(0, -1) gives -1 for an empty list, which clears the name label and the contact list.
    m_grid->setCurrentSourceRow(m_grid->sourceRowsInOrder().value(0, -1));
    currentCardChanged(m_grid->currentSourceRow());
    return opened;
}

void CardPage::TumuClick()
{
    // The highlight moves only after the query opened. A failed query leaves the previous button
    // highlighted.
    if (runQuery(CardQueries::all()))
        m_letters->highlight(LetterPanel::allCaption());
}

void CardPage::SayiClick()
{
    if (runQuery(CardQueries::digits()))
        m_letters->highlight(LetterPanel::digitsCaption());
}

void CardPage::HarfClick(const QString &letter)
{
    // The letter is highlighted before its query runs, so it stays highlighted even when the query
    // fails.
    m_letters->highlight(letter);
    (void)runQuery(CardQueries::letter(letter));
}

void CardPage::YenileClick()
{
    (void)runQuery(m_dm->KartQR.selectSql());
    m_grid->view()->viewport()->update();
}

void CardPage::BulClick()
{
    // An empty SQL from CardQueries::search means there is nothing to search for, and the list
    // stays as it is.
    const QString sql = CardQueries::search(m_search->text());
    if (sql.isEmpty())
        return;
    (void)runQuery(sql);
}

void CardPage::searchTextChanged(const QString &text)
{
    // No search while typing; only an emptied box brings every card back.
    if (text::Trim::blanksAndControls(text).isEmpty())
        TumuClick();
}

void CardPage::currentCardChanged(int row)
{
    db::Dataset &list = m_dm->KartQR;
    // A negative row leaves the dataset's current row where it was, but still clears the label and
    // the contacts.
    if (row >= 0)
        list.setCurrentRow(row);
    const bool any = list.isOpen() && !list.isEmpty() && row >= 0;
    m_nameLabel->setText(any ? list.field(CardColumns::nameField()).toString() : QString());
    if (any)
        m_contacts->rebuild(list);
    else
        m_contacts->clear();
}

QString CardPage::currentKartId() const
{
    const db::Dataset &list = m_dm->KartQR;
    // Returns empty text when the list is closed, empty or has no current row; empty means no
    // card.
    if (!list.isOpen() || list.isEmpty() || list.currentRow() < 0)
        return {};
    return list.field(CardColumns::keyField()).toString();
}

QList<int> CardPage::shownKartIds() const
{
    const db::Dataset &list = m_dm->KartQR;
    // A closed list or a missing key field gives an empty list. Otherwise the ids follow the
    // grid's sorted and filtered source rows.
    const int key = list.fieldIndex(CardColumns::keyField());
    QList<int> ids;
    if (!list.isOpen() || key < 0)
        return ids;
    for (int row : m_grid->sourceRowsInOrder())
        ids << list.value(row, key).toInt();
    return ids;
}

QStringList CardPage::shownFields() const
{
    const auto &all = CardColumns::all();
    QStringList fields;
    // Column indexes outside CardColumns::all() are skipped.
    for (int column : m_grid->shownColumnsInOrder())
        if (column >= 0 && column < all.size())
            fields << all.at(column).field;
    return fields;
}

void CardPage::reloadKeepingCard()
{
    // The id is taken before the query, because runQuery moves the current row to the first row.
    const QString id = currentKartId();
    // On failure, runQuery has already shown the error and kept the old rows and query.
    if (!runQuery(m_dm->KartQR.selectSql()))
        return;
    selectCard(id);
}

void CardPage::selectCard(const QString &id)
{
    // An empty id (no card was current) keeps the first row that runQuery chose.
    if (id.isEmpty())
        return;
    const db::Dataset &list = m_dm->KartQR;
    const int key = list.fieldIndex(CardColumns::keyField());
    // Compares ids as text. An id that is no longer listed leaves the current row unchanged.
    for (int r = 0; key >= 0 && r < list.rowCount(); ++r) {
        if (list.value(r, key).toString() == id) {
            m_grid->setCurrentSourceRow(r);
            currentCardChanged(r);
            return;
        }
    }
}

void CardPage::ExcelClick()
{
    const QString chosen =
        ui::FileChooser::saveFile(this, QStringLiteral("Excel'e Gönder"), QString(), QStringLiteral("*.xls (*.xls)"));
    if (chosen.isEmpty())
        return;
    // Errors of writing reach the general error display; success says nothing.
    if (auto written = exportTo(CardListWorkbook::xlsFileName(chosen)); !written)
        ui::MessageBox::showError(written.error(), this);
}

Result<void> CardPage::exportTo(const QString &path) const
{
    const auto &all = CardColumns::all();
    QList<CardListWorkbook::Column> columns;
    // Each shown column carries its on-screen section width, looked up by the same index used for
    // CardColumns.
    for (int column : m_grid->shownColumnsInOrder())
        if (column >= 0 && column < all.size())
            columns.append({all.at(column).field, all.at(column).caption,
                            m_grid->view()->horizontalHeader()->sectionSize(column)});
    return CardListWorkbook::write(path, m_dm->KartQR, m_grid->sourceRowsInOrder(), columns);
}

} // namespace lorvan::app
