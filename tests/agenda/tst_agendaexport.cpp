// The agenda leaving and entering the program: the Excel export read back by xlrd, and iCalendar
// files through the command-line tool, Python's icalendar and back, with broken files refused.

#include "AgendaDatabase.h"

#include "app/XlsReaders.h"
#include "core/agenda/AgendaWorkbook.h"
#include "core/agenda/IcsReader.h"
#include "support/ProgramRun.h"
#include "support/TempProgramFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace lorvan;
using namespace lorvan::agenda;

namespace {

// Prefers the fixed system path when it exists and otherwise leaves it to the search path to find
// python3, so the scripts below run under the same interpreter wherever one is installed there.
QString python() { return QFile::exists(u"/usr/bin/python3"_qs) ? u"/usr/bin/python3"_qs : u"python3"_qs; }
QString icsScript() { return test::sourceFolder() + u"/tests/agenda/read_ics.py"_qs; }

// Runs the helper script's dump mode on an iCalendar file and returns what the script printed,
// parsed as a JSON array of events. On a non-zero exit it logs the script's error output and
// returns an empty array, so callers fail on their size checks instead of reading missing fields;
// output that is not a JSON array also comes back empty.
QJsonArray dumpIcs(const QString &file)
{
    const test::ProgramRun read = test::ProgramRun::of(python(), {icsScript(), u"dump"_qs, file}, 120000);
    if (read.code != 0) {
        qWarning().noquote() << "icalendar:" << read.err;
        return {};
    }
    return QJsonDocument::fromJson(read.out.toUtf8()).array();
}

// A program folder with its own Firebird root (the tool runs there) and an empty database.
bool prepare(test::TempProgramFolder &folder)
{
    // Both steps must succeed: createTestDatabase reports failure with an empty path, which is
    // turned into false here.
    return folder.copyFirebirdRoot() && !test::createTestDatabase(folder.databasePath()).isEmpty();
}

// Works on a folder's database and lets go of it again, so that the tool can open it after.
template <typename Work> bool withStorage(const QString &database, Work work)
{
    // A fresh connection for each call, so nothing stays open in the folder's database once the
    // work is done. If the database cannot be opened, the work is never run and the result is
    // false.
    db::Connection connection;
    db::ConnectionParams params;
    params.database = database;
    if (!connection.open(params))
        return false;
    bool ok = false;
    {
        // The inner scope destroys the storage before its transaction and the transaction before
        // the connection is closed, since each refers to the one below it. The commit happens
        // whatever the work returned, so rows written before a failed check are kept.
        db::Transaction transaction(&connection);
        AgendaStorage storage(&transaction);
        ok = work(storage);
        (void)transaction.commit();
    }
    connection.close();
    return ok;
}

// The fields of an event that must come through an export and import unchanged, compared all at
// once by the defaulted equality.
struct Shown {
    QString caption;
    QDateTime start;
    QDateTime finish;
    bool allDay;
    QString location;
    QString message;
    int state;
    bool reminder;
    int reminderMinutes;
    bool operator==(const Shown &) const = default;
};

// Occurrences rather than stored rows: a series shows up once per remaining instance of 2026. A
// moved instance appears at its new time and a deleted one not at all. The result's value is taken
// without checking it, and the list keeps the storage's order, which the round trip relies on for
// comparing position by position.
QList<Shown> yearOf(AgendaStorage &storage)
{
    QList<Shown> out;
    const QList<Occurrence> list =
        storage.occurrences(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0)))
            .value();
    for (const Occurrence &o : list) {
        const AgendaEvent &e = o.event();
        // Reminder minutes count only when a reminder is on, so an event with its reminder off
        // compares equal whatever minutes it still stores.
        out.append({e.caption, e.start, e.finish, e.isAllDay(), e.location, e.message, e.state, e.hasReminder(),
                    e.hasReminder() ? e.reminderMinutes : 0});
    }
    return out;
}

// Counts stored rows, not occurrences, so a series with changed instances counts as its rows. -1
// means the database could not be opened.
int rowCount(const QString &database)
{
    int n = -1;
    withStorage(database, [&](AgendaStorage &s) {
        n = int(s.allRows().value().size());
        return true;
    });
    return n;
}

} // namespace

