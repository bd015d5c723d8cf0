/*
 * Edits the time, pattern and range of a series. The constructor builds the widgets, parses
 * recurrenceInfo with RecurrencePattern::fromRule and fills every page through setPattern, using
 * the defaults for the start date when the text cannot be read. pattern() reads back only the page
 * of the checked kind plus the range group; accept checks it and closes with Accepted, while
 * "Remove recurrence" closes with Removed. The caller then reads pattern(), start() and finish(),
 * the last two joining the range's first day with the two times.
 */
#include "ui/scheduler/RecurrenceDialog.h"

#include "core/agenda/Recurrence.h"
#include "core/agenda/SchedulerTexts.h"
#include "ui/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace lorvan::ui::scheduler {

namespace {

// Looks the English text up in the scheduler's texts.
QString t(const char *english) { return agenda::SchedulerTexts::text(QString::fromUtf8(english)); }
// Day and month names come from the Turkish locale whatever the user's locale is.
QLocale turkish() { return QLocale(QLocale::Turkish, QLocale::Turkey); }

QSpinBox *spin(const QString &name, int low, int high)
{
    auto *s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(low, high);
    return s;
}

// first … fourth, last: the values 1 … 4, -1.
QComboBox *positions(const QString &name)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    c->addItem(t("first"), 1);
    c->addItem(t("second"), 2);
    c->addItem(t("third"), 3);
    c->addItem(t("fourth"), 4);
    c->addItem(t("last"), -1);
    return c;
}

// day, weekday, weekend day, then Monday … Sunday (data: -3, -2, -1, 1 … 7).
QComboBox *dayKinds(const QString &name)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    c->addItem(t("day"), -3);
    c->addItem(t("weekday"), -2);
    c->addItem(t("weekend day"), -1);
    for (int d = 1; d <= 7; ++d)
        c->addItem(turkish().dayName(d), d);
    return c;
}

QComboBox *months(const QString &name)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    for (int m = 1; m <= 12; ++m)
        c->addItem(turkish().monthName(m), m);
    return c;
}

// findData gives -1 for a value the combo lacks, so that case selects the first item.
void setData(QComboBox *c, int value) { c->setCurrentIndex(std::max(0, c->findData(value))); }

// Maps the day kind to the item data used by dayKinds; a Named day uses its own day number 1–7.
int dayKindValue(const RecurrencePattern &p)
{
    switch (p.dayKind) {
    case RecurrencePattern::DayKind::Day:
        return -3;
    case RecurrencePattern::DayKind::Weekday:
        return -2;
    case RecurrencePattern::DayKind::WeekendDay:
        return -1;
    case RecurrencePattern::DayKind::Named:
        return p.namedDay;
    }
    return -3;
}

// Inverse of dayKindValue; namedDay is written only for a positive value, so the other kinds leave
// the pattern's earlier namedDay as it was.
void readDayKind(RecurrencePattern &p, int value)
{
    p.dayKind = value == -3   ? RecurrencePattern::DayKind::Day
                : value == -2 ? RecurrencePattern::DayKind::Weekday
                : value == -1 ? RecurrencePattern::DayKind::WeekendDay
                              : RecurrencePattern::DayKind::Named;
    if (value > 0)
        p.namedDay = value;
}

// Puts the widgets side by side with a trailing stretch; the returned widget takes them over
// through its layout.
QWidget *row(const QList<QWidget *> &widgets)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *x : widgets)
        l->addWidget(x);
    l->addStretch(1);
    return w;
}

} // namespace

