#pragma once

#include <QByteArray>
#include <QFrame>
#include <QImage>

class QAction;
class QMenu;

namespace lorvan::db {
class Dataset;
}

namespace lorvan::ui {

class FieldLink;

// A picture box bound to a blob column: shows the image held in the bytes (PNG, JPEG, BMP, GIF)
// scaled to fit; bytes that are no picture, and no bytes, show the empty box with its text.
// A right click offers "K&es", "&Kopyala", "&Yapıştır", "&Sil", "&Yükle...", "&Farklı Kaydet...";
// each change goes to the row at once. A loaded file's bytes are kept as they are, a pasted
// picture is stored as PNG.
class DataPictureBox : public QFrame {
    Q_OBJECT
public:
    explicit DataPictureBox(QWidget *parent = nullptr);

    void bind(db::Dataset *dataset, const QString &field);
    FieldLink *link() const { return m_link; }

    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }

    // The picture shown (null when the box is empty) and the bytes it came from.
    QImage image() const { return m_image; }
    QByteArray bytes() const { return m_bytes; }
    static QImage decode(const QByteArray &bytes);

    QMenu *menu() const { return m_menu; }
    QAction *cutAction() const { return m_cut; }
    QAction *copyAction() const { return m_copy; }
    QAction *pasteAction() const { return m_paste; }
    QAction *clearAction() const { return m_clear; }
    QAction *loadAction() const { return m_load; }
    QAction *saveAsAction() const { return m_saveAs; }

    void cut();
    void copy();
    void paste();
    void clearPicture();
    void load();
    void saveAs();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showValue();
    void setPicture(const QByteArray &bytes);
    void updateActions();

    FieldLink *m_link;
    QString m_emptyText;
    QByteArray m_bytes;
    QImage m_image;
    QMenu *m_menu;
    QAction *m_cut;
    QAction *m_copy;
    QAction *m_paste;
    QAction *m_clear;
    QAction *m_load;
    QAction *m_saveAs;
};

} // namespace lorvan::ui