class TestAgendaExport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void xlsFileName_data();
    void xlsFileName();
    void workbookBlocks();
    void emptyAgendaAndUnwritablePath();
    void icsRoundTrip();
    void brokenIcs_data();
    void brokenIcs();
    void brokenIcsImportsNothing();
    void icsExportOfAPeriod();

private:
    int tool(const QString &folder, const QStringList &args, QString *out = nullptr, QString *err = nullptr);
    void fillSample(AgendaStorage &s);
};

void TestAgendaExport::initTestCase() { test::useBuildFirebird(); }

int TestAgendaExport::tool(const QString &folder, const QStringList &args, QString *out, QString *err)
{
    // Runs the command-line tool in the given program folder and returns its exit code.
    const test::ProgramRun r = test::ProgramRun::ofTool(QStringLiteral(LORVAN_TOOL), folder, args);
    if (out)
        *out = r.out;
    if (err)
        *err = r.err;
    // Error output is logged only when the caller did not ask for it; runs that are expected to
    // fail capture it and stay quiet.
    if (r.code != 0 && !err)
        qWarning().noquote() << r.err;
    return r.code;
}

// Only the suffix of the file name is replaced: the last dot counts, so "rapor.2026.txt" becomes
// "rapor.2026.xls". A dot in a folder name is not a suffix, a name without one gets ".xls"
// appended, and an upper-case ".XLS" is written in lower case.
void TestAgendaExport::xlsFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("txt") << u"/tmp/a/ajanda.txt"_qs << u"/tmp/a/ajanda.xls"_qs;
    QTest::newRow("none") << u"/tmp/a/ajanda"_qs << u"/tmp/a/ajanda.xls"_qs;
    QTest::newRow("two dots") << u"/tmp/a/rapor.2026.txt"_qs << u"/tmp/a/rapor.2026.xls"_qs;
    QTest::newRow("dotted folder") << u"/tmp/a.b/ajanda"_qs << u"/tmp/a.b/ajanda.xls"_qs;
    QTest::newRow("already xls") << u"ajanda.XLS"_qs << u"ajanda.xls"_qs;
}

void TestAgendaExport::xlsFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(AgendaWorkbook::xlsFileName(chosen), written);
}

// Three stored events: a timed meeting whose texts hold non-ASCII letters, a semicolon, a comma, a
// backslash and a newline, which are the characters iCalendar text must escape; an all-day holiday
// marked free with no reminder; and a weekly series of six starting on Monday 2026-01-05.
void TestAgendaExport::fillSample(AgendaStorage &s)
{
    // A failed QVERIFY2 returns from the lambda only. The failure is recorded, and callers detect
    // it with QTest::currentTestFailed.
    auto add = [&s](AgendaEvent e) { QVERIFY2(s.insert(e).ok(), qPrintable(e.caption)); };
    AgendaEvent meeting = AgendaEvent::newEvent(QDateTime(QDate(2026, 3, 10), QTime(14, 30)),
                                                QDateTime(QDate(2026, 3, 10), QTime(15, 15)));
    meeting.caption = u"Toplantı: Şişli'de öğle yemeği"_qs;
    meeting.location = u"Çırağan, İstanbul"_qs;
    meeting.message = u"Ağaç; virgül, ters\\bölü\nikinci satır"_qs;
    add(meeting);
    AgendaEvent holiday = AgendaEvent::newAllDayEvent(QDate(2026, 4, 23), QDate(2026, 4, 23));
    holiday.caption = u"Çocuk Bayramı"_qs;
    holiday.state = int(EventState::Free);
    holiday.setReminder(false);
    add(holiday);
    AgendaEvent weekly =
        AgendaEvent::newEvent(QDateTime(QDate(2026, 1, 5), QTime(10, 0)), QDateTime(QDate(2026, 1, 5), QTime(11, 0)));
    weekly.type = EventType::Pattern;
    weekly.recurrenceInfo = u"RRULE:FREQ=WEEKLY;COUNT=6"_qs;
    weekly.caption = u"Haftalık ıslak imza"_qs;
    // Fifteen minutes, which the iCalendar export shows as a trigger of -900 seconds; the meeting
    // keeps newEvent's reminder and shows -300.
    weekly.reminderMinutes = 15;
    weekly.state = int(EventState::Tentative);
    add(weekly);
    const QList<Occurrence> series =
        s.occurrences(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 1), QTime(0, 0))).value();
    QList<Occurrence> ofWeekly;
    for (const Occurrence &o : series)
        if (o.isOfSeries())
            ofWeekly << o;
    QCOMPARE(ofWeekly.size(), 6);
    // Index 2 is the Jan 19 instance, moved to Wednesday Jan 21, 14:00–15:30. Index 4 (Feb 2) is
    // deleted, leaving five instances, one of them changed.
    AgendaEvent moved = ofWeekly.at(2).event();
    moved.caption = u"Haftalık (çarşamba)"_qs;
    moved.start = QDateTime(QDate(2026, 1, 21), QTime(14, 0));
    moved.finish = QDateTime(QDate(2026, 1, 21), QTime(15, 30));
    QVERIFY(s.changeOccurrence(ofWeekly.at(2), moved).ok());
    QVERIFY(s.deleteOccurrence(ofWeekly.at(4)).ok());
}

