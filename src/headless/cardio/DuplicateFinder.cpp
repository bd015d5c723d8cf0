#include "headless/cardio/DuplicateFinder.h"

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
    QString key = text::Turkish::lower(name.simplified());
    key.remove(QChar(0x0307)); // a combining dot left by another program's lower-casing of İ
    key.replace(QChar(0x0131), QLatin1Char('i'));
    return key;
}

QString DuplicateFinder::mailKey(const QString &mail) { return mail.trimmed().toLower(); }

QString DuplicateFinder::phoneKey(const QString &phone)
{
    const QString digits = NumberChecks::normalizedPhone(phone);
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
        if (a != b)
            parent[size_t(std::max(a, b))] = std::min(a, b);
    }
};
} // namespace

QList<DuplicateFinder::Group> DuplicateFinder::find(const QList<Card> &cards)
{
    const int n = static_cast<int>(cards.size());
    UnionFind sets(static_cast<size_t>(n));
    QHash<QString, int> firstWithKey; // key → first card index holding it
    firstWithKey.reserve(n * 2);
    QList<QPair<int, QString>> sharedKeys; // card index, key that it shares with an earlier card
    auto link = [&](int index, const QString &key) {
        auto it = firstWithKey.constFind(key);
        if (it == firstWithKey.cend()) {
            firstWithKey.insert(key, index);
            return;
        }
        sets.join(*it, index);
        sharedKeys.append({*it, key});
    };
    for (int i = 0; i < n; ++i) {
        const Card &c = cards.at(i);
        for (const QString &m : c.mobiles) {
            const QString key = phoneKey(m);
            if (!key.isEmpty())
                link(i, QStringLiteral("Cep: ") + key);
        }
        const QString mail = mailKey(c.mail);
        if (!mail.isEmpty())
            link(i, QStringLiteral("E-Mail: ") + mail);
        const QString name = nameKey(c.name);
        if (!name.isEmpty())
            link(i, QStringLiteral("Ad: ") + name);
    }
    QHash<int, Group> groups;
    for (int i = 0; i < n; ++i)
        groups[sets.root(i)].ids.append(cards.at(i).id);
    for (const auto &[index, key] : std::as_const(sharedKeys)) {
        Group &g = groups[sets.root(index)];
        if (!g.reasons.contains(key))
            g.reasons.append(key);
    }
    QList<Group> out;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        if (it->ids.size() < 2)
            continue;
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
    if (!q.fetchError().message.isEmpty())
        return q.fetchError();
    return find(cards);
}

} // namespace lorvan::cardio
