/*
 * Groups cards that share a mobile number, a mail key or a name key, following chains of shared
 * keys. The list overload of find keeps, for each kind of key, a hash of the first card index
 * holding each key. A later card with the same key is joined to that card in a union-find, and the
 * key is kept as a reason. Groups are built per root once every card is linked. The database
 * overload only reads KART rows into Cards for it.
 */
#include "headless/cardio/DuplicateFinder.h"

#include "core/text/TextKey.h"
#include "core/text/Turkish.h"
#include "db/Statement.h"
#include "headless/cardio/NumberChecks.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <vector>

namespace lorvan::cardio {

QString DuplicateFinder::nameKey(const QString &name)
{
    // i, ı, İ and I are one letter here, so no Turkish rule is needed for the rest: plain lower
    // case, blanks collapsed, a combining dot (another program's lower case of İ) dropped.
    // Written straight into the buffer: this runs once per card over the whole table.
    QString key(name.size(), Qt::Uninitialized);
    // Each input character writes at most one character, since a pending blank is written only in
    // place of a skipped one, so n never passes name.size().
    char16_t *out = reinterpret_cast<char16_t *>(key.data());
    qsizetype n = 0;
    bool blank = false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || (u >= 128 && c.isSpace())) {
            // A blank is never written first and only ever before the next kept character, so "
            // Ali   Veli " gives "ali veli".
            blank = n > 0;
            continue;
        }
        if (u == 0x0307)
            continue;
        if (blank) {
            out[n++] = u' ';
            blank = false;
        }
        // ASCII i passes through the next branch unchanged, so "ISMAIL", "İsmail" and "ismail" all
        // give "ismail".
        if (u == 0x0130 || u == 0x0131 || u == u'I')
            out[n++] = u'i';
        else if (u < 128)
            out[n++] = (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
        else
            out[n++] = c.toLower().unicode();
    }
    key.truncate(n);
    return key;
}

QString DuplicateFinder::mailKey(const QString &mail)
{
    QString key = mail.trimmed();
    char16_t *p = reinterpret_cast<char16_t *>(key.data());
    for (qsizetype i = 0; i < key.size(); ++i) {
        // At the first non-ASCII character the whole text is lowered by Qt instead; the prefix
        // already lowered here lowers to itself.
        if (p[i] >= 128)
            return key.toLower();
        if (p[i] >= u'A' && p[i] <= u'Z')
            p[i] = char16_t(p[i] + 32);
    }
    return key;
}

QString DuplicateFinder::phoneKey(const QString &phone)
{
    if (phone.isEmpty())
        return {};
    const QString digits = NumberChecks::normalizedPhone(phone);
    // Fewer than seven digits give no key, e.g. "112" gives "".
    return digits.size() >= 7 ? digits : QString();
}

namespace {
struct UnionFind {
    std::vector<int> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int root(int i)
    {
        while (parent[size_t(i)] != i) {
            parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
            i = parent[size_t(i)];
        }
        return i;
    }
    void join(int a, int b)
    {
        a = root(a);
        b = root(b);
        // The larger root goes under the smaller, so each set's root is its smallest card index.
        if (a != b)
            parent[size_t(std::max(a, b))] = std::min(a, b);
    }
};
} // namespace

