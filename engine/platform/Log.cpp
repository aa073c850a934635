/*
 * Sends each log line to up to three places: stderr, an optional file and an optional capture
 * sink. They share one LogState, whose mutex guards both the settings and the writing.
 * ScopedLogCapture builds on this by installing a sink that stores lines, and puts the earlier
 * sink back when it ends.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  LogLevel stderrLevel = LogLevel::Info;
  PlatformLog::Sink capture;
};

// Built on first use, so code that logs during static initialization finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Exception:
      return "exception";
  }
  return "info";
}

void PlatformLog::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  Sink capture;
  {
    std::lock_guard lock(s.mutex);
    // Relies on the enumerators being declared in rising severity.
    if (static_cast<int>(level) >= static_cast<int>(s.stderrLevel)) {
      std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                   LogLevelName(level).data(), static_cast<int>(text.size()), text.data());
    }
    if (s.file.is_open()) {
      s.file << '[' << LogLevelName(level) << "] " << text << '\n';
      // Flushed per line, so lines logged before a crash have already left the stream's buffer.
      s.file.flush();
    }
    capture = s.capture;
  }
  // The capture runs outside the lock so that it may log itself.
  if (capture) capture(level, text);
}

bool PlatformLog::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The old file is closed first, so a failed open leaves no file logging at all.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

void PlatformLog::SetStderrLevel(LogLevel level) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

PlatformLog::Sink PlatformLog::SetCapture(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  Sink previous = std::move(s.capture);
  s.capture = std::move(sink);
  return previous;
}

ScopedLogCapture::ScopedLogCapture(bool alsoToStderr) : alsoToStderr_(alsoToStderr) {
  // Exception is the highest level, so exception lines still reach stderr.
  if (!alsoToStderr_) PlatformLog::SetStderrLevel(LogLevel::Exception);
  // The sink holds this object's address, and the earlier sink gets no lines while it is replaced.
  // Nested captures must end in reverse order for each to restore the right one.
  previous_ = PlatformLog::SetCapture([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

ScopedLogCapture::~ScopedLogCapture() {
  PlatformLog::SetCapture(std::move(previous_));
  if (!alsoToStderr_) PlatformLog::SetStderrLevel(LogLevel::Info);
}

bool ScopedLogCapture::Contains(std::string_view text) const {
  for (const auto& line : lines_) {
    // A case-sensitive substring match; an empty text matches any captured line.
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

bool ScopedLogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& line : lines_) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
