// Number checks of the card editor (T.C. Kimlik No, Vergi No, IBAN, phone numbers as the duplicate
// search compares them) and which pairs of cards the duplicate search groups.

#include "headless/cardio/DuplicateFinder.h"
#include "headless/cardio/NumberChecks.h"

#include <QTest>

using namespace lorvan::cardio;

// Table-driven checks: each *_data slot fills rows that the slot of the same name fetches with
// QFETCH. The number checks expect an empty QString when the input passes. Otherwise they expect
// the exact Turkish warning text, so any change to a message must be made in both places.
class TestCardChecks : public QObject {
    Q_OBJECT

private slots:
    void tcKimlik_data();
    void tcKimlik();
    void vergiNo_data();
    void vergiNo();
    void iban_data();
    void iban();
    void normalizedPhone_data();
    void normalizedPhone();
    void duplicatePairs_data();
    void duplicatePairs();
    void groupsFollowChains();
};

void TestCardChecks::tcKimlik_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("warning");
    // Every check-digit failure shares this one message, while length and leading-zero faults have
    // their own. The three rows using it differ only in which digits were altered.
    const QString checks = u"T.C. Kimlik No'nun kontrol haneleri tutmuyor."_qs;
    // By the standard rule the tenth digit is (7 × (1+0+0+0+1) − (0+0+0+0)) mod 10 = 4, and the
    // eleventh is the sum of the first ten, 6, mod 10 = 6.
    QTest::newRow("valid") << u"10000000146"_qs << QString();
    // Odd-position sum 5 and even-position sum 4 give (35 − 4) mod 10 = 1 for the tenth digit; ten
    // digits summing to 10 give 0 for the eleventh.
    QTest::newRow("valid, another") << u"11111111110"_qs << QString();
    // Blanks at the ends and between groups are expected to be ignored before the digits are
    // checked.
    QTest::newRow("valid, blanks around and inside") << u" 100 000 001 46 "_qs << QString();
    // An empty field is not an error; the editor only warns about numbers that were actually
    // typed.
    QTest::newRow("empty is no fault") << u""_qs << QString();
    QTest::newRow("tenth digit wrong") << u"10000000156"_qs << checks;
    QTest::newRow("eleventh digit wrong") << u"10000000147"_qs << checks;
    // Swapping the eighth and ninth digits makes the odd sum 1 and the even sum 1, so (7 − 1) mod
    // 10 = 6, not the 4 in the number.
    QTest::newRow("two digits swapped") << u"10000001046"_qs << checks;
    // The eleven digits pass the length check, so the leading zero gets its own message rather
    // than the check-digit one.
    QTest::newRow("starts with 0") << u"01000000146"_qs << u"T.C. Kimlik No 0 ile başlamaz."_qs;
    QTest::newRow("ten digits") << u"1000000014"_qs << u"T.C. Kimlik No 11 haneli bir sayı olmalı."_qs;
    // A non-digit gets the same message as a wrong length, so a letter is reported as "not an
    // 11-digit number".
    QTest::newRow("a letter") << u"1000000014a"_qs << u"T.C. Kimlik No 11 haneli bir sayı olmalı."_qs;
}

void TestCardChecks::tcKimlik()
{
    QFETCH(QString, number);
    QFETCH(QString, warning);
    QCOMPARE(NumberChecks::tcKimlik(number), warning);
}

void TestCardChecks::vergiNo_data()
{
    QTest::addColumn<QString>("number");
    // Only pass or fail is checked here, not the wording of the warning, because the warning text
    // is compared by the other number checks.
    QTest::addColumn<bool>("valid");
    // Valid numbers worked out by hand with the published rule.
    QTest::newRow("valid 1") << u"2787324501"_qs << true;
    QTest::newRow("valid 2") << u"6946905675"_qs << true;
    // A leading zero is allowed in a Vergi No, unlike a T.C. Kimlik No.
    QTest::newRow("valid, leading zero") << u"0879521323"_qs << true;
    QTest::newRow("check digit off by one") << u"2787324502"_qs << false;
    QTest::newRow("a digit changed") << u"2787324601"_qs << false;
    QTest::newRow("nine digits") << u"278732450"_qs << false;
    QTest::newRow("eleven digits") << u"27873245011"_qs << false;
    // A null QString, not just an empty literal, must also count as no fault.
    QTest::newRow("empty is no fault") << QString() << true;
}

void TestCardChecks::vergiNo()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    // vergiNo returns a warning string; an empty one means the number was accepted.
    QCOMPARE(NumberChecks::vergiNo(number).isEmpty(), valid);
}

