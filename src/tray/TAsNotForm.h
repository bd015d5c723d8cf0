#pragma once

#include "tray/NoteSkin.h"

#include <QPoint>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace lorvan::ui {
class WindowPlacement;
}

namespace lorvan::tray {

// One note on the desktop: a borderless window in the shape of its picture (the red surround cut
// out), dragged by its background, shrunk to a small tab and enlarged again, closed. Its place is
// kept in IniFile/FormNot.ini, section "NotForm" and the note's id: restored when it is shown,
// written when it is closed (Visible 0) or when the program ends with it open (Visible 1).
class TAsNotForm : public QWidget {
    Q_OBJECT
public:
    static constexpr QPoint kDesignPosition{569, 231};

    TAsNotForm(int notlarId, const QString &iniPath, QWidget *parent = nullptr);
    ~TAsNotForm() override;

    int notlarId() const { return m_notlarId; }
    QString placementSection() const;
    bool isSmall() const { return m_kind == NoteSkin::Kind::Small; }

    void setNote(const QString &date, const QString &text, const QString &subject);
    // KAYIT_TARIHI as the date label shows it: the date, and the time unless it is midnight.
    static QString dateText(const QDateTime &recorded);

    // The controls (named as the window's designer named them).
    QLabel *TarLbl;
    QToolButton *BtnKucuk;
    QToolButton *BtnKapat;
    QPlainTextEdit *NotMemo;
    QLabel *KonuLbl;
    QToolButton *Image3;
    QMenu *PopupMenu;

    void BtnKucukClick();
    void Image3Click();
    void BtnKapatClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setSkin(NoteSkin::Kind kind);
    void updateButtonPictures();

    int m_notlarId;
    NoteSkin::Kind m_kind = NoteSkin::Kind::Large;
    ui::WindowPlacement *m_placement;
    std::optional<QPoint> m_dragOffset;
};

} // namespace lorvan::tray
