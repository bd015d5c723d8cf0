#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QScrollArea;

namespace lorvan::app {

// "Gerçek Boyut": the card's picture at its natural size in a small tool window whose client area
// is exactly the picture (a picture larger than the screen gets scroll bars inside a window as
// large as the screen allows). It shows a copy: the card's picture is never changed here.
//
//     TResimForm form(parent);
//     form.setPicture(image);
//     form.exec();
class TResimForm : public QDialog {
    Q_OBJECT
public:
    explicit TResimForm(QWidget *parent = nullptr);

    // Takes a copy of the picture, sizes the window to it and centres it on the screen.
    void setPicture(const QImage &image);
    QImage picture() const { return m_image; }
    QLabel *imageLabel() const { return m_label; }

private:
    QImage m_image;
    QLabel *m_label;
    QScrollArea *m_scroll;
};

} // namespace lorvan::app
