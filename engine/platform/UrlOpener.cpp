/*
 * Starts an external handler program for an address, or records the address in memory instead.
 * Both desktop calls go through Spawn, which checks the address before creating a child process.
 * Each started child must then be reaped once: OpenUrl leaves that to a detached thread, while
 * OpenUrlAndWait does it on the calling thread.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/platform/Log.h"

extern char** environ;

namespace engine {

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

bool DesktopUrlOpener::IsSafeToPass(std::string_view url) {
  if (url.empty() || url.front() == '-') return false;
  for (char c : url) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail the
    // control-character test.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

int DesktopUrlOpener::Spawn(std::string_view url) {
  if (!IsSafeToPass(url)) {
    PlatformLog::Error("OpenUrl: refused address '" + std::string(url.substr(0, 200)) + "'");
    return -1;
  }
  std::string program = program_;
  // A string_view need not end in a null, and argv takes mutable pointers, so both texts are
  // copied.
  std::string argument(url);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  // The error number is the return value, not errno.
  const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (result != 0) {
    PlatformLog::Error("OpenUrl: cannot start '" + program_ + "': " + std::strerror(result));
    return -1;
  }
  return pid;
}

bool DesktopUrlOpener::OpenUrl(std::string_view url) {
  const int pid = Spawn(url);
  if (pid < 0) return false;
  // Reap the handler when it ends so it does not linger as a zombie; the game does not wait for it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

std::optional<int> DesktopUrlOpener::OpenUrlAndWait(std::string_view url) {
  const int pid = Spawn(url);
  if (pid < 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal can interrupt the wait while the child still runs, so only other errors give up.
    if (errno != EINTR) return std::nullopt;
  }
  // A handler ended by a signal has no exit status and gives nullopt.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return std::nullopt;
}

bool RecordingUrlOpener::OpenUrl(std::string_view url) {
  std::lock_guard lock(mutex_);
  opened_.emplace_back(url);
  return result_;
}

std::vector<std::string> RecordingUrlOpener::Opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

void RecordingUrlOpener::SetResult(bool result) {
  std::lock_guard lock(mutex_);
  result_ = result;
}

}  // namespace engine
