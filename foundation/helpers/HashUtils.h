#pragma once

#include <string>
#include <string_view>

namespace game {

class HashUtils {
 public:
  /// MD5 of the text's ASCII bytes (characters outside 7-bit ASCII count as '?'), as 32 lower-case hex digits.
  static std::string CreateMD5(std::string_view text);
};

}  // namespace game
