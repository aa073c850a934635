#pragma once
// Encodes samples to Ogg Vorbis for decoder tests.

#include <cstdint>
#include <span>
#include <vector>

namespace engine::test {

/// Ogg Vorbis bytes of interleaved 16-bit samples (VBR, middle quality).
std::vector<std::uint8_t> EncodeOggVorbis(std::span<const std::int16_t> interleaved, int frequency,
                                          int channels);

}  // namespace engine::test
