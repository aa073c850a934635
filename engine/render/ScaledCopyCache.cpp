/*
 * Stores scaled pictures in a map keyed by source address, version, source rectangle, target size
 * and flips; the target position is left out, so a moving picture reuses its copy. Find records a
 * draw and answers with a copy, a request for one, or neither; Make builds it and Keep stores it.
 * EndFrame prunes entries and advances the frame number that ages are measured against. bytes_
 * must equal the total size of the stored copies, so each path that drops one subtracts it.
 */
#include "engine/render/ScaledCopyCache.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

size_t ScaledCopyCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.image) ^ (std::hash<uint64_t>()(k.version) << 1);
  for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.dstW, k.dstH, (k.flipH ? 1 : 0) | (k.flipV ? 2 : 0)}) {
    h = h * 1000003u ^ static_cast<size_t>(v);
  }
  return h;
}

ScaledCopyCache::Key ScaledCopyCache::KeyOf(const SoftwareImage& image, const CopyJob& job) {
  return {&image,   image.version, job.srcX, job.srcY,  job.srcW,
          job.srcH, job.dstW,      job.dstH, job.flipH, job.flipV};
}

size_t ScaledCopyCache::BytesOf(const Key& key) {
  // Counts the pixels only, not the row tables.
  return static_cast<size_t>(key.dstW) * static_cast<size_t>(key.dstH) * sizeof(uint32_t);
}

std::shared_ptr<SoftwareImage> ScaledCopyCache::Allocate(const SoftwareImage& image, const CopyJob& job) {
  auto scaled = std::make_shared<SoftwareImage>();
  const int w = job.dstW, h = job.dstH;
  scaled->width = w;
  scaled->height = h;
  scaled->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // The row tables get their full size here, so MakeRows only writes elements and calls on
  // separate rows never resize shared storage.
  scaled->rowBegin.assign(static_cast<size_t>(h), 0);
  scaled->rowEnd.assign(static_cast<size_t>(h), 0);
  scaled->rowSolid.assign(static_cast<size_t>(h), 0);
  scaled->bilinear = false;
  scaled->version = image.version;
  return scaled;
}

void ScaledCopyCache::MakeRows(const SoftwareImage& image, const CopyJob& job, SoftwareImage& copy, int y0,
                               int y1) {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, copy.height);
  ScaleBilinearRows(job, image, copy.pixels.data(), y0, y1);
  const int w = copy.width;
  for (int y = y0; y < y1; ++y) {
    const uint32_t* row = copy.Row(y);
    int begin = 0, end = w;
    while (begin < w && (row[begin] >> 24) == 0) ++begin;
    while (end > begin && (row[end - 1] >> 24) == 0) --end;
    // A row with nothing visible is stored as the empty span 0 to 0. Otherwise the span runs from
    // the first to past the last visible texel: alphas 0, 255, 128, 0 give begin 1, end 3 and not
    // solid.
    if (begin == end) begin = end = 0;
    bool solid = true;
    for (int x = begin; x < end && solid; ++x) solid = (row[x] >> 24) == 255;
    copy.rowBegin[static_cast<size_t>(y)] = begin;
    copy.rowEnd[static_cast<size_t>(y)] = end;
    copy.rowSolid[static_cast<size_t>(y)] = solid ? 1 : 0;
  }
}

// Needs the row tables complete: a row not yet made still has end 0, which would leave the copy
// marked as not opaque.
void ScaledCopyCache::Finish(SoftwareImage& copy) {
  // Opaque when every row runs solid from edge to edge.
  copy.opaque = true;
  for (int y = 0; y < copy.height && copy.opaque; ++y) {
    const size_t i = static_cast<size_t>(y);
    copy.opaque = copy.rowBegin[i] == 0 && copy.rowEnd[i] == copy.width && copy.rowSolid[i] != 0;
  }
}

std::shared_ptr<SoftwareImage> ScaledCopyCache::Make(const SoftwareImage& image, const CopyJob& job) {
  auto scaled = Allocate(image, job);
  MakeRows(image, job, *scaled, 0, job.dstH);
  Finish(*scaled);
  return scaled;
}

