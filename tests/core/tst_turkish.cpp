/*
 * Tests Turkish casing, collation and the Windows1254 codec. buyukYap is checked both as text and
 * as bytes run through buyukYapBytes, so that the two rules give the same result. The byte rule is
 * also checked over all 256 values. Sorting rows are reversed and then sorted with lessThan, and a
 * seeded random set checks that compare is a strict order. The codec must round-trip every byte
 * and must refuse, with the offending character quoted, text the code page cannot hold.
 */
#include "core/text/Turkish.h"
#include "core/text/Windows1254.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using lorvan::text::Turkish;
using lorvan::text::Windows1254;

class TstTurkish : public QObject {
    Q_OBJECT
private slots:
    void buyukYap_data();
    void buyukYap();
    void buyukYapBytesTable();
    void buyukYapOutsideCodePage();
    void lower_data();
    void lower();
    void sortOrder_data();
    void sortOrder();
    void compareIsTotalAndConsistent();
    void codecRoundTrip();
    void codecRefuses_data();
    void codecRefuses();
};

void TstTurkish::buyukYap_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("istanbul") << u"istanbul"_qs << u"İSTANBUL"_qs;
    QTest::newRow("ılık") << u"ılık"_qs << u"ILIK"_qs;
    QTest::newRow("all Turkish letters") << u"çağrı şöför üzüm"_qs << u"ÇAĞRI ŞÖFÖR ÜZÜM"_qs;
    QTest::newRow("digits stay") << u"Ankara 06"_qs << u"ANKARA 06"_qs;
    QTest::newRow("empty") << QString() << QString();
    // Only plain ASCII letters and the Turkish letters are raised; â stays small here and in the
    // byte table.
    QTest::newRow("accented small letters stay") << u"kâğıt"_qs << u"KâĞIT"_qs;
    QTest::newRow("already upper") << u"İZMİR IĞDIR"_qs << u"İZMİR IĞDIR"_qs;
}

void TstTurkish::buyukYap()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(Turkish::buyukYap(in), out);
    // The byte rule and the text rule must agree, or searches miss what the grid shows.
    const auto bytes = Windows1254::encode(in);
    QVERIFY(bytes.ok());
    QCOMPARE(Windows1254::decode(Turkish::buyukYapBytes(bytes.value())), out);
}

void TstTurkish::buyukYapBytesTable()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    const QByteArray up = Turkish::buyukYapBytes(all);
    QCOMPARE(up.size(), 256);

    // Byte 105, ASCII 'i', goes to 221 instead of to 'I'. Byte 253, which codecRoundTrip shows
    // decodes as ı, goes to 73, ASCII 'I'.
    const QMap<int, int> moved = {{105, 221}, {231, 199}, {240, 208}, {246, 214}, {252, 220}, {253, 73}, {254, 222}};
    for (int b = 0; b < 256; ++b) {
        int expected = b;
        // Every other ASCII letter from a to z drops by 32 (97 'a' becomes 65 'A'), and all
        // remaining bytes stay as they are.
        if (moved.contains(b))
            expected = moved.value(b);
        else if (b >= 97 && b <= 122)
            expected = b - 32;
        QVERIFY2(static_cast<unsigned char>(up[b]) == expected,
                 qPrintable(QStringLiteral("byte %1 -> %2, expected %3").arg(b).arg(uchar(up[b])).arg(expected)));
    }
}

void TstTurkish::buyukYapOutsideCodePage()
{
    // Characters outside the code page, including one above U+FFFF held as a surrogate pair, pass
    // through unchanged; only the 'a' is raised.
    const QString text = QStringLiteral("a\u0101\u4E2D") + QString::fromUcs4(U"\U0001F600");
    QCOMPARE(Turkish::buyukYap(text), QStringLiteral("A\u0101\u4E2D") + QString::fromUcs4(U"\U0001F600"));
}

void TstTurkish::lower_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("dotless") << u"ISPARTA"_qs << u"ısparta"_qs;
    QTest::newRow("dotted") << u"İZMİR"_qs << u"izmir"_qs;
    QTest::newRow("Turkish capitals") << u"ÇĞÖŞÜ"_qs << u"çğöşü"_qs;
    QTest::newRow("round trip") << Turkish::buyukYap(u"ılık istanbul"_qs) << u"ılık istanbul"_qs;
}

void TstTurkish::lower()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(Turkish::lower(in), out);
}

