/*
 * Connects one editor to one field of a Dataset. bind subscribes to the dataset's signals and
 * calls refresh, which asks the editor to show value() again; hand starts editing when needed and
 * sets the field. m_handing is set around the link's own dataset calls so the signals they raise
 * do not overwrite the editor, and m_refused with m_refusalShown track a refused value so that it
 * is reported once and offered again by handAll.
 */
#include "ui/FieldLink.h"

#include "db/Dataset.h"
#include "ui/MessageBox.h"

#include <QWidget>

namespace lorvan::ui {

using db::Dataset;

FieldLink::FieldLink(QWidget *editor) : QObject(editor), m_editor(editor) { }

void FieldLink::bind(Dataset *dataset, const QString &field)
{
    // Rebinding first drops the old connections, so a link never follows two datasets.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    m_field = field;
    if (dataset) {
        m_connections << connect(dataset, &Dataset::rowsReset, this, &FieldLink::refresh)
                      << connect(dataset, &Dataset::currentRowChanged, this, &FieldLink::refresh)
                      << connect(dataset, &Dataset::stateChanged, this, &FieldLink::refresh)
                      << connect(dataset, &Dataset::rowChanged, this,
                                 [this](int row) {
                                     // Changes to other rows do not concern the editor.
                                     if (m_dataset && row == m_dataset->currentRow())
                                         refresh();
                                 })
                      << connect(dataset, &Dataset::fieldChanged, this, [this](const QString &name) {
                             // A value set by someone else (a default of a new row) is shown; the
                             // editor's own hand-over is already on screen.
                             if (!m_handing && name.compare(m_field, Qt::CaseInsensitive) == 0)
                                 refresh();
                         });
    }
    // Also called with no dataset, so the editor shows an empty value.
    refresh();
}

void FieldLink::refresh()
{
    if (m_handing)
        return;
    // The editor shows the row's value again, so any refusal is forgotten.
    m_refused = false;
    m_refusalShown = false;
    emit refreshNeeded();
}

bool FieldLink::hasRow() const { return m_dataset && m_dataset->isOpen() && m_dataset->currentRow() >= 0; }

QVariant FieldLink::value() const { return hasRow() ? m_dataset->field(m_field) : QVariant(); }

Result<void> FieldLink::startEditing()
{
    if (!m_dataset || !m_dataset->isOpen())
        return Error{tr("Veri kümesi açık değil."), {}};
    const Dataset::State state = m_dataset->state();
    if (state == Dataset::State::Edit || state == Dataset::State::Insert)
        return success();
    m_handing = true;
    // An empty set gets a new row instead; m_handing keeps the signals of append or edit from
    // refreshing the editor while the user types.
    Result<void> started = m_dataset->rowCount() == 0 ? m_dataset->append() : m_dataset->edit();
    m_handing = false;
    return started;
}

Result<void> FieldLink::hand(const QVariant &value, bool quiet)
{
    if (!m_dataset || !m_dataset->isOpen())
        return Error{tr("Veri kümesi açık değil."), {}};
    Result<void> result = startEditing();
    if (result) {
        m_handing = true;
        result = m_dataset->setField(m_field, value);
        m_handing = false;
    }
    if (result) {
        // Success clears any earlier refusal, so a later one is reported again.
        m_refused = false;
        m_refusalShown = false;
        return result;
    }
    // No refresh happens here, so the editor keeps showing the refused value.
    m_refused = true;
    // One box per refusal, not one per key while the user goes on typing past the limit.
    if (!quiet && !m_refusalShown) {
        m_refusalShown = true;
        MessageBox::showError(result.error(), m_editor);
    }
    return result;
}

Result<void> FieldLink::handAgain()
{
    if (!m_refused || !m_displayed)
        return success();
    // Cleared so that a repeated refusal is reported again.
    m_refusalShown = false;
    return hand(m_displayed());
}

Result<void> FieldLink::handAll(QWidget *root)
{
    Result<void> first;
    // A default Result counts as success, which the check in the loop relies on.
    if (!root)
        return first;
    // findChildren searches all descendants; first keeps the first failure, later ones leave it
    // unchanged.
    for (FieldLink *link : root->findChildren<FieldLink *>()) {
        Result<void> again = link->handAgain();
        if (!again && first)
            first = again;
    }
    return first;
}

} // namespace lorvan::ui
