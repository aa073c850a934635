#include "engine/render/ScaledCopyCache.h"

#include <algorithm>
#include <functional>

namespace engine {

size_t ScaledCopyCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.image) ^ (std::hash<uint64_t>()(k.version) << 1);
  for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.dstW, k.dstH, (k.flipH ? 1 : 0) | (k.flipV ? 2 : 0)}) {
    h = h * 1000003u ^ static_cast<size_t>(v);
  }
  return h;
}

std::shared_ptr<SoftwareImage> ScaledCopyCache::Make(const SoftwareImage& image, const CopyJob& job) {
  auto scaled = std::make_shared<SoftwareImage>();
  const int w = job.dstW, h = job.dstH;
  scaled->width = w;
  scaled->height = h;
  scaled->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  ScaleBilinear(job, image, scaled->pixels.data());
  scaled->rowBegin.assign(static_cast<size_t>(h), 0);
  scaled->rowEnd.assign(static_cast<size_t>(h), 0);
  scaled->rowSolid.assign(static_cast<size_t>(h), 0);
  scaled->opaque = true;
  scaled->bilinear = false;
  scaled->version = image.version;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = scaled->Row(y);
    int begin = w, end = 0;
    bool solid = true;
    for (int x = 0; x < w; ++x) {
      const uint32_t a = row[x] >> 24;
      if (a != 0) {
        begin = std::min(begin, x);
        end = x + 1;
      }
      if (a != 255) scaled->opaque = false;
    }
    begin = std::min(begin, end);
    for (int x = begin; x < end; ++x) solid = solid && (row[x] >> 24) == 255;
    scaled->rowBegin[static_cast<size_t>(y)] = begin;
    scaled->rowEnd[static_cast<size_t>(y)] = end;
    scaled->rowSolid[static_cast<size_t>(y)] = solid ? 1 : 0;
  }
  return scaled;
}

std::shared_ptr<const SoftwareImage> ScaledCopyCache::Find(const std::shared_ptr<const SoftwareImage>& image,
                                                           const CopyJob& job) {
  if (!image || job.dstW <= 0 || job.dstH <= 0) return nullptr;
  const size_t copyBytes = static_cast<size_t>(job.dstW) * static_cast<size_t>(job.dstH) * sizeof(uint32_t);
  if (copyBytes > kMaxCopyBytes) return nullptr;
  const Key key{image.get(), image->version, job.srcX, job.srcY, job.srcW, job.srcH,
                job.dstW,    job.dstH,       job.flipH, job.flipV};
  auto [it, inserted] = entries_.try_emplace(key);
  Entry& entry = it->second;
  // A snapshot freed and another made at its address is a different picture.
  if (!inserted && entry.source.lock() != image) {
    if (entry.scaled) bytes_ -= copyBytes;
    entry = Entry{};
    inserted = true;
  }
  if (inserted) {
    // First sight: drawn directly; a copy is made only for a size that holds.
    entry.source = image;
    entry.lastFrame = frame_;
    entry.frames = 1;
    return nullptr;
  }
  if (entry.lastFrame != frame_) {
    entry.lastFrame = frame_;
    ++entry.frames;
  }
  if (!entry.scaled) {
    if (entry.frames < kSteadyFrames || bytes_ + copyBytes > capBytes_) return nullptr;
    entry.scaled = Make(*image, job);
    bytes_ += copyBytes;
    ++made_;
  }
  ++served_;
  return entry.scaled;
}

void ScaledCopyCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastFrame < frame_) {
      if (it->second.scaled) {
        bytes_ -= static_cast<size_t>(it->first.dstW) * static_cast<size_t>(it->first.dstH) * sizeof(uint32_t);
      }
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine
