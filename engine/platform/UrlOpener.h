#pragma once
// Opening a web or store address in the system's handler. Which addresses may be opened is the game's
// decision; this only hands the address over, safely.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Hands an address to the system's URL handler.
class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  /// True when the handler was started; it says nothing about whether the address could be shown.
  virtual bool OpenUrl(std::string_view url) = 0;
};

/// Desktop: runs the handler program (xdg-open) with the address as its one argument, without a shell,
/// and does not wait for it. Addresses that are empty, start with "-" (they would read as options) or
/// contain control characters are refused.
class DesktopUrlOpener final : public IUrlOpener {
 public:
  explicit DesktopUrlOpener(std::string program = "xdg-open");
  bool OpenUrl(std::string_view url) override;
  /// Runs the handler and waits for it; its exit status, or nullopt when it could not be started or
  /// the address was refused. For tools and tests.
  std::optional<int> OpenUrlAndWait(std::string_view url);
  /// Whether an address may be passed to the handler at all.
  static bool IsSafeToPass(std::string_view url);

 private:
  // The child's process id, or -1.
  int Spawn(std::string_view url);

  std::string program_;
};

/// Test double: records every address and answers a set result.
class RecordingUrlOpener final : public IUrlOpener {
 public:
  bool OpenUrl(std::string_view url) override;
  std::vector<std::string> Opened() const;
  void SetResult(bool result);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
  bool result_ = true;
};

}  // namespace engine
