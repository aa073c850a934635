#pragma once

#include "tools/gameserver/FormData.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gameserver {

/// How one endpoint misbehaves on purpose.
struct FailureRule {
  /// Endpoint path, such as "/dress_impress.php".
  std::string path;
  /// When set, only requests whose "action" or "request_type" field has this value.
  std::string action;
  /// HTTP status to answer with; 0 answers normally once the delay is over.
  int status = 500;
  /// Body sent with that status (a 200 with a broken body is a failure too).
  std::string body;
  /// Wait before answering, to run past a client's time-out.
  std::chrono::milliseconds delay{0};
  /// Requests the rule applies to; negative for every one.
  int times = -1;
};

/// The failure rules of the double, matched first to last. Thread-safe.
class FailureInjector {
 public:
  /// Adds a rule after the existing ones.
  void Add(FailureRule rule);
  /// Removes every rule.
  void Clear();
  /// The rule for this request, used up by one; none when no rule applies.
  std::optional<FailureRule> Take(const std::string& path, const FormData& form);
  /// Waits out a rule's delay; false when the server stopped meanwhile.
  bool Delay(std::chrono::milliseconds delay);
  /// Cuts every running delay short and refuses new ones.
  void Stop();
  /// Allows delays again after a stop.
  void Restart();

 private:
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<FailureRule> rules_;
};

}  // namespace gameserver