// m_firstDay keeps the start date for the default end date set in setPattern; m_length is the
// start-to-finish span in seconds, clamped at 0.
RecurrenceDialog::RecurrenceDialog(const QDateTime &start, const QDateTime &finish, const QString &recurrenceInfo,
                                   QWidget *parent)
    : QDialog(parent), m_firstDay(start.date()), m_length(std::max<qint64>(0, start.secsTo(finish)))
{
    setObjectName(QStringLiteral("OlayYineleme"));
    setWindowTitle(t("Event recurrence"));
    auto *layout = new QVBoxLayout(this);

    auto *time = new QGroupBox(t(" Event time "));
    auto *timeLayout = new QHBoxLayout(time);
    m_startTime = new QTimeEdit(start.time());
    m_startTime->setObjectName(QStringLiteral("YinelemeBaslangic"));
    m_endTime = new QTimeEdit(finish.time());
    m_endTime->setObjectName(QStringLiteral("YinelemeBitis"));
    m_duration = new QLabel;
    // Shows the gap between the two times in minutes, wrapping past midnight: 23:00 to 01:00 is
    // -79200 seconds, plus 86400 gives 7200, shown as 120 minutes.
    auto showDuration = [this] {
        qint64 secs = m_startTime->time().secsTo(m_endTime->time());
        if (secs < 0)
            secs += 86400;
        m_duration->setText(QStringLiteral("%1 %2").arg(secs / 60).arg(t("minutes")));
    };
    connect(m_startTime, &QTimeEdit::timeChanged, this, showDuration);
    connect(m_endTime, &QTimeEdit::timeChanged, this, showDuration);
    // Called once so the label has text before either time changes.
    showDuration();
    timeLayout->addWidget(new QLabel(t("&Start:")));
    timeLayout->addWidget(m_startTime);
    timeLayout->addWidget(new QLabel(t("&End:")));
    timeLayout->addWidget(m_endTime);
    timeLayout->addWidget(new QLabel(t("D&uration:")));
    timeLayout->addWidget(m_duration);
    layout->addWidget(time);

    auto *patternBox = new QGroupBox(t(" Recurrence pattern "));
    auto *patternLayout = new QHBoxLayout(patternBox);
    auto *kindColumn = new QVBoxLayout;
    m_kinds = new QButtonGroup(this);
    // The button ids 0–4 are cast to and from RecurrencePattern::Kind in setPattern and pattern,
    // so this order has to match the enum's.
    const char *kindTexts[] = {"&Daily", "&Weekly", "&Monthly", "&Quarterly", "&Yearly"};
    for (int i = 0; i < 5; ++i) {
        auto *r = new QRadioButton(t(kindTexts[i]));
        r->setObjectName(QStringLiteral("YinelemeTuru%1").arg(i));
        m_kinds->addButton(r, i);
        kindColumn->addWidget(r);
    }
    patternLayout->addLayout(kindColumn);
    // Four pages for five kinds: monthly and quarterly share one page, and showKind maps the kind
    // to its page.
    m_pages = new QStackedWidget;
    m_pages->addWidget(buildDaily());
    m_pages->addWidget(buildWeekly());
    m_pages->addWidget(buildMonthly());
    m_pages->addWidget(buildYearly());
    patternLayout->addWidget(m_pages, 1);
    // Only user clicks emit idClicked; setPattern calls showKind itself.
    connect(m_kinds, &QButtonGroup::idClicked, this, &RecurrenceDialog::showKind);
    layout->addWidget(patternBox);

    auto *range = new QGroupBox(t(" Range of recurrence "));
    auto *rangeLayout = new QGridLayout(range);
    m_rangeStart = new QDateEdit(start.date());
    m_rangeStart->setObjectName(QStringLiteral("YinelemeIlkGun"));
    m_rangeStart->setCalendarPopup(true);
    m_noEnd = new QRadioButton(t("&No end date"));
    m_noEnd->setObjectName(QStringLiteral("SonTarihYok"));
    m_endAfter = new QRadioButton(t("End a&fter:"));
    m_endAfter->setObjectName(QStringLiteral("SonraBitir"));
    m_endBy = new QRadioButton(t("End &by:"));
    m_endBy->setObjectName(QStringLiteral("TarihteBitir"));
    m_count = spin(QStringLiteral("YinelemeSayisi"), 1, 999);
    // Created without a date; setPattern gives it one.
    m_until = new QDateEdit;
    m_until->setObjectName(QStringLiteral("YinelemeSonGun"));
    m_until->setCalendarPopup(true);
    rangeLayout->addWidget(new QLabel(t("S&tart:")), 0, 0);
    rangeLayout->addWidget(m_rangeStart, 0, 1);
    rangeLayout->addWidget(m_noEnd, 0, 2);
    rangeLayout->addWidget(m_endAfter, 1, 2);
    rangeLayout->addWidget(row({m_count, new QLabel(t("occurrences"))}), 1, 3);
    rangeLayout->addWidget(m_endBy, 2, 2);
    rangeLayout->addWidget(m_until, 2, 3);
    layout->addWidget(range);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(t("&OK"));
    ok->setObjectName(QStringLiteral("YinelemeTamam"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(t("&Cancel"));
    cancel->setObjectName(QStringLiteral("YinelemeIptal"));
    auto *remove = new QPushButton(t("&Remove recurrence"));
    remove->setObjectName(QStringLiteral("YinelemeleriSil"));
    // The button is enabled only when the dialog was opened with recurrence text.
    remove->setEnabled(!recurrenceInfo.isEmpty());
    // Connected to the override, so OK runs the checks in accept rather than closing at once.
    connect(ok, &QPushButton::clicked, this, &RecurrenceDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // done(Removed) makes exec return 2, apart from Accepted and Rejected.
    connect(remove, &QPushButton::clicked, this, [this] { done(Removed); });
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    layout->addLayout(buttons);

    // Runs last, after every page exists, since setPattern writes into all of them.
    std::optional<RecurrencePattern> read = RecurrencePattern::fromRule(recurrenceInfo);
    setPattern(read ? *read : RecurrencePattern::defaultsFor(start.date()));
}

QWidget *RecurrenceDialog::buildDaily()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    m_dailyEvery = new QRadioButton(t("E&very"));
    m_dailyEvery->setObjectName(QStringLiteral("GunlukHer"));
    m_dailyInterval = spin(QStringLiteral("GunlukAralik"), 1, 999);
    m_dailyWeekday = new QRadioButton(t("Every wee&kday"));
    m_dailyWeekday->setObjectName(QStringLiteral("HaftaninHerGunu"));
    l->addWidget(row({m_dailyEvery, m_dailyInterval, new QLabel(t("day(s)"))}));
    l->addWidget(m_dailyWeekday);
    l->addStretch(1);
    return page;
}

QWidget *RecurrenceDialog::buildWeekly()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    m_weeklyInterval = spin(QStringLiteral("HaftalikAralik"), 1, 99);
    l->addWidget(row({new QLabel(t("Rec&ur every")), m_weeklyInterval, new QLabel(t("week(s) on:"))}));
    auto *days = new QGridLayout;
    for (int d = 1; d <= 7; ++d) {
        auto *c = new QCheckBox(turkish().dayName(d));
        c->setObjectName(QStringLiteral("HaftaGunu%1").arg(d));
        // Four boxes per row: Monday to Thursday on the first, Friday to Sunday on the second;
        // m_weekDays is in day order, so index d - 1 holds day d.
        days->addWidget(c, (d - 1) / 4, (d - 1) % 4);
        m_weekDays << c;
    }
    l->addLayout(days);
    l->addStretch(1);
    return page;
}

QWidget *RecurrenceDialog::buildMonthly()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    m_monthlyDay = new QRadioButton(t("D&ay"));
    m_monthlyDay->setObjectName(QStringLiteral("AylikGun"));
    // Days 29–31 are allowed even though some months are shorter; shortMonthsNote tells the user
    // about that case on OK.
    m_monthlyDayNumber = spin(QStringLiteral("AylikGunNo"), 1, 31);
    m_monthlyInterval = spin(QStringLiteral("AylikAralik"), 1, 99);
    m_monthlyThe = new QRadioButton(t("T&he"));
    m_monthlyThe->setObjectName(QStringLiteral("AylikSira"));
    m_monthlyPosition = positions(QStringLiteral("AylikSiraNo"));
    m_monthlyDayKind = dayKinds(QStringLiteral("AylikGunTuru"));
    // The position row has its own interval box; pattern() reads the one in the row whose radio
    // button is checked.
    m_monthlyInterval2 = spin(QStringLiteral("AylikAralik2"), 1, 99);
    l->addWidget(row(
        {m_monthlyDay, m_monthlyDayNumber, new QLabel(t("of every")), m_monthlyInterval, new QLabel(t("month(s)"))}));
    l->addWidget(row({m_monthlyThe, m_monthlyPosition, m_monthlyDayKind, new QLabel(t("of every")), m_monthlyInterval2,
                      new QLabel(t("month(s)"))}));
    l->addStretch(1);
    return page;
}

