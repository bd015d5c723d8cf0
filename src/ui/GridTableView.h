#pragma once

#include <QString>
#include <QTableView>

namespace lorvan::ui {

// A table view that says so when its model has no rows ("<Kart Bulunamadı>" for the card list).
class GridTableView : public QTableView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr);

    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }
    // True when the view paints the empty text instead of rows.
    bool showsEmptyText() const;

signals:
    void geometriesUpdated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void updateGeometries() override;

private:
    QString m_emptyText;
};

} // namespace lorvan::ui