void TestCardChecks::iban_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("warning");
    const QString checks = u"IBAN'ın kontrol haneleri tutmuyor."_qs;
    // Grouping blanks are expected to be dropped before the mod-97 check, and a Turkish IBAN has
    // 26 characters once they are removed.
    QTest::newRow("Turkish, grouped") << u"TR33 0006 1005 1978 6457 8413 26"_qs << QString();
    // Lower-case letters must be accepted, so the country code and letters are compared without
    // regard to case.
    QTest::newRow("Turkish, lower case, no blanks") << u"tr330006100519786457841326"_qs << QString();
    // A non-Turkish IBAN with letters in the account part checks that letters are converted for
    // mod 97 and that only TR has a fixed length here.
    QTest::newRow("ISO example") << u"GB82 WEST 1234 5698 7654 32"_qs << QString();
    QTest::newRow("a digit changed") << u"TR330006100519786457841327"_qs << checks;
    // Swapping two adjacent digits changes the mod-97 remainder, so a transposition is caught as
    // well as a changed digit.
    QTest::newRow("two digits swapped") << u"TR330006100519786457843126"_qs << checks;
    // Twenty-five characters with a TR prefix: the country-specific length message comes before
    // any check-digit test.
    QTest::newRow("Turkish, one short") << u"TR33000610051978645784132"_qs
                                        << u"TR ile başlayan IBAN 26 karakter olmalı."_qs;
    // With no two-letter prefix only the general 15–34 range can be stated, since the country is
    // unknown.
    QTest::newRow("no country") << u"330006100519786457841326"_qs
                                << u"IBAN iki harfli ülke kodu ile başlayan 15-34 karakter olmalı."_qs;
    // The length is a valid 26 for TR, so the character-set message is the one reported.
    QTest::newRow("a sign inside") << u"TR33000610051978645784132*"_qs << u"IBAN yalnızca harf ve rakam içerir."_qs;
}

void TestCardChecks::iban()
{
    QFETCH(QString, number);
    QFETCH(QString, warning);
    QCOMPARE(NumberChecks::iban(number), warning);
}

void TestCardChecks::normalizedPhone_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("digits");
    // Every spelling of the same Turkish mobile must reduce to its ten national digits; this is
    // the key the duplicate search compares.
    QTest::newRow("national with 0") << u"0532 123 45 67"_qs << u"5321234567"_qs;
    QTest::newRow("international +90") << u"+905321234567"_qs << u"5321234567"_qs;
    // Both the "+90" and the "0090" international prefixes are expected to be dropped along with
    // the blanks.
    QTest::newRow("international 0090") << u"0090 532 123 45 67"_qs << u"5321234567"_qs;
    // Brackets, dashes and spaces are all expected to be removed, leaving only digits.
    QTest::newRow("brackets and dashes") << u"(0532) 123-45-67"_qs << u"5321234567"_qs;
    QTest::newRow("without 0") << u"532 123 4567"_qs << u"5321234567"_qs;
    // The country code of a foreign number is kept, so 49 stays and only the "+" and blanks go.
    QTest::newRow("foreign stays whole") << u"+49 30 1234567"_qs << u"49301234567"_qs;
}

void TestCardChecks::normalizedPhone()
{
    QFETCH(QString, phone);
    QFETCH(QString, digits);
    QCOMPARE(NumberChecks::normalizedPhone(phone), digits);
}

