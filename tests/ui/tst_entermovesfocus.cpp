// Enter as a form key: it moves through the controls in tab order (out of a multi-line box too,
// without a line break), skips what cannot take the focus, and leaves other windows alone.

#include "ui/EnterMovesFocus.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using lorvan::ui::EnterMovesFocus;

class TstEnterMovesFocus : public QObject {
    Q_OBJECT
private slots:
    void movesInTabOrder();
    void otherWindowsKeepEnter();
};

void TstEnterMovesFocus::movesInTabOrder()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit(&window);
    auto *notes = new QPlainTextEdit(&window);
    auto *disabled = new QLineEdit(&window);
    disabled->setEnabled(false);
    auto *button = new QPushButton(QStringLiteral("Kapat"), &window);
    button->setFocusPolicy(Qt::NoFocus);
    auto *last = new QCheckBox(QStringLiteral("Masaüstünde göster"), &window);
    for (QWidget *w : std::initializer_list<QWidget *>{first, notes, disabled, button, last})
        layout->addWidget(w);
    new EnterMovesFocus(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), notes);
    notes->setPlainText(QStringLiteral("satır"));
    QTest::keyClick(notes, Qt::Key_Enter);
    QCOMPARE(notes->toPlainText(), QStringLiteral("satır")); // no line break
    QCOMPARE(QApplication::focusWidget(), last);
    QTest::keyClick(last, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), first); // round to the start, as Tab does
}

void TstEnterMovesFocus::otherWindowsKeepEnter()
{
    QWidget window;
    new EnterMovesFocus(&window);
    window.show();
    QPlainTextEdit other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    QTest::keyClick(&other, Qt::Key_Return);
    QCOMPARE(other.toPlainText(), QStringLiteral("\n"));
}

QTEST_MAIN(TstEnterMovesFocus)
#include "tst_entermovesfocus.moc"
