/*
 * Holds an image in main memory and numbers its changes, so that a copy made elsewhere can catch
 * up cheaply. Pixel writes leave the version alone; Apply or ApplyBlock raises it afterwards, and
 * a cache passes the version it last took to ChangedSince to learn which block to fetch, or that
 * it needs everything. Resizing, decoding, a new filter and destruction count as whole changes.
 * Only the id counter is atomic: pixels, versions and observers have no lock.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "engine/render/ImageCodec.h"

namespace engine {

namespace {
uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  // fetch_add returns the value before the increment, so ids start at 1, and two threads creating
  // textures cannot get the same one.
  return next.fetch_add(1);
}
int ClampDimension(int v) { return std::clamp(v, 1, Texture::kMaxDimension); }
}  // namespace

std::shared_ptr<Texture> Texture::Create(int width, int height, Color32 fill, std::string name) {
  auto texture = std::make_shared<Texture>(width, height, fill);
  texture->SetName(std::move(name));
  return texture;
}

std::shared_ptr<Texture> Texture::FromImage(std::span<const uint8_t> bytes, std::string* error) {
  // A 1 x 1 placeholder whose size and pixels LoadImage replaces; if decoding fails it is dropped.
  auto texture = std::make_shared<Texture>(1, 1, Color32{0, 0, 0, 0});
  if (!texture->LoadImage(bytes, error)) return nullptr;
  return texture;
}

Texture::Texture(int width, int height, Color32 fill)
    : id_(NextTextureId()), width_(ClampDimension(width)), height_(ClampDimension(height)) {
  // Uses the clamped members, not the arguments, so the storage matches the reported size.
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

Texture::~Texture() { NotifyReleased(); }

void Texture::SetFilter(FilterMode mode) {
  if (filter_ == mode) return;
  filter_ = mode;
  // The upload cache sets the sampling mode only while uploading, and it uploads only when the
  // version differs, so a filter change has to raise it.
  ++version_;
  wholeChangeVersion_ = version_;
}

Color32 Texture::GetPixel32(int x, int y) const {
  if (destroyed_) return {0, 0, 0, 0};
  // std::clamp needs an upper bound no lower than 0; the check above rules out the zero size that
  // Destroy leaves.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel32(int x, int y, Color32 c) {
  if (destroyed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

std::vector<Color32> Texture::GetPixels32(int x, int y, int w, int h) const {
  std::vector<Color32> out;
  // A block that sticks out is refused whole, not clipped.
  if (destroyed_ || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_) return out;
  out.reserve(static_cast<size_t>(w) * h);
  for (int row = y; row < y + h; ++row) {
    const auto* begin = pixels_.data() + static_cast<size_t>(row) * width_ + x;
    out.insert(out.end(), begin, begin + w);
  }
  return out;
}

std::vector<Color> Texture::GetPixels() const {
  std::vector<Color> out;
  if (destroyed_) return out;
  out.reserve(pixels_.size());
  for (Color32 c : pixels_) out.push_back(c.ToColor());
  return out;
}

bool Texture::SetPixels32(int x, int y, int w, int h, std::span<const Color32> pixels) {
  if (destroyed_ || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width_ || y + h > height_) return false;
  if (pixels.size() != static_cast<size_t>(w) * h) return false;
  for (int row = 0; row < h; ++row) {
    std::copy_n(pixels.data() + static_cast<size_t>(row) * w, w,
                pixels_.data() + static_cast<size_t>(y + row) * width_ + x);
  }
  return true;
}

bool Texture::SetPixels(std::span<const Color> pixels) {
  if (destroyed_ || pixels.size() != pixels_.size()) return false;
  for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Color32::From(pixels[i]);
  return true;
}

bool Texture::Resize(int width, int height) {
  // Unlike the constructor, which clamps, a size out of range is refused and the old picture
  // stays.
  if (destroyed_ || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) return false;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height, Color32{0, 0, 0, 0});
  ++version_;
  wholeChangeVersion_ = version_;
  return true;
}

bool Texture::LoadImage(std::span<const uint8_t> bytes, std::string* error) {
  if (destroyed_) {
    if (error) *error = "texture '" + name_ + "' is destroyed";
    return false;
  }
  // Decodes into a separate image first, so a failure leaves size, pixels and version untouched.
  auto image = ImageCodec::Decode(bytes, error);
  if (!image) return false;
  width_ = image->width;
  height_ = image->height;
  pixels_ = std::move(image->pixels);
  ++version_;
  wholeChangeVersion_ = version_;
  return true;
}

void Texture::ApplyBlock(Block changed) {
  // Clips to the texture: x -2 with width 5 becomes x 0 with width 3.
  const int x0 = std::max(changed.x, 0), y0 = std::max(changed.y, 0);
  const int x1 = std::min(changed.x + changed.width, width_),
            y1 = std::min(changed.y + changed.height, height_);
  ++version_;
  if (changedBlocks_.size() == kRememberedBlocks) changedBlocks_.erase(changedBlocks_.begin());
  // Recorded under the new version even when clipping left nothing, because ChangedSince relies on
  // a record for each version since the last whole change.
  changedBlocks_.emplace_back(version_, Block{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)});
}

std::optional<Texture::Block> Texture::ChangedSince(uint64_t version) const {
  if (version >= version_) return Block{};
  // The oldest record must be no later than the first change the caller missed. If records 5 to 12
  // remain, a caller at version 4 can be served, but one at 3 missed change 4, which is forgotten.
  if (version < wholeChangeVersion_ || changedBlocks_.empty() || changedBlocks_.front().first > version + 1) {
    return std::nullopt;
  }
  // Starts inside out, so the first block sets all four edges, and with no block the test after
  // the loop reports an empty one.
  int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
  for (const auto& [made, block] : changedBlocks_) {
    // Skipping what the caller already has also passes over blocks recorded before a resize, whose
    // coordinates belong to the old size.
    if (made <= version || block.Empty()) continue;
    x0 = std::min(x0, block.x);
    y0 = std::min(y0, block.y);
    x1 = std::max(x1, block.x + block.width);
    y1 = std::max(y1, block.y + block.height);
  }
  if (x0 >= x1 || y0 >= y1) return Block{};
  // This is the bounding rectangle, so it can cover unchanged pixels: 2 x 2 at (0, 0) and 1 x 1 at
  // (10, 10) give 11 x 11.
  return Block{x0, y0, x1 - x0, y1 - y0};
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  if (destroyed_) return {};
  return ImageCodec::EncodePng(pixels_, width_, height_);
}

std::vector<uint8_t> Texture::EncodeToJPG(int quality) const {
  if (destroyed_) return {};
  return ImageCodec::EncodeJpeg(pixels_, width_, height_, quality);
}

void Texture::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  pixels_.clear();
  // clear() alone would keep the memory allocated.
  pixels_.shrink_to_fit();
  width_ = 0;
  height_ = 0;
  ++version_;
  wholeChangeVersion_ = version_;
  NotifyReleased();
}

std::shared_ptr<Texture> Texture::Copy() const {
  // The copy gets its own id, starts at version 1 and has no observers, so caches treat it as a
  // separate texture. The real size is set below, which keeps a destroyed source at 0 x 0.
  auto copy = std::make_shared<Texture>(std::max(width_, 1), std::max(height_, 1), Color32{0, 0, 0, 0});
  copy->pixels_ = pixels_;
  copy->width_ = width_;
  copy->height_ = height_;
  copy->name_ = name_;
  copy->filter_ = filter_;
  copy->wrap_ = wrap_;
  copy->destroyed_ = destroyed_;
  return copy;
}

void Texture::AddObserver(std::weak_ptr<TextureObserver> observer) {
  // Dropping dead observers on each add keeps the list from growing as caches come and go.
  std::erase_if(observers_, [](const auto& o) { return o.expired(); });
  observers_.push_back(std::move(observer));
}

void Texture::NotifyReleased() {
  // The list is moved out first, so an observer that registers during the call cannot disturb the
  // loop, and the destructor does not notify the same ones again after Destroy.
  auto observers = std::move(observers_);
  observers_.clear();
  for (auto& weak : observers) {
    if (auto observer = weak.lock()) observer->OnTextureReleased(id_);
  }
}

}  // namespace engine
