#pragma once
// Reads a PNG file as a sequence of chunks and writes chunks back out as a PNG, without ever decoding the
// image: image data and unknown chunks pass through as opaque bytes. Text chunks come back parsed.

#include <memory>
#include <vector>

#include "app/png/ByteStream.h"
#include "app/png/Chunk.h"

namespace game::LibTextPNG {

class LibTextPng;

/// A forward-only pass over the chunks of one stream. MoveNext reads exactly one chunk; errors of the
/// file (signature, header, truncation, text data) are thrown from the MoveNext that reaches them.
class ChunkEnumerator {
 public:
  explicit ChunkEnumerator(ByteStream& stream) : stream_(&stream) {}
  /// Reads the next chunk; false after IEND.
  bool MoveNext();
  /// The chunk read by the last successful MoveNext.
  const std::shared_ptr<Chunk>& Current() const { return current_; }
  /// A pass cannot be restarted: throws NotSupportedException.
  [[noreturn]] void Reset();

 private:
  ByteStream* stream_;
  std::shared_ptr<Chunk> current_;
  bool started_ = false;
  bool finished_ = false;
};

/// The chunk reader over one stream, which it reads once.
class LibTextPng {
 public:
  explicit LibTextPng(ByteStream stream) : stream_(std::move(stream)) {}

  /// A lazy pass over the chunks from where the stream now stands (so a second pass fails the signature).
  ChunkEnumerator GetChunks() { return ChunkEnumerator(stream_); }
  /// Every chunk up to and including IEND; throws like the enumerator.
  std::vector<std::shared_ptr<Chunk>> ReadAllChunks();
  /// Closes the stream.
  void Dispose() { stream_.Close(); }

  /// The signature, then each chunk's wire form in order; closes the stream afterwards.
  static void WriteChunks(const std::vector<std::shared_ptr<Chunk>>& chunks, ByteStream& stream);

 private:
  ByteStream stream_;
};

}  // namespace game::LibTextPNG
