/*
 * Builds KART rows for the card list tests. sampleCards holds a fixed set of thirteen cards, and
 * fullName computes the name each one is expected to show. insertCards and insertGeneratedCards
 * each prepare one INSERT and rebind its parameters for every row, then commit once after the last
 * row. On the first failing execute or commit they fail the running test with the database message
 * and return false, and a failing execute skips the commit. orNull turns null strings into SQL
 * NULL so that the unset slots of a card stay NULL in the table.
 */
#pragma once

// Cards for the card list tests: a small set whose names exercise the Turkish letters, digits and
// quotes, and a generator for large lists (one prepared insert, one commit).

#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTest>

namespace lorvan::test {

struct SampleCard {
    int id;
    QString adi;
    QString soyadi;
    QString unvani;
    QString firmaSahis;
    QDate dogum;
    // The list may hold fewer than eight entries; insertCards reads missing slots through
    // value(i), which gives a null string and so stores NULL.
    QStringList contacts; // IS_TEL_1, IS_TEL_2, EV_TEL, FAKS, CEP_TEL_1, CEP_TEL_2, MAIL, WEB; "" = NULL
};

// Full names (ADI_SOYADI, built by the database from ADI and SOYADI, or UNVANI when both are empty).
inline const QList<SampleCard> &sampleCards()
{
    // Built once on the first call; the returned reference stays valid for the rest of the run.
    static const QList<SampleCard> cards = {
        {1,
         u"Ali"_qs,
         u"Veli"_qs,
         {},
         u"S"_qs,
         QDate(1970, 3, 14),
         {u"0212 555 10 10"_qs,
          {},
          {},
          u"0212 555 10 11"_qs,
          u"0532 111 22 33"_qs,
          {},
          u"ali.veli@ornek.com.tr"_qs,
          {}}},
        {2,
         {},
         {},
         u"Kalite Ltd."_qs,
         u"F"_qs,
         {},
         {u"0312 444 00 01"_qs, u"0312 444 00 02"_qs, {}, {}, {}, {}, {}, u"www.kalite.com.tr"_qs}},
        {3, u"3M"_qs, u"Türkiye"_qs, {}, u"F"_qs, {}, {}},
        {4, u"A1"_qs, u"Market"_qs, {}, u"F"_qs, {}, {}},
        {5, u"İsmail"_qs, u"Kaya"_qs, {}, u"S"_qs, QDate(1985, 12, 1), {}},
        {6, u"Irmak"_qs, u"Su"_qs, {}, u"S"_qs, {}, {}},
        {7, u"Çağla"_qs, u"Şen"_qs, {}, u"S"_qs, QDate(1999, 2, 28), {}},
        {8, u"Cem"_qs, u"Demir"_qs, {}, u"S"_qs, {}, {}},
        {9, u"Şule"_qs, u"Ak"_qs, {}, u"S"_qs, {}, {}},
        {10, u"Sema"_qs, u"Ur"_qs, {}, u"S"_qs, {}, {}},
        {11, u"Dursun"_qs, u"O'Neil"_qs, {}, u"X"_qs, {}, {{}, {}, u" "_qs, {}, {}, u"0555 000 00 00"_qs, {}, {}}},
        {12, u"Ömer"_qs, u"Öz"_qs, u"Öz Gıda A.Ş."_qs, {}, {}, {}},
        {13, u"Oya"_qs, u"Ün"_qs, {}, u"S"_qs, {}, {}},
    };
    return cards;
}

inline QString fullName(const SampleCard &c)
{
    // Trimming each part and then the joined result means a card with ADI " Cem" and an empty
    // SOYADI gives "Cem", and a card with both parts empty joins to a lone space that trims to "",
    // so UNVANI is returned instead.
    const QString n = (c.adi.trimmed() + u' ' + c.soyadi.trimmed()).trimmed();
    return n.isEmpty() ? c.unvani.trimmed() : n;
}

// Only a null QString becomes NULL: an empty but non-null string, or a single space as in card
// 11's EV_TEL, is stored as text.
inline QVariant orNull(const QString &s) { return s.isNull() ? QVariant() : QVariant(s); }

// Inserts the cards and commits; fails the running test on an error.
inline bool insertCards(db::Transaction *tra, const QList<SampleCard> &cards)
{
    db::Statement insert(tra,
                         u"INSERT INTO KART (KART_ID, ADI, SOYADI, UNVANI, FIRMA_SAHIS, DOGUM_TARIHI, "
                         "KAYIT_TARIHI, DOGUM_YERI, IS_TEL_1, IS_TEL_2, EV_TEL, FAKS, CEP_TEL_1, CEP_TEL_2, MAIL, WEB) "
                         "VALUES (:ID, :ADI, :SOYADI, :UNVANI, :FS, :DOGUM, :KAYIT, :YER, :C0, :C1, :C2, :C3, :C4, "
                         ":C5, :C6, :C7)"_qs);
    for (const SampleCard &c : cards) {
        insert.setParam(u"ID"_qs, c.id);
        insert.setParam(u"ADI"_qs, orNull(c.adi));
        insert.setParam(u"SOYADI"_qs, orNull(c.soyadi));
        insert.setParam(u"UNVANI"_qs, orNull(c.unvani));
        insert.setParam(u"FS"_qs, orNull(c.firmaSahis));
        insert.setParam(u"DOGUM"_qs, c.dogum.isValid() ? QVariant(QDateTime(c.dogum, QTime(0, 0))) : QVariant());
        // Each card gets the base time plus its id in days, so registration times are distinct and
        // rise with the id.
        insert.setParam(u"KAYIT"_qs, QDateTime(QDate(2026, 1, 2), QTime(9, 30)).addDays(c.id));
        // Odd ids get one birthplace and even ids the other, so both values occur in the sample.
        insert.setParam(u"YER"_qs, c.id % 2 ? QVariant(u"İzmir"_qs) : QVariant(u"Muğla"_qs));
        for (int i = 0; i < 8; ++i)
            insert.setParam(u"C"_qs + QString::number(i), orNull(c.contacts.value(i)));
        // Rows executed before a failure stay uncommitted here, because the function returns
        // before reaching commit.
        if (auto r = insert.execute(); !r) {
            QTest::qFail(qPrintable(r.error().message), __FILE__, __LINE__);
            return false;
        }
    }
    if (auto r = tra->commit(); !r) {
        QTest::qFail(qPrintable(r.error().message), __FILE__, __LINE__);
        return false;
    }
    return true;
}

// count generated cards: names from short Turkish lists, every tenth a firm, birth dates spread.
inline bool insertGeneratedCards(db::Transaction *tra, int count)
{
    static const QStringList given = {u"Ahmet"_qs, u"Ayşe"_qs,  u"Çağrı"_qs,  u"İbrahim"_qs, u"Işıl"_qs,
                                      u"Ömer"_qs,  u"Şükrü"_qs, u"Üzeyir"_qs, u"Gülşen"_qs,  u"Zeynep"_qs};
    static const QStringList family = {u"Yılmaz"_qs, u"Şahin"_qs, u"Çelik"_qs, u"Öztürk"_qs, u"Doğan"_qs,
                                       u"Kılıç"_qs,  u"Işık"_qs,  u"Uğur"_qs,  u"Akgül"_qs,  u"Ersoy"_qs};
    db::Statement insert(tra,
                         u"INSERT INTO KART (KART_ID, ADI, SOYADI, UNVANI, FIRMA_SAHIS, DOGUM_TARIHI, "
                         "DOGUM_YERI, CEP_TEL_1) VALUES (:ID, :ADI, :SOYADI, :UNVANI, :FS, :DOGUM, :YER, :CEP)"_qs);
    for (int i = 1; i <= count; ++i) {
        // Ids 10, 20, 30 and so on become firms with an UNVANI; all the others are persons with a
        // NULL UNVANI.
        const bool firm = i % 10 == 0;
        insert.setParam(u"ID"_qs, i);
        // The index is (i * 7) % 10: id 1 picks entry 7, id 10 picks entry 0.
        insert.setParam(u"ADI"_qs, given.at((i * 7) % given.size()));
        // The index is (i * 13 / 10) % 10 in integer division: id 10 gives 13 % 10 = 3, so its
        // surname is the fourth entry followed by " 10". The number suffix makes every generated
        // surname different.
        insert.setParam(u"SOYADI"_qs, family.at((i * 13 / 10) % family.size()) + u' ' + QString::number(i));
        insert.setParam(u"UNVANI"_qs, firm ? QVariant(u"Ticaret Ltd. Şti."_qs) : QVariant());
        insert.setParam(u"FS"_qs, firm ? u"F"_qs : u"S"_qs);
        // The day offset is (i * 37) % 20000, so id 541 gives 20017 % 20000 = 17 days after the
        // base date, and birth dates wrap instead of growing without bound.
        insert.setParam(u"DOGUM"_qs, QDateTime(QDate(1950, 1, 1).addDays((i * 37) % 20000), QTime(0, 0)));
        insert.setParam(u"YER"_qs, u"İstanbul"_qs);
        // The id is zero-padded to nine digits after "05": id 42 gives "05000000042".
        insert.setParam(u"CEP"_qs, u"05%1"_qs.arg(i, 9, 10, QLatin1Char('0')));
        if (auto r = insert.execute(); !r) {
            QTest::qFail(qPrintable(r.error().message), __FILE__, __LINE__);
            return false;
        }
    }
    if (auto r = tra->commit(); !r) {
        QTest::qFail(qPrintable(r.error().message), __FILE__, __LINE__);
        return false;
    }
    return true;
}

} // namespace lorvan::test
