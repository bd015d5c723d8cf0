#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace lorvan::ui::scheduler {

// The eleven labels of an event with their colours. LABELCOLOR holds the colour as the Windows colour
// value (0x00BBGGRR), 0 for no label.
class EventLabels {
public:
    struct Label {
        QString english; // the built-in name, the key into the scheduler's texts
        QColor color; // invalid for "None"
    };

    static const QList<Label> &all();
    static QString caption(int index);
    static int storedValue(int index);
    // The label a stored value stands for; 0 (none) for a colour that is not one of the eleven.
    static int indexOf(int storedValue);
    static QColor colorOf(int storedValue);
};

} // namespace lorvan::ui::scheduler
