/*
 * An undo step that restores whole item states through a callback. Undo hands back the
 * before-state and redo the after-state. Merging stretches one step's after-state over the change
 * that follows it.
 */
#include "app/labels/DesignChange.h"

#include <utility>

namespace lorvan::app {

DesignChange::DesignChange(const QString &text, State before, State after, Restore restore, int mergeKey)
    : QUndoCommand(text),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_restore(std::move(restore)),
      m_mergeKey(mergeKey)
{ }

void DesignChange::undo() { m_restore(m_before); }

void DesignChange::redo()
{
    // QUndoStack::push calls redo at once; skipping that first call keeps an edit already on the
    // surface from being applied twice.
    if (m_firstRedo) {
        m_firstRedo = false;
        return;
    }
    m_restore(m_after);
}

bool DesignChange::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const DesignChange *>(other);
    // A follow-up merges only when it starts exactly where this step ends, so the chain of states
    // stays unbroken.
    if (next->m_mergeKey != m_mergeKey || next->m_before != m_after)
        return false;
    m_after = next->m_after;
    return true;
}

} // namespace lorvan::app
