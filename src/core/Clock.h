#pragma once

#include <QDate>
#include <QDateTime>

#include <atomic>
#include <limits>

namespace lorvan {

// The program's idea of "now". Everything that stamps or compares dates asks here, so that tests
// can run at a fixed moment.
class Clock {
public:
    static QDateTime now()
    {
        if (s_fixedMs.load(std::memory_order_relaxed) != kNotFixed)
            return QDateTime::fromMSecsSinceEpoch(s_fixedMs.load(std::memory_order_relaxed));
        return QDateTime::currentDateTime();
    }
    static QDate today() { return now().date(); }

    // Tests only: stop the clock at a moment, or let it run again.
    static void setFixed(const QDateTime &moment) { s_fixedMs.store(moment.toMSecsSinceEpoch()); }
    static void reset() { s_fixedMs.store(kNotFixed); }
    static bool isFixed() { return s_fixedMs.load() != kNotFixed; }

private:
    static constexpr qint64 kNotFixed = std::numeric_limits<qint64>::min();
    static inline std::atomic<qint64> s_fixedMs{kNotFixed};
};

} // namespace lorvan