QWidget *RecurrenceDialog::buildYearly()
{
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    m_yearlyEvery = new QRadioButton(t("E&very"));
    m_yearlyEvery->setObjectName(QStringLiteral("YillikHer"));
    m_yearlyMonth = months(QStringLiteral("YillikAy"));
    m_yearlyDay = spin(QStringLiteral("YillikGun"), 1, 31);
    m_yearlyThe = new QRadioButton(t("T&he"));
    m_yearlyThe->setObjectName(QStringLiteral("YillikSira"));
    m_yearlyPosition = positions(QStringLiteral("YillikSiraNo"));
    m_yearlyDayKind = dayKinds(QStringLiteral("YillikGunTuru"));
    // Each yearly row has its own month box, and setPattern fills both with the same month.
    m_yearlyMonth2 = months(QStringLiteral("YillikAy2"));
    l->addWidget(row({m_yearlyEvery, m_yearlyMonth, m_yearlyDay}));
    l->addWidget(row({m_yearlyThe, m_yearlyPosition, m_yearlyDayKind, new QLabel(t("of")), m_yearlyMonth2}));
    l->addStretch(1);
    return page;
}

void RecurrenceDialog::showKind(int kind)
{
    // Checking the button matters when setPattern calls this, since no click has checked it then.
    if (QAbstractButton *b = m_kinds->button(kind))
        b->setChecked(true);
    // Daily, weekly, monthly and quarterly (one page, counted in quarters), yearly.
    m_pages->setCurrentIndex(kind <= 2 ? kind : kind == 3 ? 2 : 3);
}

