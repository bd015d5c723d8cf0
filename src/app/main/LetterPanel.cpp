/*
 * Lays out the letter panel's buttons in a grid and keeps every button in m_buttons in creation
 * order, which lookup by caption and highlighting rely on. Tümü and 123 span both columns at the
 * top, the thirty letters fill two columns, and Yenile spans both columns below them. Each
 * button's highlight flag lives in its own dynamic property, which highlighted reads back, next to
 * a per-button style sheet that shows it.
 */
#include "app/main/LetterPanel.h"

#include <QGridLayout>
#include <QPushButton>

namespace lorvan::app {

namespace {
// The name of the dynamic property that holds each button's highlight flag.
const char *kHighlightProperty = "vurgulu";
}

const QStringList &LetterPanel::letters()
{
    // The order here decides grid placement: entry i goes to row offset i / 2 and column i % 2.
    static const QStringList list = {
        QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Ç"), QStringLiteral("D"),
        QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H"), QStringLiteral("I"),
        QStringLiteral("İ"), QStringLiteral("J"), QStringLiteral("K"), QStringLiteral("L"), QStringLiteral("M"),
        QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("Ö"), QStringLiteral("P"), QStringLiteral("R"),
        QStringLiteral("S"), QStringLiteral("Ş"), QStringLiteral("T"), QStringLiteral("U"), QStringLiteral("Ü"),
        QStringLiteral("V"), QStringLiteral("Y"), QStringLiteral("Z"), QStringLiteral("X"), QStringLiteral("W"),
    };
    return list;
}

LetterPanel::LetterPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("HarfPaneli"));
    setProperty("lorvanPanel", true);
    setMinimumWidth(75);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(2);

    int row = 0;
    QPushButton *all = addButton(allCaption(), QStringLiteral("TumuBtn"));
    grid->addWidget(all, row++, 0, 1, 2);
    connect(all, &QPushButton::clicked, this, &LetterPanel::allClicked);
    QPushButton *digits = addButton(digitsCaption(), QStringLiteral("SayiBtn"));
    grid->addWidget(digits, row++, 0, 1, 2);
    connect(digits, &QPushButton::clicked, this, &LetterPanel::digitsClicked);

    const QStringList &list = letters();
    // Rows 0 and 1 are taken, so letter 3 (Ç) lands at row 2 + 1, column 1.
    for (int i = 0; i < list.size(); ++i) {
        const QString letter = list.at(i);
        QPushButton *b = addButton(letter, QStringLiteral("HarfBtn_") + letter);
        grid->addWidget(b, row + i / 2, i % 2);
        // letter is captured by value, so each button emits its own caption.
        connect(b, &QPushButton::clicked, this, [this, letter] { emit letterClicked(letter); });
    }
    // (30 + 1) / 2 gives 15 rows; the + 1 rounds up when the count is odd.
    row += int(list.size() + 1) / 2;

    QPushButton *refresh = addButton(refreshCaption(), QStringLiteral("YenileBtn"));
    grid->addWidget(refresh, row++, 0, 1, 2);
    connect(refresh, &QPushButton::clicked, this, &LetterPanel::refreshClicked);
    // The stretch row below Yenile takes the spare height, keeping the buttons at the top.
    grid->setRowStretch(row, 1);
}

QPushButton *LetterPanel::addButton(const QString &caption, const QString &objectName)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    // With NoFocus, a click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(30);
    b->setStyleSheet(QStringLiteral("padding: 2px;"));
    m_buttons.append(b);
    return b;
}

void LetterPanel::setHighlighted(QPushButton *button, bool on)
{
    QFont f = button->font();
    f.setBold(on);
    button->setFont(f);
    button->setProperty(kHighlightProperty, on);
    // The skin's sheet would win over a palette colour; the button's own sheet wins over the skin.
    button->setStyleSheet(on ? QStringLiteral("padding: 2px; color: red; font-weight: bold;")
                             : QStringLiteral("padding: 2px; color: black;"));
}

void LetterPanel::highlight(const QString &caption)
{
    // Yenile is skipped when clearing and is never set, so its sheet keeps the plain padding from
    // addButton.
    for (QPushButton *b : std::as_const(m_buttons))
        if (b->text() != refreshCaption())
            setHighlighted(b, false);
    // A caption that matches no button clears every highlight and sets none.
    if (QPushButton *b = button(caption); b && caption != refreshCaption())
        setHighlighted(b, true);
}

QString LetterPanel::highlighted() const
{
    // The first highlighted button in creation order wins.
    for (QPushButton *b : m_buttons)
        if (b->property(kHighlightProperty).toBool())
            return b->text();
    return {};
}

QPushButton *LetterPanel::button(const QString &caption) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

} // namespace lorvan::app
