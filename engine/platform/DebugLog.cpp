/*
 * Keeps the process-wide switch for development log lines, which starts on unless NDEBUG is
 * defined.
 */
#include "engine/platform/DebugLog.h"

#include <atomic>

namespace engine {
namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// A function-local static is ready at its first use, even during static initialisation.
std::atomic<bool>& EnabledFlag() {
  static std::atomic<bool> enabled{kDebugBuild};
  return enabled;
}

}  // namespace

bool DebugLog::Enabled() {
  return EnabledFlag().load(std::memory_order_relaxed);
}

void DebugLog::SetEnabled(bool enabled) {
  EnabledFlag().store(enabled, std::memory_order_relaxed);
}

}  // namespace engine
