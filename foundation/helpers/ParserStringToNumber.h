#pragma once
// Reads the item number out of a part of a content name ("hair_12" -> "12").

#include <string>
#include <string_view>

namespace game {

class ParserStringToNumber {
 public:
  /// 1 when the text ends in 'l'; else its 32-bit decimal value (surrounding blanks and a sign allowed);
  /// else std::invalid_argument("Error in try parse to int " + text + " " + name).
  static int TryParseToNumber(std::string_view nameInSubstring, std::string_view name);
};

}  // namespace game
