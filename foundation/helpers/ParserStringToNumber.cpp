/*
 * Reads an item number strictly: unless the text ends in 'l', all of it must form one 32-bit
 * integer.
 */
#include "foundation/helpers/ParserStringToNumber.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace game {

namespace {
bool ParseInt32(std::string_view text, int& value) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  std::string_view core = text.substr(begin, end - begin);
  // from_chars accepts a minus but no plus, so the plus is removed by hand.
  if (!core.empty() && core.front() == '+') {
    core.remove_prefix(1);
    if (!core.empty() && core.front() == '-') return false;  // one sign at most
  }
  if (core.empty() || core.front() == '+') return false;
  auto [ptr, ec] = std::from_chars(core.data(), core.data() + core.size(), value);
  // The pointer check rejects trailing text such as 12a, which from_chars would read as 12;
  // overflow shows up in ec.
  return ec == std::errc() && ptr == core.data() + core.size();
}
}  // namespace

int ParserStringToNumber::TryParseToNumber(std::string_view nameInSubstring, std::string_view name) {
  // This test comes before parsing, so 12l gives 1 rather than an error.
  if (!nameInSubstring.empty() && nameInSubstring.back() == 'l') return 1;
  int value = 0;
  if (ParseInt32(nameInSubstring, value)) return value;
  throw std::invalid_argument("Error in try parse to int " + std::string(nameInSubstring) + " " + std::string(name));
}

}  // namespace game
