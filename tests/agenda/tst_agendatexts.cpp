// The scheduler's Turkish texts and the reminders' due-time text.

#include "core/agenda/DueTimeText.h"
#include "core/agenda/SchedulerTexts.h"

#include <QTest>

using namespace lorvan;
using namespace lorvan::agenda;

// Qt Test fixture. QTest runs each private slot as a test; a slot ending in _data fills rows that
// the slot of the same name without the suffix reads with QFETCH.
class TestAgendaTexts : public QObject {
    Q_OBJECT

private slots:
    void tableHasEveryGroup();
    void lookups_data();
    void lookups();
    void dueTime_data();
    void dueTime();
    void dueTimeFromMoments();
};

void TestAgendaTexts::tableHasEveryGroup()
{
    const QList<SchedulerTexts::Entry> &all = SchedulerTexts::all();
    // The group counts below add up to the table size: 9+18+6+11+20+41+35+8+40+11 = 199. The walk
    // therefore checks the group of every entry.
    QCOMPARE(all.size(), 199);
    using G = SchedulerTexts::Group;
    const QList<QPair<G, int>> groups{{G::General, 9},         {G::Messages, 18},         {G::EventKinds, 6},
                                      {G::GoToDate, 11},       {G::EventEditor, 20},      {G::RecurrenceDialog, 41},
                                      {G::Menus, 35},          {G::ResourceNavigator, 8}, {G::ReminderWindow, 40},
                                      {G::ErrorsAndExport, 11}};
    // Entries of a group stand together, in the order they are set.
    int at = 0;
    // at is never reset between groups, so it runs once through the whole table. A misplaced entry
    // fails with its English text as the message.
    for (const auto &[group, count] : groups) {
        for (int i = 0; i < count; ++i, ++at)
            QVERIFY2(all.at(at).group == group, qPrintable(all.at(at).english));
    }
    // Exactly three messages keep their English text.
    QStringList english;
    // Entries whose Turkish equals their English are gathered in table order, which is why the
    // three checks below can refer to them by position 0, 1 and 2.
    for (const SchedulerTexts::Entry &e : all)
        if (e.english == e.turkish)
            english << e.english;
    QCOMPARE(english.size(), 3);
    QVERIFY(english.at(0).startsWith(u"is a recurring event. Do you want to delete"_qs));
    QVERIFY(english.at(1).startsWith(u"The duration of the event must be shorter"_qs));
    QVERIFY(english.at(2).startsWith(u"Any exceptions associated"_qs));
    // install() runs only after the table checks; afterwards isInstalled() must report true.
    SchedulerTexts::install();
    QVERIFY(SchedulerTexts::isInstalled());
}

void TestAgendaTexts::lookups_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("shown");
    // Each row holds the English key, the place (which use of that same English text is meant, 0
    // being the first) and the text expected back.
    QTest::newRow("editor") << u"&Subject:"_qs << 0 << u"&Başlık:"_qs;
    // The expected Turkish ends with a blank as the English does, while the English's leading
    // blank does not appear in it.
    QTest::newRow("blanks kept") << u" Recurrence pattern "_qs << 0 << u"Yinelenen Biçim "_qs;
    QTest::newRow("snooze button") << u"&Snooze"_qs << 0 << u"&Sonra Tekrar"_qs;
    // The same English at place 1 gives a different Turkish than at place 0, so a key alone is not
    // enough to find an entry.
    QTest::newRow("snooze second place") << u"&Snooze"_qs << 1 << u"&Tekrar"_qs;
    QTest::newRow("placeholder kept") << u"%d Reminders"_qs << 0 << u"%d Hatırlatma"_qs;
    QTest::newRow("open question")
        << u"is a recurring event. Do you want to open only this occurrence or the series?"_qs << 0
        << u"yinelenen bir olay. Bu olayı nasıl açmak istersiniz?"_qs;
    QTest::newRow("label") << u"Vacation"_qs << 0 << u"Tatik"_qs;
    // "&Tentative" and "Tentative" are separate keys, so the menu form and the editor form get
    // different Turkish.
    QTest::newRow("state in menu") << u"&Tentative"_qs << 0 << u"&Belli Değil"_qs;
    QTest::newRow("state in editor") << u"Tentative"_qs << 0 << u"Hemen Dönecek"_qs;
    // English with no entry comes back unchanged.
    QTest::newRow("unknown stays") << u"Nothing like this"_qs << 0 << u"Nothing like this"_qs;
    // A place past the last one the key has also gives the English back unchanged rather than
    // another entry.
    QTest::newRow("no third place") << u"&Snooze"_qs << 2 << u"&Snooze"_qs;
}

