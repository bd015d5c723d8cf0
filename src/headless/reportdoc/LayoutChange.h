#pragma once

#include "headless/reportdoc/DesignSelection.h"

#include <QByteArray>
#include <QUndoCommand>

#include <functional>

namespace lorvan::ui {

// One step of the designer's undo history: the whole layout before and after it, as layout XML. Layouts are
// small, and a snapshot cannot miss a property the way a hand-written inverse could.
class LayoutChange : public QUndoCommand {
public:
    // Puts a layout state back; the designer rebuilds its model, canvas and property panel from it.
    using Restore = std::function<void(const QByteArray &xml, const DesignSelection &selection)>;

    // The change is already made when the command is pushed; the first redo does nothing.
    LayoutChange(const QString &text, QByteArray before, QByteArray after, const DesignSelection &selectionBefore,
                 const DesignSelection &selectionAfter, int mergeKey, Restore restore);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeKey; }
    // Successive steps of one kind on the same selection (arrow-key moves, typing) undo as one.
    bool mergeWith(const QUndoCommand *other) override;

private:
    QByteArray m_before;
    QByteArray m_after;
    DesignSelection m_selectionBefore;
    DesignSelection m_selectionAfter;
    int m_mergeKey;
    Restore m_restore;
    bool m_done = true;
};

} // namespace lorvan::ui
