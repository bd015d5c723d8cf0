#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace lorvan::app {

// Centred lines moving upwards without end: when the last line has left the top, the first comes
// in again from the bottom.
class ScrollingText : public QWidget {
    Q_OBJECT
public:
    explicit ScrollingText(const QStringList &lines, QWidget *parent = nullptr);

    QStringList lines() const { return m_lines; }
    int offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void step();
    int contentHeight() const;

    QStringList m_lines;
    QTimer m_timer;
    int m_offset = 0;
    bool m_started = false;
};

} // namespace lorvan::app
