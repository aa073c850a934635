#pragma once
// Thrown into an awaiter whose wait, task or gate entry was cancelled.

#include <exception>
#include <string>

namespace engine {

/// The error a cancelled operation ends with. Chains that treat cancellation as a result catch it,
/// or await through SuppressCancellationThrow.
class OperationCanceledException : public std::exception {
 public:
  OperationCanceledException() = default;
  explicit OperationCanceledException(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_ = "The operation was canceled.";
};

}  // namespace engine