void RecurrenceDialog::setPattern(const RecurrencePattern &p)
{
    // Every page is filled, not only the chosen one, so switching kind shows values from the same
    // pattern; the intervals of the kinds not chosen are reset to 1.
    showKind(int(p.kind));
    m_dailyInterval->setValue(p.kind == RecurrencePattern::Kind::Daily ? p.interval : 1);
    (p.everyWeekday ? m_dailyWeekday : m_dailyEvery)->setChecked(true);
    m_weeklyInterval->setValue(p.kind == RecurrencePattern::Kind::Weekly ? p.interval : 1);
    for (int d = 1; d <= 7; ++d)
        m_weekDays.at(d - 1)->setChecked(p.weekDays.contains(d));
    // Quarterly shares the monthly page, and its interval counts quarters, as the pattern stores
    // it.
    const bool monthly = p.kind == RecurrencePattern::Kind::Monthly || p.kind == RecurrencePattern::Kind::Quarterly;
    const int months = monthly ? p.interval : 1;
    (p.byPosition && monthly ? m_monthlyThe : m_monthlyDay)->setChecked(true);
    m_monthlyDayNumber->setValue(p.dayOfMonth);
    m_monthlyInterval->setValue(months);
    m_monthlyInterval2->setValue(months);
    // Position and day kind are set on both the monthly and yearly pages from the same fields.
    setData(m_monthlyPosition, p.position);
    setData(m_monthlyDayKind, dayKindValue(p));
    (p.byPosition && p.kind == RecurrencePattern::Kind::Yearly ? m_yearlyThe : m_yearlyEvery)->setChecked(true);
    setData(m_yearlyMonth, p.month);
    setData(m_yearlyMonth2, p.month);
    m_yearlyDay->setValue(p.dayOfMonth);
    setData(m_yearlyPosition, p.position);
    setData(m_yearlyDayKind, dayKindValue(p));
    (p.range == RecurrencePattern::Range::Count   ? m_endAfter
     : p.range == RecurrencePattern::Range::Until ? m_endBy
                                                  : m_noEnd)
        ->setChecked(true);
    // count and until are filled even when the range does not use them, so picking another range
    // option shows them ready.
    m_count->setValue(p.count);
    // An unset end date becomes three months after the first day.
    m_until->setDate(p.until.isValid() ? p.until : m_firstDay.addMonths(3));
}