QList<DuplicateFinder::Group> DuplicateFinder::find(const QList<Card> &cards)
{
    const int n = static_cast<int>(cards.size());
    UnionFind sets(static_cast<size_t>(n));
    // One table per kind of key: the first card holding each key.
    QHash<qint64, int> byPhone; // national digits as a number: no text to hash
    QHash<TextKey, int> byMail;
    QHash<TextKey, int> byName;
    byPhone.reserve(n);
    byMail.reserve(n);
    byName.reserve(n);
    // card is the earlier card that first held the key; its root picks the group at the end.
    struct Shared {
        int card;
        const char *kind;
        QString key;
    };
    std::vector<Shared> shared; // keys a card shares with an earlier one, for the reasons
    // A number with more than 24 digits, or with a national part outside 7–18 digits, links
    // nothing; the card still links through its other keys.
    auto linkPhone = [&](int index, const QString &phone) {
        // The digits straight from the text, normalised as NumberChecks::normalizedPhone does,
        // without building a text per card.
        char digits[24];
        int count = 0;
        for (const QChar c : phone) {
            const char16_t u = c.unicode();
            if (u >= u'0' && u <= u'9') {
                if (count == 24)
                    return;
                digits[count++] = char(u - u'0');
            }
        }
        int start = 0;
        // These are the same steps as normalizedPhone: drop a leading "00", then strip "90" from
        // 12 digits or one "0" from 11.
        if (count >= 2 && digits[0] == 0 && digits[1] == 0)
            start = 2;
        if (count - start == 12 && digits[start] == 9 && digits[start + 1] == 0)
            start += 2;
        else if (count - start == 11 && digits[start] == 0)
            start += 1;
        const int length = count - start;
        if (length < 7 || length > 18)
            return;
        qint64 number = 0;
        for (int d = start; d < count; ++d)
            number = number * 10 + digits[d];
        // The digit count goes into the high bits, so "01234567" and "1234567" both read 1234567
        // as numbers but carry lengths 8 and 7 and stay apart.
        number += qint64(length) << 60; // leading zeros count
        const auto it = byPhone.constFind(number);
        if (it == byPhone.cend()) {
            byPhone.insert(number, index);
            return;
        }
        sets.join(*it, index);
        // The reason shows phoneKey's text form of the number, built only for repeats.
        shared.push_back({*it, "Cep: ", phoneKey(phone)});
    };
    // Empty keys are skipped, so blank mails or names never group cards.
    auto link = [&](QHash<TextKey, int> &table, const char *kind, int index, const QString &key) {
        if (key.isEmpty())
            return;
        const auto it = table.constFind(TextKey{key});
        if (it == table.cend()) {
            table.insert(TextKey{key}, index);
            return;
        }
        sets.join(*it, index);
        shared.push_back({*it, kind, key});
    };
    for (int i = 0; i < n; ++i) {
        const Card &c = cards.at(i);
        for (const QString &m : c.mobiles)
            linkPhone(i, m);
        link(byMail, "E-Mail: ", i, mailKey(c.mail));
        link(byName, "Ad: ", i, nameKey(c.name));
    }
    // Roots are looked up after all joins, so reasons recorded before a later merge land in the
    // merged group.
    QHash<int, Group> groups;
    for (const Shared &s : shared) {
        Group &g = groups[sets.root(s.card)];
        const QString reason = QLatin1String(s.kind) + s.key;
        if (!g.reasons.contains(reason))
            g.reasons.append(reason);
    }
    // Only cards of a group are collected: most cards have no twin.
    for (int i = 0; i < n; ++i) {
        // Only roots that took part in a join have a group, so each group gets at least two ids
        // and ids.first() below exists.
        const auto it = groups.find(sets.root(i));
        if (it != groups.end())
            it->ids.append(cards.at(i).id);
    }
    QList<Group> out;
    out.reserve(groups.size());
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        std::sort(it->ids.begin(), it->ids.end());
        out.append(*it);
    }
    std::sort(out.begin(), out.end(), [](const Group &a, const Group &b) { return a.ids.first() < b.ids.first(); });
    return out;
}

Result<QList<DuplicateFinder::Group>> DuplicateFinder::find(db::Transaction *transaction)
{
    db::Statement q(transaction, QStringLiteral("SELECT KART_ID, ADI_SOYADI, CEP_TEL_1, CEP_TEL_2, MAIL FROM KART"));
    if (auto opened = q.open(); !opened)
        return opened.error();
    QList<Card> cards;
    while (q.next())
        cards.append({q.value(0).toInt(),
                      q.value(1).toString(),
                      {q.value(2).toString(), q.value(3).toString()},
                      q.value(4).toString()});
    // A fetch error ends the loop just as the last row does, so it is checked afterwards and the
    // cards read so far are dropped.
    if (!q.fetchError().message.isEmpty())
        return q.fetchError();
    return find(cards);
}

} // namespace lorvan::cardio
