#pragma once
// Small PNG files built by hand for the chunk tests. CRCs come from zlib's crc32, not from the code under
// test, so a wrong table or byte order there shows up.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Compression.h"

namespace game::testing {

inline void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

/// One chunk's wire form with a correct CRC (or the given one).
inline std::vector<uint8_t> MakeChunk(std::string_view type, std::span<const uint8_t> data,
                                      std::optional<uint32_t> crc = std::nullopt) {
  std::vector<uint8_t> out;
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  std::vector<uint8_t> summed(type.begin(), type.end());
  summed.insert(summed.end(), data.begin(), data.end());
  AppendBigEndian(out, crc ? *crc : engine::Compression::Crc32(summed));
  return out;
}

inline std::vector<uint8_t> Signature() { return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}; }

inline std::vector<uint8_t> HeaderChunk() {
  const std::vector<uint8_t> data = {0, 0, 0, 2, 0, 0, 0, 3, 8, 6, 0, 0, 0};  // 2 x 3, RGBA8
  return MakeChunk("IHDR", data);
}

inline std::vector<uint8_t> EndChunk() { return MakeChunk("IEND", {}); }

/// Signature, header, the given middle chunks, IEND.
inline std::vector<uint8_t> PngWith(const std::vector<std::vector<uint8_t>>& middle, bool withEnd = true) {
  std::vector<uint8_t> file = Signature();
  auto append = [&file](const std::vector<uint8_t>& part) { file.insert(file.end(), part.begin(), part.end()); };
  append(HeaderChunk());
  for (const auto& chunk : middle) append(chunk);
  if (withEnd) append(EndChunk());
  return file;
}

/// A zlib stream of the text (as zlib itself writes it).
inline std::vector<uint8_t> ZlibOf(std::string_view text) {
  return engine::Compression::Deflate(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                      engine::DeflateFormat::Zlib);
}

}  // namespace game::testing
