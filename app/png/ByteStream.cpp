/*
 * Moves bytes between callers and the stream's single position: reads and writes both start there
 * and advance it, so code that writes and then reads back has to reposition in between.
 */
#include "app/png/ByteStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace game::LibTextPNG {

size_t ByteStream::Read(std::span<uint8_t> out) {
  const size_t count = std::min(out.size(), Remaining());
  if (count > 0) std::memcpy(out.data(), Bytes().data() + position_, count);
  position_ += count;
  return count;
}

int ByteStream::ReadByte() {
  if (AtEnd()) return -1;
  return Bytes()[position_++];
}

void ByteStream::Write(std::span<const uint8_t> bytes) {
  if (!CanWrite()) throw std::logic_error("Stream does not support writing.");
  if (bytes.empty()) return;
  // Only ever grows: overwriting 4 bytes at position 2 of a 10-byte buffer leaves its size at 10.
  if (owned_.size() < position_ + bytes.size()) owned_.resize(position_ + bytes.size());
  std::memcpy(owned_.data() + position_, bytes.data(), bytes.size());
  position_ += bytes.size();
}

}  // namespace game::LibTextPNG
