#pragma once
// The game's logging facade: on in debug builds only (or when switched on), and switchable per class.
// A class whose logs are off declares, inside its body,
//
//   GAME_LOGS_DISABLED();
//
// which makes the name DebugLog, within that class, its nested classes, lambdas and coroutines, refer to
// a logger that writes nothing. Everything else calls game::DebugLog.

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "foundation/helpers/CsFormat.h"

namespace game {

namespace debuglog_detail {
/// The global switch: decided on first use from the build (debug builds log) unless set.
bool IsEnabled();
void SetEnabled(bool enabled);
void Write(int level, std::string_view message);
}  // namespace debuglog_detail

template <bool ClassEnabled>
class DebugLogT {
 public:
  static constexpr const char* DEBUG_LOGS_ENABLED_SYMBOL = "DEBUG_LOGS_ENABLED";

  static bool Enable() { return debuglog_detail::IsEnabled(); }
  static void SetEnable(bool enabled) { debuglog_detail::SetEnabled(enabled); }
  static bool IsLoggingEnabledForCaller() { return ClassEnabled && debuglog_detail::IsEnabled(); }

  static void Log(std::string_view message, const engine::Object* /*context*/ = nullptr) { Write(0, message); }
  static void LogWarning(std::string_view message, const engine::Object* /*context*/ = nullptr) { Write(1, message); }
  static void LogError(std::string_view message, const engine::Object* /*context*/ = nullptr) { Write(2, message); }
  static void LogException(const std::exception& e, const engine::Object* /*context*/ = nullptr) { Write(3, e.what()); }

  template <class... Args>
  static void LogFormat(std::string_view format, const Args&... args) {
    if (IsLoggingEnabledForCaller()) Write(0, Format(format, args...));
  }
  template <class... Args>
  static void LogWarningFormat(std::string_view format, const Args&... args) {
    if (IsLoggingEnabledForCaller()) Write(1, Format(format, args...));
  }
  template <class... Args>
  static void LogErrorFormat(std::string_view format, const Args&... args) {
    if (IsLoggingEnabledForCaller()) Write(2, Format(format, args...));
  }
  /// Assertions evaluate their check at the call site and write nothing.
  static void LogAssertion(std::string_view /*message*/, const engine::Object* /*context*/ = nullptr) {}
  template <class... Args>
  static void LogAssertionFormat(std::string_view /*format*/, const Args&... /*args*/) {}

 private:
  static void Write(int level, std::string_view message) {
    if (IsLoggingEnabledForCaller()) debuglog_detail::Write(level, message);
  }
};

using DebugLog = DebugLogT<true>;

}  // namespace game

/// Turns DebugLog off for the class it is placed in (and what is nested in it).
#define GAME_LOGS_DISABLED() using DebugLog = ::game::DebugLogT<false>
