/*
 * Shows a column's filter choices as a popup list: four fixed entries, then the given values, then
 * a trailing entry when `more` is set. Each item stores its Choice under kChoiceRole. A click, an
 * activation or choose() all end in itemChosen, which reads the choice and text, closes the popup
 * and emits chosen. With WA_DeleteOnClose the popup deletes itself after closing, so its pointer
 * must not be kept past chosen.
 */
#include "ui/GridFilterPopup.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace lorvan::ui {

namespace {
// Item data role that holds the entry's Choice as an int, one above Qt::UserRole.
constexpr int kChoiceRole = Qt::UserRole + 1;
}

GridFilterPopup::GridFilterPopup(const QStringList &values, bool more, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("SuzmeListesi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    m_list->setObjectName(QStringLiteral("SuzmeDegerleri"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);

    auto add = [this](const QString &text, Choice choice) {
        auto *item = new QListWidgetItem(text, m_list);
        item->setData(kChoiceRole, static_cast<int>(choice));
    };
    add(QStringLiteral("(Tümü)"), Choice::All);
    add(QStringLiteral("(Özel...)"), Choice::Custom);
    add(QStringLiteral("(Boş Olanlar)"), Choice::Blanks);
    add(QStringLiteral("(Boş Olmayanlar)"), Choice::NonBlanks);
    for (const QString &value : values)
        add(value, Choice::Value);
    if (more)
        add(QStringLiteral("…"), Choice::More);
    connect(m_list, &QListWidget::itemClicked, this, &GridFilterPopup::itemChosen);
    connect(m_list, &QListWidget::itemActivated, this, &GridFilterPopup::itemChosen);
    // Height is room for up to 16 rows, each the font height plus 4, plus 4 in total: with a
    // 14-pixel font that is 16 × 18 + 4 = 292.
    const int rows = std::min(m_list->count(), 16);
    m_list->setMinimumHeight(rows * (m_list->fontMetrics().height() + 4) + 4);
}

int GridFilterPopup::rowOf(const QString &text) const
{
    for (int r = 0; r < m_list->count(); ++r)
        if (m_list->item(r)->text() == text)
            return r;
    return -1;
}

void GridFilterPopup::choose(int row)
{
    if (QListWidgetItem *item = m_list->item(row))
        itemChosen(item);
}

void GridFilterPopup::itemChosen(QListWidgetItem *item)
{
    if (!item)
        return;
    // Choice and text are read before close(), because closing schedules the popup for deletion.
    const auto choice = static_cast<Choice>(item->data(kChoiceRole).toInt());
    const QString value = item->text();
    close();
    emit chosen(choice, value);
}

} // namespace lorvan::ui
