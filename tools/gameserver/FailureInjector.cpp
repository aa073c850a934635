/*
 * Keeps an ordered list of rules that request handlers consult before they answer. A handler takes
 * a copy of the first match, then waits out its delay on a condition variable that shares the
 * list's mutex.
 */
#include "tools/gameserver/FailureInjector.h"

namespace gameserver {

namespace {

bool ActionMatches(const FailureRule& rule, const FormData& form) {
  if (rule.action.empty()) return true;
  for (const auto& part : form.Parts()) {
    if ((part.name == "action" || part.name == "request_type") && part.value == rule.action) return true;
  }
  return false;
}

}  // namespace

void FailureInjector::Add(FailureRule rule) {
  std::lock_guard lock(mutex_);
  rules_.push_back(std::move(rule));
}

void FailureInjector::Clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
}

std::optional<FailureRule> FailureInjector::Take(const std::string& path, const FormData& form) {
  std::lock_guard lock(mutex_);
  for (auto& rule : rules_) {
    if (rule.path != path || rule.times == 0 || !ActionMatches(rule, form)) continue;
    // A negative count never changes. A rule with times 2 serves two requests, then stays in the
    // list at 0 and is skipped.
    if (rule.times > 0) --rule.times;
    return rule;
  }
  return std::nullopt;
}

bool FailureInjector::Delay(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // The wait releases the mutex, so other requests can still take rules meanwhile.
  return !stopped_.wait_for(lock, delay, [&] { return stopping_; });
}

void FailureInjector::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopped_.notify_all();
}

void FailureInjector::Restart() {
  std::lock_guard lock(mutex_);
  stopping_ = false;
}

}  // namespace gameserver
