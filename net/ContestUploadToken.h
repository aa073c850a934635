#pragma once
// The token that shows the contest server an upload comes from the game: MD5 over the shared salt and
// the decimal values of ten bytes of the upload. The salt is a setting of the build and never leaves
// this file's implementation.

#include <cstdint>
#include <span>
#include <string>

namespace game {

class ContestUploadToken {
 public:
  static constexpr std::size_t kFirstByte = 100;
  static constexpr std::size_t kByteCount = 10;

  /// 32 lower-case hex digits over the final upload bytes (after the doll record was put in). An upload
  /// shorter than 110 bytes contributes the bytes it has in that range.
  static std::string Compute(std::span<const std::uint8_t> upload);
};

}  // namespace game
