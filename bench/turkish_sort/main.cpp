// Sorting 100,000 contact names the way the grids do (Turkish alphabetical order) against the same
// sort by plain code order, which is what the grid would cost with no Turkish rule at all.
// Each sort runs a few times on a fresh copy; the best time of each counts.
// Last line: "ratio <Turkish sort time / code order sort time>".

#include "core/text/Turkish.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>

using lorvan::text::Turkish;

namespace {

QStringList makeNames(int count)
{
    const QStringList first = {u"Ahmet"_qs, u"Ayşe"_qs,  u"Çağla"_qs,  u"İsmail"_qs, u"Işıl"_qs,   u"Ömer"_qs,
                               u"Şükrü"_qs, u"Ümran"_qs, u"Gülşen"_qs, u"Mehmet"_qs, u"Zeynep"_qs, u"Ali"_qs,
                               u"Can"_qs,   u"Deniz"_qs, u"Elif"_qs,   u"Fatma"_qs,  u"Hakan"_qs,  u"Kemal"_qs};
    const QStringList last = {u"YILMAZ"_qs, u"Kaya"_qs,  u"Demir"_qs,   u"Şahin"_qs,  u"Çelik"_qs, u"Yıldız"_qs,
                              u"Öztürk"_qs, u"Aydın"_qs, u"Özdemir"_qs, u"Arslan"_qs, u"Doğan"_qs, u"Kılıç"_qs,
                              u"Aslan"_qs,  u"Çetin"_qs, u"Kara"_qs,    u"Koç"_qs,    u"Kurt"_qs,  u"Özkan"_qs};
    QRandomGenerator rng(1254);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << first[rng.bounded(first.size())] + u' ' + last[rng.bounded(last.size())] + u' '
                     + QString::number(rng.bounded(1000));
    return names;
}

double bestMs(const QStringList &names, const std::function<bool(const QString &, const QString &)> &less)
{
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        QStringList copy = names;
        copy.detach();
        QElapsedTimer t;
        t.start();
        std::sort(copy.begin(), copy.end(), less);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main()
{
    const QStringList names = makeNames(100000);
    const double plain = bestMs(names, [](const QString &a, const QString &b) { return a < b; });
    const double turkish = bestMs(names, [](const QString &a, const QString &b) { return Turkish::compare(a, b) < 0; });
    // What a straightforward version would do: upper-case both texts on every comparison.
    const double upperEach =
        bestMs(names, [](const QString &a, const QString &b) { return Turkish::buyukYap(a) < Turkish::buyukYap(b); });
    std::printf("100000 names: code order %.1f ms, Turkish order %.1f ms, upper-casing per comparison %.1f ms\n", plain,
                turkish, upperEach);
    std::printf("ratio %.2f\n", turkish / plain);
    return 0;
}
