#pragma once
// The platform log: every line the game writes ends up here, verbatim (colour tags included).
// Lines go to stderr and, when set, to a file; tests install a capture to read them back.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

/// Text of a level as it appears at the start of a stderr line ("info", "warning", ...).
std::string_view LogLevelName(LogLevel level);

class PlatformLog {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }
  static void Write(LogLevel level, std::string_view text);

  /// Also appends every line to this file (empty path: stop). Returns false when it cannot be opened.
  static bool SetFile(const std::string& path);
  /// Lines below this level are not written to stderr (the file and the capture get everything).
  static void SetStderrLevel(LogLevel level);
  /// Replaces the capture sink (tests); an empty function removes it. Returns the previous one.
  static Sink SetCapture(Sink sink);
};

/// Installs a capture for the lifetime of the scope and keeps the captured lines.
class ScopedLogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  explicit ScopedLogCapture(bool alsoToStderr = false);
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  /// True when some captured line contains this text.
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  PlatformLog::Sink previous_;
  bool alsoToStderr_;
};

}  // namespace engine
