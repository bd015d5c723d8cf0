#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class QPushButton;

namespace lorvan::app {

// "Harf Paneli": "Tümü", "123", thirty letter buttons in Turkish order (no Ğ, then X and W) and
// "Yenile". The panel only reports clicks; the card page runs the queries and sets the highlight,
// because "Tümü" and "123" change it only after their query has opened.
class LetterPanel : public QFrame {
    Q_OBJECT
public:
    explicit LetterPanel(QWidget *parent = nullptr);

    static const QStringList &letters();
    static QString allCaption() { return QStringLiteral("Tümü"); }
    static QString digitsCaption() { return QStringLiteral("123"); }
    static QString refreshCaption() { return QStringLiteral("Yenile"); }

    // A button by its caption, nullptr if there is none.
    QPushButton *button(const QString &caption) const;
    // Every button, top to bottom and left to right.
    QList<QPushButton *> buttons() const { return m_buttons; }

    // Resets the thirty-two filter buttons to black and not bold (other font styles kept), then
    // makes the given one red and bold. "Yenile" is never highlighted.
    void highlight(const QString &caption);
    // The caption of the highlighted button, empty when none is.
    QString highlighted() const;

signals:
    void allClicked();
    void digitsClicked();
    void letterClicked(const QString &letter);
    void refreshClicked();

private:
    QPushButton *addButton(const QString &caption, const QString &objectName);
    void setHighlighted(QPushButton *button, bool on);

    QList<QPushButton *> m_buttons;
};

} // namespace lorvan::app
