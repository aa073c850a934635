#pragma once
// A seekable in-memory byte stream: either a read-only view over bytes someone else owns (reading a
// picture never copies it whole) or a growable buffer of its own for writing.

#include <cstdint>
#include <span>
#include <vector>

namespace game::LibTextPNG {

/// Position-based byte stream. Reading past the end reads fewer bytes, as a file stream would.
class ByteStream {
 public:
  /// An empty, writable stream.
  ByteStream() = default;
  /// A read-only view; the bytes must outlive the stream.
  explicit ByteStream(std::span<const uint8_t> view) : view_(view), writable_(false) {}
  /// A writable stream that starts with these bytes, positioned at 0.
  explicit ByteStream(std::vector<uint8_t> bytes) : owned_(std::move(bytes)) {}

  size_t Length() const { return Bytes().size(); }
  size_t Position() const { return position_; }
  /// Any position is allowed; reads there give nothing, writes there pad with zeros.
  void SetPosition(size_t position) { position_ = position; }
  size_t Remaining() const { return position_ < Length() ? Length() - position_ : 0; }
  bool AtEnd() const { return Remaining() == 0; }
  bool CanWrite() const { return writable_ && !closed_; }

  /// Reads up to out.size() bytes; answers how many were read.
  size_t Read(std::span<uint8_t> out);
  /// Reads one byte; -1 at the end.
  int ReadByte();
  /// Writes at the position, growing the buffer. Throws std::logic_error on a view or a closed stream.
  void Write(std::span<const uint8_t> bytes);
  void WriteByte(uint8_t value) { Write(std::span<const uint8_t>(&value, 1)); }

  /// The whole content.
  std::span<const uint8_t> Bytes() const { return writable_ ? std::span<const uint8_t>(owned_) : view_; }
  /// Moves the written bytes out of a writable stream (empty for a view).
  std::vector<uint8_t> TakeBytes() { return std::move(owned_); }
  /// Marks the stream closed: no more writes. The bytes stay readable.
  void Close() { closed_ = true; }
  bool IsClosed() const { return closed_; }
  void Reserve(size_t bytes) { owned_.reserve(bytes); }

 private:
  std::vector<uint8_t> owned_;
  std::span<const uint8_t> view_;
  size_t position_ = 0;
  bool writable_ = true;
  bool closed_ = false;
};

}  // namespace game::LibTextPNG
