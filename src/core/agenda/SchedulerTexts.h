#pragma once

#include <QList>
#include <QString>

namespace lorvan::agenda {

// The scheduler's built-in texts in Turkish: every window, menu and message of the agenda in both
// programs takes its text from here. Each entry pairs the built-in English text, which names the
// place where the text is used, with the text shown. Entries keep the order in which they are set;
// a few English texts name two places (the reminder window's two "&Snooze"), so a lookup may ask
// for the second place. Three messages deliberately keep their English text.
class SchedulerTexts {
public:
    enum class Group {
        General,
        Messages,
        EventKinds,
        GoToDate,
        EventEditor,
        RecurrenceDialog,
        Menus,
        ResourceNavigator,
        ReminderWindow,
        ErrorsAndExport,
    };

    struct Entry {
        Group group;
        QString english;
        QString turkish;
    };

    // All entries in the order they are set.
    static const QList<Entry> &all();

    // The text shown in place of a built-in English text; place counts the entries with the same
    // English text (0 for the first). A text the table does not know is shown as it is.
    static QString text(const QString &english, int place = 0);

    // Sets the table for the rest of the run; the programs call it before any scheduler window can
    // open. Idempotent.
    static void install();
    static bool isInstalled();

private:
    static inline bool s_installed = false;
};

} // namespace lorvan::agenda