// The dated events probe the edges of the workbook's period. One starting 1999-12-31 23:00 is left
// out even though it runs two hours into 2000, and one at 2050-01-01 00:00 is out. The ones at
// 2000-01-01 00:00 and 2049-12-31 23:00 are in. State 7 has no label of its own.
void TestAgendaExport::workbookBlocks()
{
    test::AgendaDatabase db;
    QVERIFY(db.open());
    AgendaStorage &s = db.storage();
    auto add = [&s](const QDateTime &start, int minutes, const QString &caption, int state) {
        AgendaEvent e = AgendaEvent::newEvent(start, start.addSecs(60 * minutes));
        e.caption = caption;
        e.state = state;
        QVERIFY(s.insert(e).ok());
    };
    add(QDateTime(QDate(1999, 12, 31), QTime(23, 0)), 120, u"Önce"_qs, 2);
    add(QDateTime(QDate(2050, 1, 1), QTime(0, 0)), 60, u"Sonra"_qs, 2);
    add(QDateTime(QDate(2049, 12, 31), QTime(23, 0)), 60, u"Son gün"_qs, 2);
    add(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), 30, u"İlk an"_qs, 0);
    add(QDateTime(QDate(2026, 7, 1), QTime(8, 0)), 30, u"Dışarıda"_qs, 3);
    add(QDateTime(QDate(2026, 7, 2), QTime(8, 0)), 30, u"Bilinmeyen durum"_qs, 7);
    fillSample(s);

    const Result<QList<Occurrence>> shown = s.occurrences(AgendaWorkbook::periodStart(), AgendaWorkbook::periodEnd());
    QVERIFY(shown.ok());
    test::TempProgramFolder folder;
    const QString chosen = folder.filePath(u"ajanda.txt"_qs);
    const QString path = AgendaWorkbook::xlsFileName(chosen);
    const Result<int> written = AgendaWorkbook::write(path, shown.value());
    QVERIFY2(written.ok(), qPrintable(written.error().message));
    // Nothing is created under the chosen name; only the .xls path is written.
    QVERIFY(!QFile::exists(chosen));
    // 2000-01-01, the meeting, the holiday, six weekly less one deleted, the two July ones, 2049.
    QCOMPARE(written.value(), 1 + 1 + 1 + 5 + 2 + 1);

    // Each cell comes back as a [type, value] pair. Type 0 is an empty cell and type 3 a date, as
    // xlrd numbers them.
    const QJsonObject book = test::readWithXlrd(path);
    const QJsonArray sheets = book.value(u"sheets"_qs).toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonArray rows = sheets.at(0).toObject().value(u"rows"_qs).toArray();
    // Each event fills a block of nine rows: a numbered header, seven caption rows and an empty
    // row. The last block's empty row may be absent, hence the minus one.
    QVERIFY(rows.size() >= written.value() * 9 - 1);
    const QStringList captions{u"Başlık"_qs, u"Yer"_qs,   u"Açıklama"_qs, u"Tüm Günler"_qs,
                               u"Başla"_qs,  u"Bitir"_qs, u"Durum"_qs};
    QStringList titles;
    QStringList states;
    for (int n = 0; n < written.value(); ++n) {
        const int top = n * 9;
        // Headers count from zero: the first block reads "Olay 0".
        QCOMPARE(rows.at(top).toArray().at(0).toArray().at(1).toString(), u"Olay %1"_qs.arg(n));
        for (int c = 0; c < captions.size(); ++c)
            QCOMPARE(rows.at(top + 1 + c).toArray().at(0).toArray().at(1).toString(), captions.at(c));
        titles << rows.at(top + 1).toArray().at(1).toArray().at(1).toString();
        states << rows.at(top + 7).toArray().at(1).toArray().at(1).toString();
        // Only checks the separator row where it exists, which leaves out the last block's.
        if (top + 8 < rows.size())
            for (const QJsonValue &cell : rows.at(top + 8).toArray())
                QCOMPARE(cell.toArray().at(0).toInt(), 0); // the empty row between blocks
    }
    // Blocks follow start time: the moved instance sits at Jan 21, between Jan 12 and Jan 26, and
    // the deleted Feb 2 is gone.
    QCOMPARE(titles,
             (QStringList{u"İlk an"_qs, u"Haftalık ıslak imza"_qs, u"Haftalık ıslak imza"_qs, u"Haftalık (çarşamba)"_qs,
                          u"Haftalık ıslak imza"_qs, u"Haftalık ıslak imza"_qs, u"Toplantı: Şişli'de öğle yemeği"_qs,
                          u"Çocuk Bayramı"_qs, u"Dışarıda"_qs, u"Bilinmeyen durum"_qs, u"Son gün"_qs}));
    // State 7 gets the same label as state 3. The meeting's default state and "Son gün"'s state 2
    // share one label, as do state 0 and the free holiday.
    QCOMPARE(states, (QStringList{u"Serbest"_qs, u"Hemen Dönecek"_qs, u"Hemen Dönecek"_qs, u"Hemen Dönecek"_qs,
                                  u"Hemen Dönecek"_qs, u"Hemen Dönecek"_qs, u"Meşgul"_qs, u"Serbest"_qs, u"Dışarıda"_qs,
                                  u"Dışarıda"_qs, u"Meşgul"_qs}));
    // The meeting's block in full: texts, the all-day answer and the times as dates.
    const int meeting = 6 * 9;
    auto value = [&](int row) { return rows.at(row).toArray().at(1).toArray(); };
    QCOMPARE(value(meeting + 2).at(1).toString(), u"Çırağan, İstanbul"_qs);
    QCOMPARE(value(meeting + 3).at(1).toString(), u"Ağaç; virgül, ters\\bölü\nikinci satır"_qs);
    QCOMPARE(value(meeting + 4).at(1).toString(), u"Hayır"_qs);
    QCOMPARE(value(meeting + 5).at(0).toInt(), 3); // a date cell
    QCOMPARE(value(meeting + 5).at(1).toString(), u"2026-03-10T14:30:00"_qs);
    QCOMPARE(value(meeting + 6).at(1).toString(), u"2026-03-10T15:15:00"_qs);
    QCOMPARE(value(7 * 9 + 4).at(1).toString(), u"Evet"_qs);
    db.close();
}

