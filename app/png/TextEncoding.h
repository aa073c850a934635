#pragma once
// The character rules of PNG text chunks: their text is ASCII both ways, with "?" for anything else.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game::LibTextPNG::TextEncoding {

/// UTF-8 text as ASCII bytes: every character above 0x7F becomes one "?" (two for a character outside the
/// basic plane, one per UTF-16 unit, as the game has always written them); a broken sequence is one "?".
std::vector<uint8_t> ToAscii(std::string_view utf8);
/// Appends the ASCII form to out.
void AppendAscii(std::string_view utf8, std::vector<uint8_t>& out);
/// ASCII bytes as text: bytes above 0x7F read as "?".
std::string FromAscii(std::span<const uint8_t> bytes);

}  // namespace game::LibTextPNG::TextEncoding