void TestAgendaTexts::lookups()
{
    QFETCH(QString, english);
    QFETCH(int, place);
    QFETCH(QString, shown);
    QCOMPARE(SchedulerTexts::text(english, place), shown);
}

void TestAgendaTexts::dueTime_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("text");
    // minutes is how long until the item is due. Negative values are overdue and gain the
    // "gecikmiş" suffix; zero gives "Şimdi".
    QTest::newRow("now") << qint64(0) << u"Şimdi"_qs;
    QTest::newRow("1 min") << qint64(1) << u"1 dakika"_qs;
    QTest::newRow("59 min") << qint64(59) << u"59 dakika"_qs;
    QTest::newRow("60 min") << qint64(60) << u"1 saat"_qs;
    // 90 minutes gives 1 hour: units are cut down, not rounded.
    QTest::newRow("90 min") << qint64(90) << u"1 saat"_qs;
    // 1439 minutes is one short of a day, so it stays in hours: 1439 / 60 = 23.
    QTest::newRow("1439 min") << qint64(1439) << u"23 saat"_qs;
    QTest::newRow("1440 past") << qint64(-1440) << u"1 gün gecikmiş"_qs;
    QTest::newRow("3 days past") << qint64(-3 * 1440) << u"3 gün gecikmiş"_qs;
    // 10079 minutes is one minute short of a week (10080), so it shows in days: 10079 / 1440 = 6.
    QTest::newRow("10079 min") << qint64(10079) << u"6 gün"_qs;
    // 20160 = 2 × 10080, exactly two weeks.
    QTest::newRow("20160 min") << qint64(20160) << u"2 hafta"_qs;
    QTest::newRow("1 min past") << qint64(-1) << u"1 dakika gecikmiş"_qs;
    // 525600 minutes is 365 days, which is 52 weeks and one day. It shows as 52 weeks, so weeks
    // are the largest unit and are cut down.
    QTest::newRow("a year") << qint64(525600) << u"52 hafta"_qs;
}

void TestAgendaTexts::dueTime()
{
    QFETCH(qint64, minutes);
    QFETCH(QString, text);
    QCOMPARE(DueTimeText::forMinutes(minutes), text);
}

void TestAgendaTexts::dueTimeFromMoments()
{
    // now sits 30 seconds into a minute. The offsets below are therefore measured from a moment
    // that is not on a whole minute.
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0, 30));
    // Whole minutes, cut toward zero on both sides of now.
    QCOMPARE(DueTimeText::forStart(now, now.addSecs(59)), u"Şimdi"_qs);
    // -59 seconds cuts toward zero to 0 minutes, so it gives "Şimdi" rather than an overdue text.
    QCOMPARE(DueTimeText::forStart(now, now.addSecs(-59)), u"Şimdi"_qs);
    // 61 seconds ahead is 1 whole minute.
    QCOMPARE(DueTimeText::forStart(now, now.addSecs(61)), u"1 dakika"_qs);
    // 300 seconds back is -5 minutes, shown as 5 minutes overdue.
    QCOMPARE(DueTimeText::forStart(now, now.addSecs(-5 * 60)), u"5 dakika gecikmiş"_qs);
}

// Builds main() on a QCoreApplication with no GUI. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAgendaTexts)
#include "tst_agendatexts.moc"