void TestAgendaExport::emptyAgendaAndUnwritablePath()
{
    test::TempProgramFolder folder;
    const QString path = folder.filePath(u"bos.xls"_qs);
    // An empty list still writes a workbook: one sheet with zero rows.
    const Result<int> written = AgendaWorkbook::write(path, {});
    QVERIFY(written.ok());
    QCOMPARE(written.value(), 0);
    const QJsonObject book = test::readWithXlrd(path);
    QCOMPARE(book.value(u"sheets"_qs).toArray().at(0).toObject().value(u"nrows"_qs).toInt(), 0);
    QCOMPARE(AgendaWorkbook::completionMessage(), u"Excele gönderme işlemi tamamlandı.."_qs);

    const QString nowhere = folder.filePath(u"yok/ajanda.xls"_qs);
    // A missing parent folder is not created; the write fails with a message and leaves no file.
    const Result<int> failed = AgendaWorkbook::write(nowhere, {});
    QVERIFY(!failed.ok());
    QVERIFY(!failed.error().message.isEmpty());
    QVERIFY(!QFile::exists(nowhere));
}

// The agenda goes from folder A through the tool's export, is read and rewritten by Python's
// icalendar, and is imported by the tool into folder B. The year view must then match A's
// occurrence by occurrence.
void TestAgendaExport::icsRoundTrip()
{
    test::TempProgramFolder a;
    test::TempProgramFolder b;
    QVERIFY(prepare(a));
    QVERIFY(prepare(b));
    QList<Shown> original;
    // The work reports false if any check inside fillSample failed, since those failures do not
    // leave the helper as a return value.
    QVERIFY(withStorage(a.databasePath(), [&](AgendaStorage &s) {
        fillSample(s);
        original = yearOf(s);
        return !QTest::currentTestFailed();
    }));
    // Seven: the meeting, the holiday and the five weekly instances left after one deletion,
    // counting the moved one.
    QCOMPARE(original.size(), 7);

    const QString exported = a.filePath(u"ajanda.ics"_qs);
    QString out;
    QCOMPARE(tool(a.path(), {u"export-ics"_qs, exported}, &out), 0);
    // The tool counts three events although the file holds four VEVENTs: the moved instance is
    // written as its own component of the series.
    QVERIFY2(out.startsWith(u"3 olay yazıldı"_qs), qPrintable(out));

    // What another program reads from our file.
    const QJsonArray events = dumpIcs(exported);
    QCOMPARE(events.size(), 4);
    QHash<QString, QJsonObject> bySummary;
    for (const QJsonValue &v : events)
        bySummary.insert(v.toObject().value(u"summary"_qs).toString(), v.toObject());
    const QJsonObject meeting = bySummary.value(u"Toplantı: Şişli'de öğle yemeği"_qs);
    QCOMPARE(meeting.value(u"location"_qs).toString(), u"Çırağan, İstanbul"_qs);
    QCOMPARE(meeting.value(u"description"_qs).toString(), u"Ağaç; virgül, ters\\bölü\nikinci satır"_qs);
    QCOMPARE(meeting.value(u"dtstart"_qs).toObject().value(u"iso"_qs).toString(), u"2026-03-10T14:30:00"_qs);
    // Triggers are in seconds before the start, so -300 means five minutes.
    QCOMPARE(meeting.value(u"trigger"_qs).toInt(), -300);
    const QJsonObject holiday = bySummary.value(u"Çocuk Bayramı"_qs);
    QVERIFY(holiday.value(u"dtstart"_qs).toObject().value(u"date"_qs).toBool());
    QCOMPARE(holiday.value(u"dtstart"_qs).toObject().value(u"iso"_qs).toString(), u"2026-04-23"_qs);
    // An all-day end is exclusive: a single day, Apr 23, ends on Apr 24.
    QCOMPARE(holiday.value(u"dtend"_qs).toObject().value(u"iso"_qs).toString(), u"2026-04-24"_qs);
    QVERIFY(holiday.value(u"trigger"_qs).isNull());
    const QJsonObject weekly = bySummary.value(u"Haftalık ıslak imza"_qs);
    QVERIFY(weekly.value(u"rrule"_qs).toString().contains(u"FREQ=WEEKLY"_qs));
    QVERIFY(weekly.value(u"rrule"_qs).toString().contains(u"COUNT=6"_qs));
    // The deleted Feb 2 instance is left out of the rule through an exception date at its original
    // start time.
    QCOMPARE(weekly.value(u"exdate"_qs).toArray(), (QJsonArray{u"2026-02-02T10:00:00"_qs}));
    QCOMPARE(weekly.value(u"trigger"_qs).toInt(), -900);
    const QJsonObject moved = bySummary.value(u"Haftalık (çarşamba)"_qs);
    // The moved instance shares the series' UID and is tied to its original slot, Jan 19 10:00,
    // through its recurrence id.
    QCOMPARE(moved.value(u"uid"_qs).toString(), weekly.value(u"uid"_qs).toString());
    QCOMPARE(moved.value(u"recurrence_id"_qs).toObject().value(u"iso"_qs).toString(), u"2026-01-19T10:00:00"_qs);
    QCOMPARE(moved.value(u"dtstart"_qs).toObject().value(u"iso"_qs).toString(), u"2026-01-21T14:00:00"_qs);

    // Written again by the other program, read by our import: the same agenda.
    const QString rewritten = b.filePath(u"python.ics"_qs);
    QCOMPARE(test::ProgramRun::of(python(), {icsScript(), u"rewrite"_qs, exported, rewritten}, 120000).code, 0);
    QCOMPARE(tool(b.path(), {u"import-ics"_qs, rewritten}, &out), 0);
    QVERIFY2(out.startsWith(u"3 olay eklendi"_qs), qPrintable(out));
    QList<Shown> imported;
    QVERIFY(withStorage(b.databasePath(), [&](AgendaStorage &s) {
        imported = yearOf(s);
        return true;
    }));
    // Comparing by position assumes both storages return occurrences in the same order. The
    // caption is compared first so that a mismatch names the event before the full comparison.
    QCOMPARE(imported.size(), original.size());
    for (int i = 0; i < original.size(); ++i) {
        QCOMPARE(imported.at(i).caption, original.at(i).caption);
        QVERIFY2(imported.at(i) == original.at(i), qPrintable(original.at(i).caption));
    }

    // The same file again adds nothing; nor does our own export brought back to its agenda.
    const int rowsB = rowCount(b.databasePath());
    QCOMPARE(tool(b.path(), {u"import-ics"_qs, rewritten}, &out), 0);
    QVERIFY2(out.startsWith(u"0 olay eklendi, 3 olay"_qs), qPrintable(out));
    QCOMPARE(rowCount(b.databasePath()), rowsB);
    const int rowsA = rowCount(a.databasePath());
    QCOMPARE(tool(a.path(), {u"import-ics"_qs, exported}, &out), 0);
    QVERIFY2(out.startsWith(u"0 olay eklendi"_qs), qPrintable(out));
    QCOMPARE(rowCount(a.databasePath()), rowsA);
}

