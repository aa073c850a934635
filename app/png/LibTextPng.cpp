/*
 * Walks a PNG stream chunk by chunk and writes a list of chunks back out. The first MoveNext takes
 * the signature and IHDR, and later calls continue from wherever the stream's position stands, so
 * nothing else should move it during a pass. The enumerator holds a pointer to the stream inside
 * LibTextPng, so that object must outlive it and stay in place.
 */
#include "app/png/LibTextPng.h"

#include <algorithm>
#include <stdexcept>

#include "app/png/PngErrors.h"
#include "app/png/iTXtChunk.h"
#include "app/png/tEXtChunk.h"
#include "app/png/zTXtChunk.h"

namespace game::LibTextPNG {

bool ChunkEnumerator::MoveNext() {
  if (finished_) return false;
  if (!started_) {
    started_ = true;
    std::array<uint8_t, 8> signature{};
    const size_t got = stream_->Read(signature);
    if (got != signature.size() || signature != Chunk::Signature) throw std::invalid_argument("Not PNG file");
    auto header = std::make_shared<IHDRChunk>(*stream_);
    if (header->ChunkType != "IHDR") throw std::invalid_argument("Bad PNG header");
    current_ = std::move(header);
    return true;
  }
  // The end is decided by the chunk handed out last, so IEND itself still reaches the caller and
  // bytes after it are not read.
  if (current_ && current_->ChunkType == "IEND") {
    finished_ = true;
    current_.reset();
    return false;
  }
  if (stream_->AtEnd()) throw std::invalid_argument("IEND chunk expected.");
  Chunk raw(*stream_);
  if (raw.ChunkType == tEXtChunk::CHUNK_NAME) {
    current_ = std::make_shared<tEXtChunk>(raw);
  } else if (raw.ChunkType == zTXtChunk::CHUNK_NAME) {
    current_ = std::make_shared<zTXtChunk>(raw);
  } else if (raw.ChunkType == iTXtChunk::CHUNK_NAME) {
    current_ = std::make_shared<iTXtChunk>(raw);
  } else {
    current_ = std::make_shared<OtherChunk>(raw);
  }
  return true;
}

void ChunkEnumerator::Reset() { throw NotSupportedException(); }

std::vector<std::shared_ptr<Chunk>> LibTextPng::ReadAllChunks() {
  std::vector<std::shared_ptr<Chunk>> chunks;
  ChunkEnumerator chunk = GetChunks();
  while (chunk.MoveNext()) chunks.push_back(chunk.Current());
  return chunks;
}

void LibTextPng::WriteChunks(const std::vector<std::shared_ptr<Chunk>>& chunks, ByteStream& stream) {
  size_t total = Chunk::Signature.size();
  // Length, type and CRC add 12 bytes to each chunk's data. A 13-byte IHDR and an empty IEND make
  // 8 + 25 + 12 = 45.
  for (const auto& chunk : chunks) total += chunk->ChunkData->size() + 12;
  stream.Reserve(total);
  stream.Write(Chunk::Signature);
  for (const auto& chunk : chunks) chunk->WriteTo(stream);
  stream.Close();
}

}  // namespace game::LibTextPNG