RecurrencePattern RecurrenceDialog::pattern() const
{
    // Fields the chosen kind does not read keep the values of a default-constructed pattern.
    RecurrencePattern p;
    // checkedId is -1 when no kind button is checked; that case reads as Daily.
    p.kind = RecurrencePattern::Kind(std::max(0, m_kinds->checkedId()));
    switch (p.kind) {
    case RecurrencePattern::Kind::Daily:
        p.everyWeekday = m_dailyWeekday->isChecked();
        p.interval = m_dailyInterval->value();
        break;
    case RecurrencePattern::Kind::Weekly:
        p.interval = m_weeklyInterval->value();
        for (int d = 1; d <= 7; ++d)
            if (m_weekDays.at(d - 1)->isChecked())
                p.weekDays << d;
        break;
    case RecurrencePattern::Kind::Monthly:
    case RecurrencePattern::Kind::Quarterly:
        p.byPosition = m_monthlyThe->isChecked();
        p.dayOfMonth = m_monthlyDayNumber->value();
        // The interval comes from the row whose radio button is checked; for Quarterly it stays in
        // quarters, and toRule multiplies it by three.
        p.interval = p.byPosition ? m_monthlyInterval2->value() : m_monthlyInterval->value();
        p.position = m_monthlyPosition->currentData().toInt();
        readDayKind(p, m_monthlyDayKind->currentData().toInt());
        break;
    case RecurrencePattern::Kind::Yearly:
        p.byPosition = m_yearlyThe->isChecked();
        // The month is likewise taken from the combo of the checked yearly row.
        p.month = p.byPosition ? m_yearlyMonth2->currentData().toInt() : m_yearlyMonth->currentData().toInt();
        p.dayOfMonth = m_yearlyDay->value();
        p.position = m_yearlyPosition->currentData().toInt();
        readDayKind(p, m_yearlyDayKind->currentData().toInt());
        break;
    }
    // count and until are read whatever the range; toRule writes only the one the range names.
    p.range = m_endAfter->isChecked() ? RecurrencePattern::Range::Count
              : m_endBy->isChecked()  ? RecurrencePattern::Range::Until
                                      : RecurrencePattern::Range::NoEnd;
    p.count = m_count->value();
    p.until = m_until->date();
    return p;
}

// The range's first day gives the date and the event time group gives the clock time.
QDateTime RecurrenceDialog::start() const { return QDateTime(m_rangeStart->date(), m_startTime->time()); }

QDateTime RecurrenceDialog::finish() const
{
    QDateTime f(m_rangeStart->date(), m_endTime->time());
    // An end earlier than the start moves to the next day: start 23:00 and end 01:00 give an end
    // at 01:00 on the day after the first day.
    if (f < start())
        f = f.addDays(1);
    return f;
}

QString RecurrenceDialog::shortMonthsNote() const
{
    const RecurrencePattern p = pattern();
    // No note for a position rule, for a day up to 28, or for the daily and weekly kinds.
    if (p.byPosition || p.dayOfMonth <= 28
        || (p.kind != RecurrencePattern::Kind::Monthly && p.kind != RecurrencePattern::Kind::Quarterly
            && p.kind != RecurrencePattern::Kind::Yearly))
        return {};
    // Example: day 30 puts 30 where the text has its placeholder.
    return t("Some months have fewer than %s days. For these months, the occurrence will fall on the last day of the "
             "month.")
        .replace(QStringLiteral("%s"), QString::number(p.dayOfMonth));
}

void RecurrenceDialog::accept()
{
    const RecurrencePattern p = pattern();
    // A weekly pattern needs at least one day checked.
    const bool noDays = p.kind == RecurrencePattern::Kind::Weekly && p.weekDays.isEmpty();
    const bool endsBeforeStart = p.range == RecurrencePattern::Range::Until && p.until < m_rangeStart->date();
    // The rule text is also run through agenda::Recurrence::parse; any failed check keeps the
    // dialog open behind the warning.
    if (noDays || endsBeforeStart || !agenda::Recurrence::parse(p.toInfo()).ok()) {
        MessageBox::show({QStringLiteral(".::!::."), t("The recurrence pattern is not valid."),
                          MessageBox::Icon::Warning, MessageBox::Buttons::Ok},
                         this);
        return;
    }
    // The short-months note only informs: the dialog still closes with Accepted.
    if (const QString note = shortMonthsNote(); !note.isEmpty())
        MessageBox::information(note, this);
    QDialog::accept();
}

} // namespace lorvan::ui::scheduler
