#pragma once

#include <QFrame>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace lorvan::ui {

// The filter drop-down of a grid column: "(Tümü)", "(Özel...)", "(Boş Olanlar)",
// "(Boş Olmayanlar)", then the column's distinct values. A click on an entry closes it and says
// which entry was chosen. A column with more values than a list can usefully show lists the first
// MaxValues of them and ends in "…", which leads to the custom condition like "(Özel...)".
class GridFilterPopup : public QFrame {
    Q_OBJECT
public:
    enum class Choice { All, Custom, Blanks, NonBlanks, Value, More };
    Q_ENUM(Choice)

    static constexpr int MaxValues = 1000;

    explicit GridFilterPopup(const QStringList &values, bool more = false, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    // The row of an entry's text, -1 when there is none.
    int rowOf(const QString &text) const;
    // Chooses a row as a click would.
    void choose(int row);

signals:
    void chosen(lorvan::ui::GridFilterPopup::Choice choice, const QString &value);

private:
    void itemChosen(QListWidgetItem *item);

    QListWidget *m_list;
};

} // namespace lorvan::ui
