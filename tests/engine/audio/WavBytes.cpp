/*
 * Assembles a WAV file in memory from a layout description and raw data bytes. The chunks are
 * written into a body buffer first, because the RIFF header in front of them must state their
 * total size. Multi-byte numbers go through the little-endian helpers, and the given data is
 * copied without checking it against the layout.
 */
#include "WavBytes.h"

namespace engine::test {

// Writes the low byte first and drops bits above the sixteenth: 0x12345 is stored as 45 23.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xff));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  PutU16(out, value & 0xffff);
  PutU16(out, value >> 16);
}

namespace {
// Reads exactly four characters, so shorter tags need padding, as in "fmt " with its space.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> MakeWav(const WavLayout& layout, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> body;
  PutTag(body, "WAVE");
  if (layout.listChunkFirst) {
    PutTag(body, "LIST");
    // The size says 3 although four bytes follow, because a RIFF chunk size leaves out the pad
    // byte. A reader has to skip it to find the next chunk.
    PutU32(body, 3);
    for (const char c : {'a', 'b', 'c', '\0'})
      body.push_back(static_cast<std::uint8_t>(c));  // plus the pad byte
  }
  // Bytes per frame: two channels of 16 bits give 4.
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(layout.channels * layout.bits / 8);
  PutTag(body, "fmt ");
  // The basic fields take 16 bytes. The extensible form adds a 2-byte length and the 22 bytes it
  // announces.
  PutU32(body, layout.extensible ? 40 : 16);
  PutU16(body, layout.extensible ? 0xFFFE : layout.formatTag);
  PutU16(body, layout.channels);
  PutU32(body, layout.frequency);
  PutU32(body, layout.frequency * blockAlign);
  PutU16(body, blockAlign);
  PutU16(body, layout.bits);
  if (layout.extensible) {
    PutU16(body, 22);
    PutU16(body, layout.bits);
    PutU32(body, layout.channels == 2 ? 3 : 4);
    // With the outer tag set to 0xFFFE, the real format is found here, in the first two bytes of
    // the sub-format GUID.
    PutU16(body, layout.formatTag);
    const std::uint8_t guidRest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (const std::uint8_t b : guidRest) body.push_back(b);
  }
  PutTag(body, "data");
  PutU32(body, static_cast<std::uint32_t>(data.size()));
  body.insert(body.end(), data.begin(), data.end());
  // The pad keeps the chunk even in length but is not counted in its size: three data bytes are
  // declared as 3 and stored as 4.
  if (data.size() % 2 != 0) body.push_back(0);

  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace engine::test
