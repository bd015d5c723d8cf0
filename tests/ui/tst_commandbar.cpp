// The command bar over a real dataset: which buttons are enabled in which state, and which
// function keys act, on release only, under each window's modifier rule.

#include "EditorTestBase.h"

#include "ui/CommandBar.h"
#include "ui/DataTextBox.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace lorvan;
using lorvan::db::Dataset;
using lorvan::ui::CommandBar;
using Command = lorvan::ui::CommandBar::Command;

// Registers ModifierRule so it can be a column type in keys_data and be read back with QFETCH.
Q_DECLARE_METATYPE(lorvan::ui::CommandBar::ModifierRule)

namespace {
// All seven commands, in the order the bar is built with. buttonsFollowState expects the captions
// in this same order.
const QList<Command> kAll{Command::New,     Command::Save,   Command::Delete, Command::Edit,
                          Command::Refresh, Command::Cancel, Command::Close};

// Collects the captions of enabled buttons in the bar's own command order, so the comparisons
// below depend on that order.
QStringList enabledCaptions(const CommandBar &bar)
{
    QStringList out;
    for (Command c : bar.commands())
        if (bar.button(c)->isEnabled())
            out << bar.button(c)->text();
    return out;
}
} // namespace

class TstCommandBar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsFollowState();
    void keys_data();
    void keys();
    void keysOfAnotherWindowIgnored();

private:
    test::EditorDatabase m_db;
};

void TstCommandBar::initTestCase()
{
    // One group row is stored, so every GRUP dataset opened later has a current row. keys expects
    // that row's name to stay in the bound box.
    QVERIFY(m_db.create(QStringLiteral("commandbar")));
    QVERIFY(m_db.addGrup(QStringLiteral("Aile")) > 0);
}

void TstCommandBar::buttonsFollowState()
{
    auto grup = m_db.grup();
    // Every button has to refuse focus.
    CommandBar bar(kAll);
    QStringList captions;
    for (Command c : kAll) {
        captions << bar.button(c)->text();
        QCOMPARE(bar.button(c)->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(captions, (QStringList{"F1-Yeni", "F2-Kaydet", "F3-Sil", "F4-Düzelt", "F5-Yenile", "F6-Vazgeç", "Kapat"}));

    // A window that keeps everything enabled until the first change of state.
    bar.attach(grup.get(), /*applyNow*/ false);
    QCOMPARE(enabledCaptions(bar), captions);

    // From the first change of state on, the enabled set follows the dataset. While browsing, New,
    // Delete, Edit, Refresh and Close are enabled. While editing or inserting, Save, Cancel and
    // Close are enabled.
    QVERIFY(grup->open().ok());
    const QStringList browsing{"F1-Yeni", "F3-Sil", "F4-Düzelt", "F5-Yenile", "Kapat"};
    const QStringList editing{"F2-Kaydet", "F6-Vazgeç", "Kapat"};
    QCOMPARE(enabledCaptions(bar), browsing);
    QVERIFY(grup->edit().ok());
    QCOMPARE(enabledCaptions(bar), editing);
    grup->cancel();
    QCOMPARE(enabledCaptions(bar), browsing);
    QVERIFY(grup->append().ok());
    QCOMPARE(enabledCaptions(bar), editing);
    grup->cancel();

    // After detach the buttons keep the last applied set (browsing) and no longer react to the
    // dataset entering Edit.
    bar.detach();
    QVERIFY(grup->edit().ok());
    QCOMPARE(enabledCaptions(bar), browsing);
    grup->cancel();
}

void TstCommandBar::keys_data()
{
    QTest::addColumn<CommandBar::ModifierRule>("rule");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected"); // -1: nothing

    const auto ignore = CommandBar::ModifierRule::IgnoreModified;
    const auto any = CommandBar::ModifierRule::AnyModifiers;
    const int none = -1;
    QTest::newRow("F2 stores") << ignore << true << int(Qt::Key_F2) << 0 << int(Command::Save);
    QTest::newRow("Shift+F2 ignored") << ignore << true << int(Qt::Key_F2) << int(Qt::ShiftModifier) << none;
    QTest::newRow("Ctrl+F6 ignored") << ignore << true << int(Qt::Key_F6) << int(Qt::ControlModifier) << none;
    QTest::newRow("Alt+F4 ignored") << ignore << false << int(Qt::Key_F4) << int(Qt::AltModifier) << none;
    QTest::newRow("Ctrl+F2 counts") << any << true << int(Qt::Key_F2) << int(Qt::ControlModifier) << int(Command::Save);
    QTest::newRow("Shift+F1 counts") << any << false << int(Qt::Key_F1) << int(Qt::ShiftModifier) << int(Command::New);
    QTest::newRow("F1 while editing") << ignore << true << int(Qt::Key_F1) << 0 << none;
    QTest::newRow("F2 while browsing") << any << false << int(Qt::Key_F2) << 0 << none;
    QTest::newRow("F3 deletes") << ignore << false << int(Qt::Key_F3) << 0 << int(Command::Delete);
    QTest::newRow("F5 refreshes") << ignore << false << int(Qt::Key_F5) << 0 << int(Command::Refresh);
    QTest::newRow("F6 drops") << any << true << int(Qt::Key_F6) << 0 << int(Command::Cancel);
    QTest::newRow("F7 is no command") << any << false << int(Qt::Key_F7) << 0 << none;
}

void TstCommandBar::keys()
{
    QFETCH(CommandBar::ModifierRule, rule);
    QFETCH(bool, editing);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);

    // A fresh GRUP dataset for each data row, opened on the group stored in initTestCase.
    auto grup = m_db.grup();
    QVERIFY(grup->open().ok());
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new CommandBar(kAll, &window);
    auto *box = new ui::DataTextBox(&window);
    box->setObjectName(QStringLiteral("edGrupAdi"));
    layout->addWidget(bar);
    layout->addWidget(box);
    box->bind(grup.get(), QStringLiteral("GRUP_ADI"));
    bar->attach(grup.get());
    bar->setModifierRule(rule);
    if (editing)
        QVERIFY(grup->edit().ok());
    window.show();
    // The keys are sent to the focused text box, not to the bar, so the bar has to notice them
    // from the window it sits in.
    box->setFocus();

    QSignalSpy spy(bar, &CommandBar::triggered);
    const auto mods = Qt::KeyboardModifiers(modifiers);
    QTest::keyPress(box, Qt::Key(key), mods);
    QCOMPARE(spy.size(), 0); // the press does nothing, the release acts
    QTest::keyRelease(box, Qt::Key(key), mods);
    if (expected < 0) {
        QCOMPARE(spy.size(), 0);
    } else {
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<Command>(), Command(expected));
    }
    QCOMPARE(box->text(), QStringLiteral("Aile")); // the focused box took nothing from the key
    // Drops the edit that rows with editing set started.
    grup->cancel();
}

void TstCommandBar::keysOfAnotherWindowIgnored()
{
    QWidget window;
    auto *bar = new CommandBar({Command::New}, &window);
    window.show();
    QWidget other;
    other.show();
    QSignalSpy spy(bar, &CommandBar::triggered);
    QTest::keyRelease(&other, Qt::Key_F1);
    QCOMPARE(spy.size(), 0);
    QTest::keyRelease(&window, Qt::Key_F1);
    QCOMPARE(spy.size(), 1);
}

QTEST_MAIN(TstCommandBar)
#include "tst_commandbar.moc"
