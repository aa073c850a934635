#pragma once

#include "tools/gameserver/FormData.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace gameserver {

/// One request as the double received it.
struct RecordedRequest {
  std::string method;
  std::string path;
  /// Form sections in the order they arrived; a file section keeps its name, bytes and type.
  std::vector<FormPart> parts;
};

/// Every request the server threads received, for the test thread to read. Thread-safe.
class RequestRecorder {
 public:
  /// Appends one request and wakes any waiting reader.
  void Record(RecordedRequest request);
  /// A copy of all requests so far, oldest first.
  std::vector<RecordedRequest> Requests() const;
  /// Forgets every request.
  void Clear();
  /// Waits until at least `count` requests are recorded; false when the time ran out first.
  bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace gameserver
