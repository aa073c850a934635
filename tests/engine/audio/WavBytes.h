#pragma once
// Builds WAV files byte by byte for decoder tests, including layouts our own writer never makes.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::test {

struct WavLayout {
  std::uint16_t formatTag = 1;
  std::uint16_t channels = 1;
  std::uint32_t frequency = 22050;
  std::uint16_t bits = 16;
  bool extensible = false;      // wrap the format in WAVE_FORMAT_EXTENSIBLE
  bool listChunkFirst = false;  // an odd-sized metadata chunk before the format chunk
};

/// A complete WAV file with `data` as the data chunk body.
std::vector<std::uint8_t> MakeWav(const WavLayout& layout, const std::vector<std::uint8_t>& data);

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value);
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace engine::test
