#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPoint>

class QPushButton;

namespace lorvan::app {

// The product's about window: no frame, shaped by its picture (pure black is cut out), dragged by
// the picture, closed by "Tamam" or Esc.
class TLorvanHkForm : public QDialog {
    Q_OBJECT
public:
    explicit TLorvanHkForm(QWidget *parent = nullptr);

    const QPixmap &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_picture;
    QPushButton *m_ok;
    bool m_dragging = false;
    QPoint m_grab; // where the picture was taken, relative to the window
};

} // namespace lorvan::app
