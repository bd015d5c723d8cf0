#pragma once

#include <QHeaderView>
#include <QSet>

namespace lorvan::ui {

// The column header of a read-only grid: each section carries a small filter button at its right
// edge (drawn in blue while the column is filtered). A press on the button opens the column's
// filter drop-down instead of sorting.
class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeaderView(QWidget *parent = nullptr);

    void setFilterButtonsShown(bool shown);
    bool filterButtonsShown() const { return m_buttonsShown; }
    void setFilteredSections(const QSet<int> &logical);
    // The filter button of a section, in the header's coordinates (empty when it has none).
    QRect filterButtonRect(int logical) const;

signals:
    void filterButtonClicked(int logical);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    QSize sectionSizeFromContents(int logical) const override;

private:
    int buttonWidth() const;
    int buttonAt(const QPoint &pos) const;

    bool m_buttonsShown = true;
    bool m_swallowRelease = false;
    QSet<int> m_filtered;
};

} // namespace lorvan::ui