bool ScaledCopyCache::MakeRoom(size_t bytes) {
  if (bytes_ + bytes <= capBytes_) return true;
  std::vector<std::pair<uint64_t, Key>> idle;
  for (const auto& [key, entry] : entries_) {
    // The entry Find or Keep is working on has no copy yet, so it is never a candidate and their
    // reference to it survives the erasing below.
    if (entry.scaled && entry.lastFrame < frame_) idle.emplace_back(entry.lastFrame, key);
  }
  std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [lastFrame, key] : idle) {
    if (bytes_ + bytes <= capBytes_) break;
    bytes_ -= BytesOf(key);
    entries_.erase(key);
  }
  // May be false even after some copies were dropped, when those drawn this frame fill the rest.
  return bytes_ + bytes <= capBytes_;
}

ScaledCopyCache::Found ScaledCopyCache::Find(const std::shared_ptr<const SoftwareImage>& image,
                                             const CopyJob& job) {
  if (!image || job.dstW <= 0 || job.dstH <= 0) return {};
  const size_t copyBytes = static_cast<size_t>(job.dstW) * static_cast<size_t>(job.dstH) * sizeof(uint32_t);
  if (copyBytes > kMaxCopyBytes) return {};
  auto [it, inserted] = entries_.try_emplace(KeyOf(*image, job));
  Entry& entry = it->second;
  // A snapshot freed and another made at its address is a different picture.
  if (!inserted && entry.source.lock() != image) {
    // The keys are equal, so the old copy had the same target size and copyBytes is its size too.
    if (entry.scaled) bytes_ -= copyBytes;
    entry = Entry{};
    inserted = true;
  }
  if (inserted) {
    // First sight: drawn directly; a copy is made only for a size that holds.
    entry.source = image;
    entry.lastFrame = frame_;
    entry.frames = 1;
    return {};
  }
  // Several draws in one frame count once. With kSteadyFrames at 3, the first two frames get an
  // empty answer and the third is due; EndFrame drops a copyless entry that misses a frame, so the
  // count restarts.
  if (entry.lastFrame != frame_) {
    entry.lastFrame = frame_;
    ++entry.frames;
  }
  if (entry.scaled) {
    ++served_;
    return {entry.scaled, false};
  }
  if (entry.frames < kSteadyFrames || !MakeRoom(copyBytes)) return {};
  return {nullptr, true};
}

void ScaledCopyCache::Keep(const std::shared_ptr<const SoftwareImage>& image, const CopyJob& job,
                           std::shared_ptr<const SoftwareImage> copy) {
  if (!image || !copy) return;
  // Counted before the checks, so a copy that ends up not stored is still included.
  ++made_;
  ++served_;
  auto it = entries_.find(KeyOf(*image, job));
  // Two equal draws in one frame can both be told a copy is due; the second copy is dropped here,
  // so its bytes are not added twice.
  if (it == entries_.end() || it->second.scaled || it->second.source.lock() != image) return;
  const size_t copyBytes = BytesOf(it->first);
  // Room is checked again because copies kept since Find may have used it up.
  if (!MakeRoom(copyBytes)) return;
  it->second.scaled = std::move(copy);
  bytes_ += copyBytes;
}

void ScaledCopyCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& entry = it->second;
    bool drop = false;
    // With kKeepFrames at 120, a copy last drawn in frame 10 goes at the end of frame 130.
    if (entry.lastFrame < frame_) {
      // A size not drawn this frame did not hold; a copy goes once unused for long.
      drop = !entry.scaled || frame_ - entry.lastFrame >= static_cast<uint64_t>(kKeepFrames);
    }
    if (!drop && entry.scaled) {
      // The picture changed (its version moved on) or went away: its copies can never be drawn again.
      const std::shared_ptr<const SoftwareImage> source = entry.source.lock();
      drop = !source || source->version != it->first.version;
    }
    if (drop) {
      if (entry.scaled) bytes_ -= BytesOf(it->first);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // Advanced after the loop, which compares against the frame that is ending.
  ++frame_;
}

}  // namespace engine
