#pragma once
// Development logging: lines that help while building the game and are noise in a release. On in debug
// builds, off otherwise (the runner may switch it); a class can silence its own lines for good with
// ENGINE_DEBUG_LOGS_OFF(ClassName) at global scope. What passes goes to PlatformLog verbatim.

#include <string_view>

#include "engine/platform/Log.h"

namespace engine {

/// Per-class switch; ENGINE_DEBUG_LOGS_OFF specialises it to false.
template <typename Owner>
struct DebugLogSwitch {
  static constexpr bool kEnabled = true;
};

/// The development log facade.
class DebugLog {
 public:
  /// Whether development lines are written at all (default: true in debug builds only).
  static bool Enabled();
  static void SetEnabled(bool enabled);

  /// Writes at the level when development logging is on and Owner has not switched its lines off.
  template <typename Owner = void>
  static void Log(std::string_view text) {
    Write<Owner>(LogLevel::Info, text);
  }
  template <typename Owner = void>
  static void Warning(std::string_view text) {
    Write<Owner>(LogLevel::Warning, text);
  }
  template <typename Owner = void>
  static void Error(std::string_view text) {
    Write<Owner>(LogLevel::Error, text);
  }

 private:
  template <typename Owner>
  static void Write(LogLevel level, std::string_view text) {
    if constexpr (DebugLogSwitch<Owner>::kEnabled) {
      if (Enabled()) PlatformLog::Write(level, text);
    }
  }
};

}  // namespace engine

/// At global scope: silences DebugLog lines whose owner is this class.
#define ENGINE_DEBUG_LOGS_OFF(Type)         \
  template <>                               \
  struct engine::DebugLogSwitch<Type> {     \
    static constexpr bool kEnabled = false; \
  }
