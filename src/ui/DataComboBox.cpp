/*
 * Binds an editable combo box to a column through a FieldLink. showValue draws the stored text and
 * sets m_showing while it does so; userChose and userTyped ignore calls made while that flag is
 * set. Choosing from the list or typing hands the text to the link, with empty text handed as a
 * null QVariant. With a list source, the items are rebuilt from another dataset's column whenever
 * that dataset resets, posts or deletes.
 */
#include "ui/DataComboBox.h"

#include "db/Dataset.h"
#include "ui/FieldLink.h"
#include "ui/Style.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace lorvan::ui {

DataComboBox::DataComboBox(QWidget *parent) : QComboBox(parent), m_link(new FieldLink(this))
{
    Style::markInput(this);
    setEditable(true);
    // Typed text is never added to the list; it only goes to the bound field.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(15);
    connect(m_link, &FieldLink::refreshNeeded, this, &DataComboBox::showValue);
    connect(this, &QComboBox::textActivated, this, &DataComboBox::userChose);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DataComboBox::userTyped);
    // Needed by eventFilter, which opens the list when a list-only box's text part is clicked.
    lineEdit()->installEventFilter(this);
    m_link->setDisplayed(
        [this]() -> QVariant { return currentText().isEmpty() ? QVariant() : QVariant(currentText()); });
}

void DataComboBox::bind(db::Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

void DataComboBox::setItems(const QStringList &list)
{
    // m_showing stays set through clear and addItems, so anything they trigger is ignored by the
    // user handlers. showValue then puts back the stored text, which clear took away.
    m_showing = true;
    clear();
    addItems(list);
    m_showing = false;
    showValue();
}

QStringList DataComboBox::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

void DataComboBox::setListSource(db::Dataset *source, const QString &field)
{
    // Drops every connection from the earlier source to this box, so that dataset no longer
    // refills the list.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_sourceField = field;
    if (source) {
        for (auto signal : {&db::Dataset::rowsReset, &db::Dataset::afterPost, &db::Dataset::afterDelete})
            connect(source, signal, this, &DataComboBox::fillFromSource);
    }
    fillFromSource();
}

void DataComboBox::fillFromSource()
{
    QStringList list;
    if (m_source && m_source->isOpen()) {
        const int col = m_source->fieldIndex(m_sourceField);
        for (int r = 0; r < m_source->rowCount(); ++r) {
            // A row being inserted has no name yet, and is not a group until stored.
            if (r == m_source->currentRow() && m_source->state() == db::Dataset::State::Insert)
                continue;
            list << m_source->value(r, col).toString();
        }
    }
    setItems(list);
}

void DataComboBox::setListCaption(const QString &caption)
{
    m_caption = caption;
    auto *table = new QTableView(this);
    table->setObjectName(objectName() + QStringLiteral("List"));
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(false);
    setView(table);
    if (auto *m = qobject_cast<QStandardItemModel *>(model()))
        m->setHorizontalHeaderLabels({caption});
}

void DataComboBox::setListOnly(bool listOnly)
{
    m_listOnly = listOnly;
    lineEdit()->setReadOnly(listOnly);
}

void DataComboBox::showValue()
{
    m_showing = true;
    const QString shown = m_link->value().toString();
    // The stored text is matched exactly and case-sensitively. When no item matches, the index is
    // left alone and the next step still writes the stored text into the edit part, so a value
    // missing from the list still shows.
    const int at = findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0 && at != currentIndex())
        setCurrentIndex(at);
    if (currentText() != shown)
        setEditText(shown);
    m_showing = false;
}

void DataComboBox::userChose(const QString &text)
{
    if (m_showing)
        return;
    (void)m_link->hand(text.isEmpty() ? QVariant() : QVariant(text));
}

void DataComboBox::userTyped(const QString &text)
{
    if (m_showing || m_listOnly)
        return;
    // When the hand fails without the link reporting a refusal, the stored text is drawn back.
    // After a refusal, the typed text stays in the box.
    if (!m_link->hand(text.isEmpty() ? QVariant() : QVariant(text)) && !m_link->isRefused())
        showValue();
}

bool DataComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // A list-only box has a read-only text part; a click on it opens the list as on the arrow.
    if (m_listOnly && watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        showPopup();
        // The press is consumed so the read-only line edit does not handle it as well.
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace lorvan::ui
