#pragma once
// Outcome of a platform operation that can fail for reasons outside the program (a full disk, a missing
// folder, a damaged file): the failure is a value with a readable reason, never an exception.

#include <string>
#include <utility>

namespace engine {

/// Success, or failure with a message meant for the log.
class [[nodiscard]] Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(std::string message) { return Status(std::move(message), false); }

  bool IsOk() const { return ok_; }
  explicit operator bool() const { return ok_; }
  /// Empty on success.
  const std::string& Message() const { return message_; }

 private:
  Status() = default;
  Status(std::string message, bool ok) : message_(std::move(message)), ok_(ok) {}

  std::string message_;
  bool ok_ = true;
};

}  // namespace engine