void TestAgendaExport::brokenIcs_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//TR\r\n";
    const QByteArray event =
        "BEGIN:VEVENT\r\nUID:bir@test\r\nDTSTART:20260301T090000\r\nSUMMARY:İyi olay\r\nEND:VEVENT\r\n";
    QTest::newRow("no colon") << head + event + "BEGIN:VEVENT\r\nUID:iki@test\r\nSUMMARY sadece metin\r\n" << 11;
    QTest::newRow("wrong end") << head + event + "BEGIN:VEVENT\r\nDTSTART:20260302T090000\r\nEND:VTODO\r\n" << 11;
    QTest::newRow("left open") << head + event + "BEGIN:VEVENT\r\nDTSTART:20260302T090000\r\nEND:VCALENDAR\r\n" << 11;
    QTest::newRow("not closed at all") << head + event + "BEGIN:VEVENT\r\nDTSTART:20260302T090000\r\n" << 9;
    QTest::newRow("bad date") << head + event
                                     + "BEGIN:VEVENT\r\nDTSTART:20261345T250000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
                              << 10;
    // A period is allowed in RDATE only; as a start it left an event without a time.
    QTest::newRow("period as start")
        << head + event + "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20260301/zoneinfo/\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
        << 10;
    // libical drops a property it cannot parse; the event it belonged to is named by its first line.
    QTest::newRow("start lost by the parser")
        << head + event + "BEGIN:VEVENT\r\nDTSTART;:20260302T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
        << 9;
    QTest::newRow("bad rule") << head + event
                                     + "BEGIN:VEVENT\r\nDTSTART:20260302T090000\r\nRRULE:FREQ=ARADA\r\nEND:VEVENT\r\n"
                                       "END:VCALENDAR\r\n"
                              << 11;
    QTest::newRow("no start") << head + event + "BEGIN:VEVENT\r\nSUMMARY:Başsız\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
                              << 9;
    QTest::newRow("not utf-8") << head + event
                                      + "BEGIN:VEVENT\r\nDTSTART:20260302T090000\r\nSUMMARY:\xfe\xfd\r\n"
                                        "END:VEVENT\r\nEND:VCALENDAR\r\n"
                               << 11;
    QTest::newRow("outside code page")
        << head + event
               + "BEGIN:VEVENT\r\nDTSTART:20260302T090000\r\nSUMMARY:Kar ☃\r\nEND:VEVENT\r\n"
                 "END:VCALENDAR\r\n"
        << 11;
    QTest::newRow("folded line counts from its start")
        << head + event
               + "BEGIN:VEVENT\r\nDTSTART:20260302T090000\r\nDESCRIPTION:uzun\r\n  açıklama\r\nRRULE:FREQ=DAILY;\r\n BYDAY=XX\r\n"
                 "END:VEVENT\r\nEND:VCALENDAR\r\n"
        << 13;
    // Text with no calendar at all fails on its first line.
    QTest::newRow("not a calendar") << QByteArray("merhaba dünya\r\n") << 1;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestAgendaExport::brokenIcs()
{
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    // Every case holds one valid event first, yet the whole read fails: one bad event rejects the
    // file.
    const Result<QList<IcsEvent>> read = IcsReader::read(content);
    QVERIFY(!read.ok());
    const QString message = read.error().message;
    QVERIFY2(message.contains(u"hiçbir olay alınmadı"_qs), qPrintable(message));
    if (line > 0)
        QVERIFY2(message.contains(u"%1. satır"_qs.arg(line)), qPrintable(message));
}

