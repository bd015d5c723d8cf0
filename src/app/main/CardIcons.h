#pragma once

#include <QIcon>

namespace lorvan::app {

// The card list's pictures, drawn in code so that they need no files: person and firm for the
// "S/F" column, and the five kinds of contact item.
class CardIcons {
public:
    static QIcon person();
    static QIcon firm();
    static QIcon telephone();
    static QIcon fax();
    static QIcon mobile();
    static QIcon mail();
    static QIcon web();
};

} // namespace lorvan::app