void TestCardChecks::duplicatePairs_data()
{
    using Card = DuplicateFinder::Card;
    QTest::addColumn<Card>("a");
    QTest::addColumn<Card>("b");
    // A non-empty reason also means the pair must form exactly one group carrying just that
    // reason.
    QTest::addColumn<QString>("reason"); // empty: not grouped
    QTest::newRow("İsmail / ISMAIL") << Card{1, u"İsmail Kaya"_qs, {}, {}} << Card{2, u"ISMAIL KAYA"_qs, {}, {}}
                                     << u"Ad: ismail kaya"_qs;
    // Dotless ı folds to "i" as well, so "ılgaz" and "Ilgaz" share one key.
    QTest::newRow("ılgaz / Ilgaz") << Card{1, u"ılgaz Su"_qs, {}, {}} << Card{2, u"Ilgaz Su"_qs, {}, {}}
                                   << u"Ad: ilgaz su"_qs;
    // A dotted capital İ in the middle of a word folds the same way as one at the start.
    QTest::newRow("ismail / İSMAİL") << Card{1, u"ismail"_qs, {}, {}} << Card{2, u"İSMAİL"_qs, {}, {}}
                                     << u"Ad: ismail"_qs;
    // Leading and trailing blanks are dropped and inner runs of blanks become one, so both names
    // become "ali veli".
    QTest::newRow("blanks do not count") << Card{1, u" Ali  Veli"_qs, {}, {}} << Card{2, u"ali veli "_qs, {}, {}}
                                         << u"Ad: ali veli"_qs;
    // The second card holds its number in the second phone slot, so numbers are expected to match
    // whichever slot they are in, after normalizedPhone.
    QTest::newRow("same mobile written two ways")
        << Card{1, u"A"_qs, {u"0532 123 45 67"_qs}, {}} << Card{2, u"B"_qs, {{}, u"+905321234567"_qs}, {}}
        << u"Cep: 5321234567"_qs;
    // The mail is trimmed and compared without regard to case; the reason shows it in lower case.
    QTest::newRow("same mail, any case") << Card{1, u"A"_qs, {}, u"Ali@Ornek.com.tr"_qs}
                                         << Card{2, u"B"_qs, {}, u" ali@ornek.com.tr"_qs}
                                         << u"E-Mail: ali@ornek.com.tr"_qs;
    // Only the i/ı/İ/I family is folded; Ş and S stay distinct, so these names must not group.
    QTest::newRow("Ş is not S") << Card{1, u"Şule Ak"_qs, {}, {}} << Card{2, u"Sule Ak"_qs, {}, {}} << QString();
    QTest::newRow("Ç is not C") << Card{1, u"Çağla"_qs, {}, {}} << Card{2, u"Cagla"_qs, {}, {}} << QString();
    // Names must be equal after folding; a name that merely starts with the other one does not
    // link.
    QTest::newRow("a longer name") << Card{1, u"Ali Veli"_qs, {}, {}} << Card{2, u"Ali Velioğlu"_qs, {}, {}}
                                   << QString();
    QTest::newRow("different mobiles") << Card{1, u"A"_qs, {u"0532 123 45 67"_qs}, {}}
                                       << Card{2, u"B"_qs, {u"0532 123 45 68"_qs}, {}} << QString();
    // Blank names, a blank mail and a three-digit number like 112 are expected never to link
    // cards, or every card holding them would fall into one group.
    QTest::newRow("empty names and short numbers do not link")
        << Card{1, {}, {u"112"_qs}, {}} << Card{2, u"  "_qs, {u"112"_qs}, u" "_qs} << QString();
}

void TestCardChecks::duplicatePairs()
{
    QFETCH(DuplicateFinder::Card, a);
    QFETCH(DuplicateFinder::Card, b);
    QFETCH(QString, reason);
    // find takes the cards as given and returns only groups with more than one card, so an
    // unlinked pair gives an empty list.
    const QList<DuplicateFinder::Group> groups = DuplicateFinder::find({a, b});
    if (reason.isEmpty()) {
        QVERIFY(groups.isEmpty());
        return;
    }
    QCOMPARE(groups.size(), 1);
    // Ids in a group are expected in ascending order, whatever order the cards were passed in.
    QCOMPARE(groups.first().ids, (QList<int>{1, 2}));
    QCOMPARE(groups.first().reasons, QStringList{reason});
}

void TestCardChecks::groupsFollowChains()
{
    // 7 shares a mobile with 3, 3 a mail with 5: one group; 4 and 9 a name; 1 alone.
    const QList<DuplicateFinder::Card> cards = {{7, u"Cem Demir"_qs, {u"05551112233"_qs}, {}},
                                                {1, u"Oya Ün"_qs, {}, {}},
                                                {3, u"C. Demir"_qs, {u"+90 555 111 22 33"_qs}, u"cem@ornek.tr"_qs},
                                                {5, u"Cem D."_qs, {}, u"CEM@ornek.tr"_qs},
                                                {9, u"IRMAK SU"_qs, {}, {}},
                                                {4, u"Irmak Su"_qs, {}, {}}};
    const QList<DuplicateFinder::Group> groups = DuplicateFinder::find(cards);
    // Card 1 shares nothing with any other card, so it is left out rather than returned as a group
    // of one.
    QCOMPARE(groups.size(), 2);
    // The group holding 3 comes first, consistent with groups sorted by their smallest id (3
    // before 4).
    QCOMPARE(groups.at(0).ids, (QList<int>{3, 5, 7}));
    // Each distinct link in a chain adds its own reason, so one group can list both the mobile and
    // the mail.
    QCOMPARE(groups.at(0).reasons, (QStringList{u"Cep: 5551112233"_qs, u"E-Mail: cem@ornek.tr"_qs}));
    QCOMPARE(groups.at(1).ids, (QList<int>{4, 9}));
}

QTEST_GUILESS_MAIN(TestCardChecks)
#include "tst_cardchecks.moc"
