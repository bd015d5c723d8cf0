#pragma once

#include "core/labels/TemplateItem.h"

#include <QList>
#include <QUndoCommand>

#include <functional>

namespace lorvan::app {

// One step of the design's undo history: the items before and after a change, each under the
// identity of its item on the surface. Restoring a state recreates, updates and removes items of
// any kind, so every edit (move, resize, delete, paste, styles) undoes the same way.
class DesignChange : public QUndoCommand {
public:
    struct Entry {
        int identity = 0;
        labels::TemplateItem item;
        friend bool operator==(const Entry &, const Entry &) = default;
    };
    using State = QList<Entry>;
    using Restore = std::function<void(const State &)>;

    // Consecutive changes with the same merge key (typing into one field for one item) are one step;
    // -1 never merges.
    DesignChange(const QString &text, State before, State after, Restore restore, int mergeKey = -1);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    State m_before;
    State m_after;
    Restore m_restore;
    int m_mergeKey;
    bool m_firstRedo = true; // the change is already on the surface when it is pushed
};

} // namespace lorvan::app
