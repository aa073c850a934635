#pragma once
// Whole-file reads and writes as tasks. The disk work runs on a worker thread; the awaiting chain
// resumes on the main thread at an update point once it is done, so game code never runs off the
// main thread. Writes go through the same temp-file-and-rename as Files::WriteAllBytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/platform/Status.h"

namespace engine {

struct FileReadResult {
  std::optional<std::vector<uint8_t>> bytes;
  std::string error;  ///< why there are no bytes
};

/// Reads a whole file; the result has no bytes (and an error text) when it cannot be read.
Task<FileReadResult> ReadAllBytesAsync(std::string path);
/// Writes a whole file through a temporary file and a rename.
Task<Status> WriteAllBytesAsync(std::string path, std::vector<uint8_t> bytes);
Task<Status> WriteAllTextAsync(std::string path, std::string text);

}  // namespace engine