void TstTurkish::sortOrder_data()
{
    QTest::addColumn<QStringList>("sorted");
    // The Turkish alphabet has 29 letters, without q, w and x; ç, ğ, ı, ö, ş and ü each follow
    // their base letter.
    QTest::newRow("alphabet") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs, u"ç"_qs, u"d"_qs, u"e"_qs, u"f"_qs, u"g"_qs,
                                             u"ğ"_qs, u"h"_qs, u"ı"_qs, u"i"_qs, u"j"_qs, u"k"_qs, u"l"_qs, u"m"_qs,
                                             u"n"_qs, u"o"_qs, u"ö"_qs, u"p"_qs, u"r"_qs, u"s"_qs, u"ş"_qs, u"t"_qs,
                                             u"u"_qs, u"ü"_qs, u"v"_qs, u"y"_qs, u"z"_qs};
    QTest::newRow("Ç after C") << QStringList{u"Cem"_qs, u"Cuma"_qs, u"Çağla"_qs, u"Deniz"_qs};
    QTest::newRow("İ after I") << QStringList{u"Irmak"_qs, u"Işık"_qs, u"İlker"_qs, u"İsmail"_qs};
    QTest::newRow("Ş after S") << QStringList{u"Selim"_qs, u"Sude"_qs, u"Şahin"_qs, u"Tuna"_qs};
    QTest::newRow("ı before i") << QStringList{u"kırmızı"_qs, u"kiraz"_qs};
    // Case is ignored on the first pass, so "ahmet" sorts before "Ali" because h comes before l.
    QTest::newRow("case ignored first") << QStringList{u"ahmet"_qs, u"Ali"_qs, u"ayşe"_qs, u"Ayten"_qs};
    QTest::newRow("I and ı are one letter") << QStringList{u"ılgaz"_qs, u"Irmak"_qs, u"ısparta"_qs, u"İlhan"_qs};
    // Only when the letters are equal does case break the tie, with lower case first, so equal
    // texts never compare as 0.
    QTest::newRow("same letters: lower first") << QStringList{u"ali"_qs, u"Ali"_qs, u"ALİ"_qs};
    QTest::newRow("prefix first") << QStringList{u""_qs, u"Can"_qs, u"Canan"_qs};
    // A blank and a digit sort before any letter: "Ay " comes before "Ay1", which comes before
    // "Aya".
    QTest::newRow("digits and blanks before letters") << QStringList{u"Ay Işık"_qs, u"Ay1"_qs, u"Aya"_qs};
    QTest::newRow("ö after o, ü after u") << QStringList{u"Oya"_qs, u"Öykü"_qs, u"Uğur"_qs, u"Ümit"_qs};
    // â counts as a: kağıt comes before kâr because ğ comes before r, and kâr comes before kasa
    // because r comes before s.
    QTest::newRow("accented with its base letter") << QStringList{u"kağıt"_qs, u"kâr"_qs, u"kasa"_qs};
}

void TstTurkish::sortOrder()
{
    QFETCH(QStringList, sorted);
    QStringList shuffled = sorted;
    // Reversing the list gives an input that is not already in order and is the same on every run,
    // unlike a random shuffle.
    std::reverse(shuffled.begin(), shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(), Turkish::lessThan);
    QCOMPARE(shuffled, sorted);
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        QVERIFY2(Turkish::compare(sorted[i - 1], sorted[i]) < 0,
                 qPrintable(sorted[i - 1] + QLatin1String(" < ") + sorted[i]));
        QVERIFY2(Turkish::compare(sorted[i], sorted[i - 1]) > 0,
                 qPrintable(sorted[i] + QLatin1String(" > ") + sorted[i - 1]));
    }
}

// std::sort on 100,000 names needs a strict weak order: only equal texts compare equal, and the
// order of three texts never goes round in a circle.
void TstTurkish::compareIsTotalAndConsistent()
{
    // Mixed case, dotted and dotless i, â, a digit, a blank and punctuation, so that every
    // tie-break rule is reached.
    const QString letters = u"aAbcçÇdeğĞhıIiİjoöÖsşŞuüÜz â0 .-"_qs;
    // A fixed seed makes the 300 words the same on every run.
    QRandomGenerator rng(1254);
    QStringList words;
    for (int n = 0; n < 300; ++n) {
        QString w;
        // Lengths run from 0 to 4, since the upper bound is exclusive, so empty words and
        // duplicates occur and the equal case is tested.
        const int len = rng.bounded(0, 5);
        for (int i = 0; i < len; ++i)
            w += letters[rng.bounded(letters.size())];
        words << w;
    }
    for (const QString &a : std::as_const(words)) {
        for (const QString &b : std::as_const(words)) {
            const int ab = Turkish::compare(a, b);
            QCOMPARE(ab == 0, a == b);
            // The sign must flip when the arguments are swapped, for every pair.
            QCOMPARE(ab<0, Turkish::compare(b, a)> 0);
        }
    }
    std::sort(words.begin(), words.end(), Turkish::lessThan);
    // After sorting, each word must compare no greater than the word two places after it.
    for (qsizetype i = 2; i < words.size(); ++i)
        QVERIFY(Turkish::compare(words[i - 2], words[i]) <= 0);
}

void TstTurkish::codecRoundTrip()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    const QString text = Windows1254::decode(all);
    // Decoding gives exactly one character per byte, and encoding must give back the same 256
    // bytes, so every byte value has its own character.
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.mid(0xD0, 1), u"Ğ"_qs);
    QCOMPARE(text.mid(0xFD, 1), u"ı"_qs);
    QCOMPARE(text.mid(0x80, 1), u"€"_qs);
    const auto back = Windows1254::encode(text);
    QVERIFY(back.ok());
    QCOMPARE(back.value(), all);
}

void TstTurkish::codecRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("offending");
    QTest::newRow("Latin Extended") << u"Ahmet ā"_qs << u"ā"_qs;
    QTest::newRow("Cyrillic") << u"Иван"_qs << u"И"_qs;
    QTest::newRow("emoji") << (u"selam "_qs + QString::fromUcs4(U"\U0001F600")) << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("a letter the code page moved") << u"\u00D0"_qs << u"\u00D0"_qs; // Ð: its byte is Ğ
}

void TstTurkish::codecRefuses()
{
    QFETCH(QString, text);
    QFETCH(QString, offending);
    // canEncode and encode must agree, and the error must name the first character it cannot
    // encode, in double quotes.
    QVERIFY(!Windows1254::canEncode(text));
    const auto r = Windows1254::encode(text);
    QVERIFY(!r.ok());
    QVERIFY2(r.error().message.contains(u'"' + offending + u'"'), qPrintable(r.error().message));
}

QTEST_GUILESS_MAIN(TstTurkish)
#include "tst_turkish.moc"
