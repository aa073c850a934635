#pragma once
// Error kinds of the PNG chunk code. Callers catch std::exception and log what(); the kinds only tell a
// truncated stream apart from a bad argument or a general failure.

#include <stdexcept>
#include <string>

namespace game::LibTextPNG {

/// The stream ended in the middle of a value or a chunk.
class EndOfStreamException : public std::runtime_error {
 public:
  EndOfStreamException() : std::runtime_error("Unable to read beyond the end of the stream.") {}
  explicit EndOfStreamException(const std::string& message) : std::runtime_error(message) {}
};

/// An operation the chunk reader does not offer (restarting an enumeration).
class NotSupportedException : public std::logic_error {
 public:
  NotSupportedException() : std::logic_error("Specified method is not supported.") {}
};

}  // namespace game::LibTextPNG
