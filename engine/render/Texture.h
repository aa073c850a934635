#pragma once
// A CPU-side RGBA8 image that the renderer uploads on demand.
//
// Pixel coordinates follow the content's convention: (0, 0) is the BOTTOM-LEFT pixel and row 0 is the
// bottom row, so GetPixels/SetPixels blocks run bottom to top. The renderer flips once when it uploads.
// Textures are shared through std::shared_ptr: a texture handed to several receivers stays valid until the
// last one lets go; Destroy() frees the pixels early and every holder then sees IsDestroyed().

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// How the texture is sampled when drawn scaled.
enum class FilterMode { Point, Bilinear };
/// How coordinates outside [0, 1] are treated (the renderer draws clamped; kept for content fidelity).
enum class WrapMode { Clamp, Repeat };

/// Told when a texture's pixels go away, so GPU copies can be freed at once.
class TextureObserver {
 public:
  virtual ~TextureObserver() = default;
  /// The texture with this id was destroyed or deleted; drop anything cached for it.
  virtual void OnTextureReleased(uint64_t textureId) = 0;
};

class Texture {
 public:
  /// Largest width or height accepted anywhere (decoders, Create, Resize).
  static constexpr int kMaxDimension = 16384;

  /// A new w x h texture filled with `fill`; sizes are clamped to [1, kMaxDimension].
  static std::shared_ptr<Texture> Create(int width, int height, Color32 fill = {0, 0, 0, 0},
                                         std::string name = {});
  /// Decodes PNG or JPEG bytes into a new texture; nullptr (and `error` set) when they are not a valid image.
  static std::shared_ptr<Texture> FromImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

  Texture(int width, int height, Color32 fill);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Unique for the life of the process (never reused), so caches can key on it.
  uint64_t Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode mode);
  WrapMode Wrap() const { return wrap_; }
  void SetWrap(WrapMode mode) { wrap_ = mode; }

  /// Pixel at (x, y), bottom-left origin; coordinates are clamped to the edge. Clear when destroyed.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  /// Writes one pixel; outside the texture is ignored. Visible on screen after Apply().
  void SetPixel32(int x, int y, Color32 c);
  void SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }
  /// A block of w x h pixels starting at (x, y), rows bottom to top. Empty when the block leaves the texture.
  std::vector<Color32> GetPixels32(int x, int y, int w, int h) const;
  std::vector<Color32> GetPixels32() const { return GetPixels32(0, 0, width_, height_); }
  std::vector<Color> GetPixels() const;
  /// Writes a block (rows bottom to top); false when it does not fit or `pixels` has the wrong length.
  bool SetPixels32(int x, int y, int w, int h, std::span<const Color32> pixels);
  bool SetPixels32(std::span<const Color32> pixels) { return SetPixels32(0, 0, width_, height_, pixels); }
  bool SetPixels(std::span<const Color> pixels);
  /// Raw storage, width * height pixels, bottom row first.
  std::span<const Color32> Data() const { return pixels_; }
  /// The same storage for changing in place (empty when destroyed); Apply() makes the change visible.
  std::span<Color32> MutableData() { return pixels_; }

  /// Replaces size and content (every pixel transparent); marks the texture for upload.
  bool Resize(int width, int height);
  /// Replaces size and content with a decoded PNG or JPEG; on failure the texture is unchanged.
  bool LoadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
  /// PNG bytes of the texture (empty when destroyed).
  std::vector<uint8_t> EncodeToPNG() const;
  /// JPEG bytes, quality 1..100 (clamped); alpha is dropped.
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

  /// Marks the current pixels for upload: the next draw uses them.
  void Apply() {
    ++version_;
    wholeChangeVersion_ = version_;
  }
  /// A block of pixels (bottom-left corner x, y; rows bottom to top like every block here).
  struct Block {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Block&) const = default;
  };
  /// Apply() for a change that stayed inside the block (clipped to the texture): an upload may send only
  /// the blocks changed since its copy was made.
  void ApplyBlock(Block changed);
  /// The union of the blocks changed after `version` when every change since then was an ApplyBlock the
  /// texture still remembers (an empty block when nothing changed); nullopt when the whole picture must
  /// be taken again.
  std::optional<Block> ChangedSince(uint64_t version) const;
  /// Bumped by Apply, LoadImage, Resize and filter changes; the upload cache compares it.
  uint64_t Version() const { return version_; }

  /// Frees the pixels now; every holder then reads the texture as destroyed and drawing it draws nothing.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  /// A new readable copy with the same pixels and settings (named like this one).
  std::shared_ptr<Texture> Copy() const;

  /// Registers a cache to be told when this texture is destroyed or deleted (weak: it may die first).
  void AddObserver(std::weak_ptr<TextureObserver> observer);

 private:
  void NotifyReleased();

  uint64_t id_;
  int width_;
  int height_;
  std::vector<Color32> pixels_;
  std::string name_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Clamp;
  uint64_t version_ = 1;
  /// The last version that changed more than a block (every other bump since is in changedBlocks_).
  uint64_t wholeChangeVersion_ = 1;
  static constexpr size_t kRememberedBlocks = 8;
  /// The last ApplyBlock changes, oldest first, each with the version it made.
  std::vector<std::pair<uint64_t, Block>> changedBlocks_;
  bool destroyed_ = false;
  std::vector<std::weak_ptr<TextureObserver>> observers_;
};

}  // namespace engine