void TestAgendaExport::brokenIcsImportsNothing()
{
    test::TempProgramFolder folder;
    QVERIFY(prepare(folder));
    const QByteArray content =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a@test\r\nDTSTART:20260301T090000\r\n"
        "SUMMARY:Geçerli olay\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:b@test\r\n"
        "DTSTART:20260302T090000\r\nRRULE:FREQ=FORTNIGHTLY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    QVERIFY(folder.writeFile(u"bozuk.ics"_qs, content));
    QString out;
    QString err;
    QCOMPARE(tool(folder.path(), {u"import-ics"_qs, folder.filePath(u"bozuk.ics"_qs)}, &out, &err), 1);
    QVERIFY2(err.contains(u"11. satır"_qs) && err.contains(u"hiçbir olay alınmadı"_qs), qPrintable(err));
    QCOMPARE(rowCount(folder.databasePath()), 0);
    // A missing file is named too.
    QCOMPARE(tool(folder.path(), {u"import-ics"_qs, folder.filePath(u"yok.ics"_qs)}, &out, &err), 1);
    // A file that does not exist also exits with code 1, and the error names the file.
    QVERIFY2(err.contains(u"yok.ics"_qs), qPrintable(err));
}

// --from takes an ISO date and --to a day.month.year date. The range Apr 1 to Apr 23 includes the
// holiday on Apr 23, so the end day counts, while the series ending Feb 9 and the Mar 10 meeting
// fall outside.
void TestAgendaExport::icsExportOfAPeriod()
{
    test::TempProgramFolder folder;
    QVERIFY(prepare(folder));
    QVERIFY(withStorage(folder.databasePath(), [&](AgendaStorage &s) {
        fillSample(s);
        return !QTest::currentTestFailed();
    }));
    const QString path = folder.filePath(u"nisan.ics"_qs);
    QString out;
    QString err;
    QCOMPARE(tool(folder.path(), {u"export-ics"_qs, path, u"--from"_qs, u"2026-04-01"_qs, u"--to"_qs, u"23.04.2026"_qs},
                  &out),
             0);
    const QJsonArray events = dumpIcs(path);
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).toObject().value(u"summary"_qs).toString(), u"Çocuk Bayramı"_qs);
    // Bad options change nothing and say why.
    QCOMPARE(tool(folder.path(), {u"export-ics"_qs, path, u"--from"_qs, u"2026-04-31"_qs, u"--to"_qs, u"2026-05-01"_qs},
                  &out, &err),
             2);
    QVERIFY2(err.contains(u"tarih okunamadı"_qs), qPrintable(err));
    QCOMPARE(tool(folder.path(), {u"export-ics"_qs, path, u"--from"_qs, u"2026-04-01"_qs}, &out, &err), 2);
    QCOMPARE(dumpIcs(path).size(), 1);
}

QTEST_GUILESS_MAIN(TestAgendaExport)
#include "tst_agendaexport.moc"
