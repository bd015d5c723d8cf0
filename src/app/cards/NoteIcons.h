#pragma once

#include <QIcon>

namespace lorvan::app {

// The notes grid's pictures, drawn in code: a yellow sticky note for a note shown on the desktop
// and a plain document for the others.
class NoteIcons {
public:
    static QIcon sticky();
    static QIcon document();
};

} // namespace lorvan::app
