// "Mükerrer Kartlar" over a real database: the groups listed, a drop-down for each differing
// field only, the merge asked first and done with the chosen values, the remark texts joined and
// the oldest card kept.

#include "AppFixture.h"

#include "app/cards/TMukerrerForm.h"
#include "app/data/TDM.h"
#include "db/Statement.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <memory>

using namespace lorvan;
using namespace lorvan::app;

class TestMukerrerForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsAndMerges();
    void nothingFound();

private:
    void add(int id, const QString &adi, const QString &soyadi, const QVariant &unvani, const QVariant &notlar,
             const QVariant &mail = {});
    QVariant scalar(const QString &sql);

    std::unique_ptr<test::AppFixture> m_fx;
    std::unique_ptr<TDM> m_dm;
};

void TestMukerrerForm::init()
{
    // Each test starts from a freshly created database, so cards added by one test never reach
    // another.
    m_fx = std::make_unique<test::AppFixture>();
    QVERIFY(m_fx->createDatabase());
    m_dm = std::make_unique<TDM>();
    QVERIFY(m_dm->connectTo(m_fx->folder.databasePath()).ok());
}

void TestMukerrerForm::cleanup()
{
    // The data module goes first, so its connection closes while the fixture that created the
    // database still exists.
    m_dm.reset();
    m_fx.reset();
}

// Inserts one card with a fixed id; a default QVariant is passed for fields the card does not set.
// It commits at once so the form's own queries see the row.
void TestMukerrerForm::add(int id, const QString &adi, const QString &soyadi, const QVariant &unvani,
                           const QVariant &notlar, const QVariant &mail)
{
    db::Statement s(&m_dm->VMTS, u"INSERT INTO KART (KART_ID, ADI, SOYADI, UNVANI, NOTLAR, MAIL) "
                                 "VALUES (:ID, :ADI, :SOYADI, :UNVANI, :NOTLAR, :MAIL)"_qs);
    s.setParam(u"ID"_qs, id);
    s.setParam(u"ADI"_qs, adi);
    s.setParam(u"SOYADI"_qs, soyadi);
    s.setParam(u"UNVANI"_qs, unvani);
    s.setParam(u"NOTLAR"_qs, notlar);
    s.setParam(u"MAIL"_qs, mail);
    QVERIFY(s.execute().ok());
    QVERIFY(m_dm->VMTS.commitRetaining().ok());
}

QVariant TestMukerrerForm::scalar(const QString &sql)
{
    (void)m_dm->VMTS.commitRetaining();
    db::Statement s(&m_dm->VMTS, sql);
    auto v = s.scalar();
    // A failed read yields an invalid QVariant, so the comparison fails instead of touching a
    // missing value.
    return v ? v.value() : QVariant();
}

void TestMukerrerForm::listsAndMerges()
{
    // Cards 3 and 8 differ only in the letter case of the name and form one group; 5 and 9 share a
    // mail address apart from case and form another; card 6 matches nobody.
    add(3, u"Irmak"_qs, u"Su"_qs, u"Mühendis"_qs, u"Bir"_qs);
    add(8, u"IRMAK"_qs, u"SU"_qs, u"Müdür"_qs, u"İki"_qs);
    add(5, u"Cem"_qs, u"Demir"_qs, {}, {}, u"cem@ornek.tr"_qs);
    add(9, u"C."_qs, u"Demir"_qs, {}, u"Üç"_qs, u"CEM@ornek.tr"_qs);
    add(6, u"Işık"_qs, u"Ay"_qs, {}, {});

    TMukerrerForm form(m_dm.get());
    QVERIFY(form.search());
    QCOMPARE(form.groupList()->count(), 2);
    // Group texts carry the card count and the matched key in lower case, the name group listed
    // first.
    QCOMPARE(form.groupList()->item(0)->text(), u"2 kart — Ad: irmak su"_qs);
    QCOMPARE(form.groupList()->item(1)->text(), u"2 kart — E-Mail: cem@ornek.tr"_qs);
    // Cards are named as written, each with its id, lower id first.
    QVERIFY(form.cardsLabel()->text().contains(u"Irmak Su (3), IRMAK SU (8)"_qs));
    // Only differing fields get a drop-down: title and first name differ here, mail is empty on
    // both name cards, and notes are joined rather than picked.
    QVERIFY(form.choice(u"UNVANI"_qs));
    QVERIFY(form.choice(u"ADI"_qs));
    QVERIFY(!form.choice(u"NOTLAR"_qs)); // joined, never chosen
    QVERIFY(!form.choice(u"MAIL"_qs));

    QComboBox *title = form.choice(u"UNVANI"_qs);
    title->setCurrentIndex(title->findText(u"Müdür"_qs));
    // "Hayır" merges nothing.
    m_fx->answers = {ui::MessageBox::Answer::No};
    QTest::mouseClick(form.mergeButton(), Qt::LeftButton);
    QCOMPARE(m_fx->shownTexts(), QStringList{u"2 kart tek kartta birleştirilsin mi?"_qs});
    // Refused: all five cards remain.
    QCOMPARE(scalar(u"SELECT COUNT(*) FROM KART"_qs).toInt(), 5);

    m_fx->answers = {ui::MessageBox::Answer::Yes};
    QTest::mouseClick(form.mergeButton(), Qt::LeftButton);
    // Accepted: card 8 is merged into card 3, the lower id, so five cards become four. The chosen
    // title wins, the name stays that of card 3, and the notes are joined in id order with a
    // newline.
    QCOMPARE(scalar(u"SELECT COUNT(*) FROM KART"_qs).toInt(), 4);
    QCOMPARE(scalar(u"SELECT UNVANI FROM KART WHERE KART_ID = 3"_qs).toString(), u"Müdür"_qs);
    QCOMPARE(scalar(u"SELECT ADI_SOYADI FROM KART WHERE KART_ID = 3"_qs).toString(), u"Irmak Su"_qs);
    QCOMPARE(scalar(u"SELECT NOTLAR FROM KART WHERE KART_ID = 3"_qs).toString(), u"Bir\nİki"_qs);
    QCOMPARE(scalar(u"SELECT COUNT(*) FROM KART WHERE KART_ID = 8"_qs).toInt(), 0);
    // The list is searched again: the other group is left.
    QCOMPARE(form.groupList()->count(), 1);
    // The remaining group lists its cards in id order.
    QCOMPARE(form.groups().first().ids, (QList<int>{5, 9}));
}

void TestMukerrerForm::nothingFound()
{
    // The first names match but the surnames differ and there is no mail, so no group forms; the
    // label says so and merging stays disabled.
    add(1, u"Ali"_qs, u"Veli"_qs, {}, {});
    add(2, u"Ali"_qs, u"Velioğlu"_qs, {}, {});
    TMukerrerForm form(m_dm.get());
    QVERIFY(form.search());
    QCOMPARE(form.groupList()->count(), 0);
    QCOMPARE(form.cardsLabel()->text(), u"Mükerrer kart bulunmadı."_qs);
    QVERIFY(!form.mergeButton()->isEnabled());
}

QTEST_MAIN(TestMukerrerForm)
#include "tst_mukerrerform.moc"
