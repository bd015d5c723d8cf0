/*
 * Holds the fixed table of event labels and converts between a row of it and the integer kept for
 * an event. storedValue packs a row's colour into an int with red in the low byte, indexOf
 * searches the table for such an int, and colorOf unpacks it; 0 stands for no colour in both
 * directions.
 */
#include "ui/scheduler/EventLabels.h"

#include "core/agenda/SchedulerTexts.h"

namespace lorvan::ui::scheduler {

const QList<EventLabels::Label> &EventLabels::all()
{
    static const QList<Label> labels{
        {QStringLiteral("None"), QColor()},
        {QStringLiteral("Important"), QColor(0xFF, 0x84, 0x84)},
        {QStringLiteral("Business"), QColor(0x84, 0x96, 0xFF)},
        {QStringLiteral("Personal"), QColor(0x9C, 0xE0, 0x8C)},
        {QStringLiteral("Vacation"), QColor(0xD4, 0xD4, 0xD4)},
        {QStringLiteral("Must Attend"), QColor(0xFF, 0xB8, 0x60)},
        {QStringLiteral("Travel Required"), QColor(0x7C, 0xE8, 0xE8)},
        {QStringLiteral("Needs Preparation"), QColor(0xE0, 0xE0, 0x84)},
        {QStringLiteral("Birthday"), QColor(0xC0, 0x94, 0xE8)},
        {QStringLiteral("Anniversary"), QColor(0x90, 0xC8, 0xBC)},
        {QStringLiteral("Phone Call"), QColor(0xFF, 0xD8, 0x8C)},
    };
    return labels;
}

QString EventLabels::caption(int index) { return agenda::SchedulerTexts::text(all().value(index).english); }

int EventLabels::storedValue(int index)
{
    const QColor c = all().value(index).color;
    if (!c.isValid())
        return 0;
    // Example: red 0x12, green 0x34, blue 0x56 gives 0x563412, and colorOf turns that back into
    // the same colour.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

int EventLabels::indexOf(int value)
{
    // The search starts at 1, so the uncoloured first row is never matched; a value that matches
    // no row, 0 included, falls through to index 0.
    for (int i = 1; i < all().size(); ++i)
        if (storedValue(i) == value)
            return i;
    return 0;
}

QColor EventLabels::colorOf(int value)
{
    if (value == 0)
        return {};
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace lorvan::ui::scheduler
