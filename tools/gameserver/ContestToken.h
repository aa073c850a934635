#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gameserver {

/// The token that travels beside a contest upload: MD5, as 32 lower-case hex digits, of the salt
/// followed by the decimal values of the upload's bytes 100 to 109, written back to back.
class ContestToken {
 public:
  /// First byte and number of bytes the token covers.
  static constexpr std::size_t kFirstByte = 100;
  static constexpr std::size_t kByteCount = 10;

  /// The token of these upload bytes, or none when the upload is too short to have one.
  static std::optional<std::string> Compute(std::string_view salt, std::string_view upload);
  /// MD5 of the bytes as 32 lower-case hex digits.
  static std::string Md5Hex(std::string_view bytes);
};

}  // namespace gameserver
