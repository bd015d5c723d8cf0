#pragma once

namespace lorvan::ui {

// What the designer has selected on the page it shows: a band, or an object on that band. Kept as positions
// rather than pointers, because undo and redo rebuild the layout.
struct DesignSelection {
    int band = -1;
    int object = -1;

    bool hasBand() const { return band >= 0; }
    bool hasObject() const { return band >= 0 && object >= 0; }
    friend bool operator==(const DesignSelection &, const DesignSelection &) = default;
};

} // namespace lorvan::ui
