/*
 * Keeps one process-wide flag that request() raises, isRequested() reads and reset() lowers;
 * relaxed ordering is used because only the flag itself is read, with no other data passed along
 * with it.
 */
#include "core/StopRequest.h"

#include <atomic>

namespace lorvan {

namespace {

std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

} // namespace

bool StopRequest::isRequested() { return g_requested.load(std::memory_order_relaxed); }

void StopRequest::request() { g_requested.store(true, std::memory_order_relaxed); }

void StopRequest::reset() { g_requested.store(false, std::memory_order_relaxed); }

QString StopRequest::stoppedMessage() { return QStringLiteral("İşlem durduruldu: program sonlandırılıyor."); }

} // namespace lorvan
