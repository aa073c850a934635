#pragma once
// Adds a compressed text chunk to PNG bytes: the doll pictures in sticker sets carry the doll's
// record under the keyword "dolldata", as the game's own doll previews do.

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

/// The PNG with a zTXt chunk (keyword, compressed text) inserted right after its header chunk.
/// Throws std::invalid_argument when `png` is not a PNG.
std::vector<std::uint8_t> AddPngTextChunk(const std::vector<std::uint8_t>& png, const std::string& keyword,
                                          const std::string& text);

}  // namespace contentgen
