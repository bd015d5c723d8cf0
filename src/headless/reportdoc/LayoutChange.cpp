/*
 * An undo step that swaps whole layout snapshots through the Restore callback given at
 * construction; undo and redo pass back the stored XML and selection, and mergeWith folds the
 * following step into this one.
 */
#include "headless/reportdoc/LayoutChange.h"

namespace lorvan::ui {

LayoutChange::LayoutChange(const QString &text, QByteArray before, QByteArray after,
                           const DesignSelection &selectionBefore, const DesignSelection &selectionAfter, int mergeKey,
                           Restore restore)
    : QUndoCommand(text),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_selectionBefore(selectionBefore),
      m_selectionAfter(selectionAfter),
      m_mergeKey(mergeKey),
      m_restore(std::move(restore))
{ }

void LayoutChange::undo()
{
    m_restore(m_before, m_selectionBefore);
    m_done = false;
}

void LayoutChange::redo()
{
    // m_done starts true, so the redo that QUndoStack runs on push skips restoring a change that
    // is already on screen.
    if (m_done)
        return;
    m_restore(m_after, m_selectionAfter);
    m_done = true;
}

bool LayoutChange::mergeWith(const QUndoCommand *other)
{
    const auto *next = dynamic_cast<const LayoutChange *>(other);
    // A negative key never merges, and the next step must start from the selection this one ends
    // on.
    if (!next || m_mergeKey < 0 || next->m_mergeKey != m_mergeKey || next->m_selectionBefore != m_selectionAfter)
        return false;
    m_after = next->m_after;
    m_selectionAfter = next->m_selectionAfter;
    return true;
}

} // namespace lorvan::ui
