#include "foundation/helpers/HashUtils.h"

#include "engine/platform/Crypto.h"

namespace game {

namespace {
// Decodes UTF-8 by code point so that one non-ASCII character becomes exactly one '?'.
std::string ToAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    i += length;
  }
  return out;
}
}  // namespace

std::string HashUtils::CreateMD5(std::string_view text) { return engine::Crypto::Md5Hex(ToAscii(text)); }

}  // namespace game
