/*
 * Binds a line edit and a calendar button to a date column through a FieldLink. Typing a date,
 * picking one in the popup or clearing the box all end in handDate, which keeps the time part of a
 * stored QDateTime. showValue redraws the text as dd.MM.yyyy from the stored value.
 * m_invalidPending marks typed text that is not a date yet, so that editingDone can warn once when
 * the box is left.
 */
#include "ui/DataDateBox.h"

#include "ui/CalendarPopup.h"
#include "ui/FieldLink.h"
#include "ui/MessageBox.h"
#include "ui/Style.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace lorvan::ui {

namespace {
const QString kFormat = QStringLiteral("dd.MM.yyyy");
}

DataDateBox::DataDateBox(QWidget *parent)
    : QWidget(parent),
      m_link(new FieldLink(this)),
      m_edit(new QLineEdit(this)),
      m_button(new QToolButton(this)),
      m_popup(new CalendarPopup(this))
{
    m_edit->setObjectName(QStringLiteral("dateText"));
    m_button->setObjectName(QStringLiteral("dateDropDown"));
    m_button->setArrowType(Qt::DownArrow);
    // The button takes no focus, so keyboard focus stays in the text.
    m_button->setFocusPolicy(Qt::NoFocus);
    Style::markInput(m_edit);
    // Focusing the widget itself puts focus in the line edit.
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);

    connect(m_link, &FieldLink::refreshNeeded, this, &DataDateBox::showValue);
    connect(m_edit, &QLineEdit::textEdited, this, &DataDateBox::userEdited);
    connect(m_edit, &QLineEdit::editingFinished, this, &DataDateBox::editingDone);
    connect(m_button, &QToolButton::clicked, this, &DataDateBox::showPopup);
    connect(m_popup, &CalendarPopup::datePicked, this, [this](const QDate &date) {
        m_edit->setText(date.toString(kFormat));
        handDate(date);
    });
    connect(m_popup, &CalendarPopup::clearRequested, this, [this] {
        m_edit->clear();
        handDate({});
    });
    m_link->setDisplayed([this]() -> QVariant {
        const QString t = m_edit->text().trimmed();
        // Empty text reports a null value; text that does not parse reports an invalid QDate
        // instead.
        return t.isEmpty() ? QVariant() : QVariant(parse(t));
    });
}

void DataDateBox::bind(db::Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }

void DataDateBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_edit->setReadOnly(readOnly);
    m_button->setEnabled(!readOnly);
}

QDate DataDateBox::parse(const QString &text)
{
    const QString t = text.trimmed();
    // The formats are tried in this order and the first valid parse wins; trimming happens before
    // any of them is tried.
    for (const char *format : {"d.M.yyyy", "d.M.yy", "d/M/yyyy", "d-M-yyyy"}) {
        QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) {
            // Qt reads a two-digit "yy" year into 1900–1999, so years before 1950 are moved up a
            // century. For example, "5.3.24" parses to 1924 and becomes 2024, while "5.3.87" stays
            // 1987.
            if (d.year() < 1950 && QString::fromLatin1(format).endsWith(QLatin1String(".yy")))
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QDate DataDateBox::date() const { return parse(m_edit->text()); }

void DataDateBox::showValue()
{
    const QVariant v = m_link->value();
    QDate d;
    // A QDateTime contributes only its date; any other valid, non-null value goes through toDate.
    if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    else if (v.isValid() && !v.isNull())
        d = v.toDate();
    // Showing the stored value drops any pending warning about half-typed text.
    m_invalidPending = false;
    const QString shown = d.isValid() ? d.toString(kFormat) : QString();
    // The text is replaced only when it differs from the formatted stored date.
    if (shown != m_edit->text())
        m_edit->setText(shown);
}

void DataDateBox::handDate(const QDate &date)
{
    m_invalidPending = false;
    if (!date.isValid()) {
        (void)m_link->hand(QVariant());
        return;
    }
    // A stored time of day stays as it was; only the date changes.
    const QVariant old = m_link->value();
    if (old.typeId() == QMetaType::QDateTime && old.toDateTime().isValid())
        (void)m_link->hand(QDateTime(date, old.toDateTime().time()));
    else
        (void)m_link->hand(date);
}

void DataDateBox::userEdited(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        handDate({});
        return;
    }
    const QDate d = parse(text);
    if (d.isValid()) {
        handDate(d);
        return;
    }
    // Half a date: the row is being edited, the value waits for the rest.
    m_invalidPending = true;
    (void)m_link->startEditing();
}

void DataDateBox::editingDone()
{
    // Nothing to warn about when the last text was handled or shown; read-only boxes never warn.
    if (!m_invalidPending || m_readOnly)
        return;
    if (parse(m_edit->text()).isValid() || m_edit->text().trimmed().isEmpty())
        return;
    m_invalidPending = false; // one message per leaving, the text stays for correction
    // The row refuses it quietly, so that a store before correcting it is refused as well.
    (void)m_link->hand(QVariant(QDate()), /*quiet*/ true);
    MessageBox::show({QStringLiteral(".:: ! ::."), QStringLiteral("Geçersiz Tarih"), MessageBox::Icon::Warning,
                      MessageBox::Buttons::Ok},
                     this);
}

void DataDateBox::showPopup()
{
    if (m_readOnly || !isEnabled())
        return;
    // The calendar opens at the date in the box, which is invalid when the box is empty or holds
    // no date.
    m_popup->popUp(this, date());
}

} // namespace lorvan::ui
