/*
 * Holds the shared logging switch and hands messages to the platform log.
 */
#include "foundation/helpers/DebugLog.h"

#include "engine/platform/Log.h"

namespace game::debuglog_detail {
namespace {
bool decided = false;
bool enabled = false;
}  // namespace

bool IsEnabled() {
  if (!decided) {
#ifdef NDEBUG
    enabled = false;
#else
    enabled = true;
#endif
    decided = true;
  }
  return enabled;
}

void SetEnabled(bool value) {
  enabled = value;
  // Marking it decided keeps a later IsEnabled from replacing the set value with the build
  // default.
  decided = true;
}

void Write(int level, std::string_view message) {
  engine::PlatformLog::Write(static_cast<engine::LogLevel>(level), message);
}

}  // namespace game::debuglog_detail
