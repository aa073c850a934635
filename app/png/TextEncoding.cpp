/*
 * Works one character at a time, so a malformed sequence never stops the conversion.
 */
#include "app/png/TextEncoding.h"

namespace game::LibTextPNG::TextEncoding {

void AppendAscii(std::string_view utf8, std::vector<uint8_t>& out) {
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A stray continuation byte has length 1 and so is not whole; a sequence cut off by the end
    // fails here, before the loop could read past it.
    bool whole = length > 1 && i + length <= utf8.size();
    for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<uint8_t>(utf8[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      out.push_back('?');
      ++i;
      continue;
    }
    out.push_back('?');
    if (length == 4) out.push_back('?');
    i += length;
  }
}

std::vector<uint8_t> ToAscii(std::string_view utf8) {
  std::vector<uint8_t> out;
  out.reserve(utf8.size());
  AppendAscii(utf8, out);
  return out;
}

std::string FromAscii(std::span<const uint8_t> bytes) {
  std::string text(bytes.size(), '?');
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] < 0x80) text[i] = static_cast<char>(bytes[i]);
  }
  return text;
}

}  // namespace game::LibTextPNG::TextEncoding
