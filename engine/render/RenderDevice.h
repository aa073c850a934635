#pragma once
// The one renderer of the game, over SDL2's SDL_Renderer: either a window's renderer or SDL's software
// renderer drawing into a memory surface (headless runs and tests). Headless, the device draws most quads
// itself straight into the surface's pixels (SDL's software path is too slow for a full frame) and leaves
// the rest to SDL; both give the picture the window shows. Coordinates are target pixels with the origin
// at the TOP-LEFT and y down; cameras do the flip from world space (see CameraMath).

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BandWorkers.h"
#include "engine/render/BilinearCopy.h"
#include "engine/render/BlendMode.h"
#include "engine/render/ScaledCopyCache.h"
#include "engine/render/HeadlessCanvas.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SoftwareTextureCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureUploadCache.h"

namespace engine {

/// One textured (or plain) quadrilateral in target pixels.
struct Quad {
  /// Borrowed for the call; null draws the vertex colours alone. A destroyed texture draws nothing.
  Texture* texture = nullptr;
  /// Sampled part of the texture, normalised, bottom-left origin like texture pixels. Swap the ends to flip.
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  /// Target positions of the uv corners: bottom-left, bottom-right, top-right, top-left (of the picture).
  std::array<Vec2, 4> corners{};
  /// Per-corner colours multiplied with the texture (same order as `corners`).
  std::array<Color, 4> colors{Color::White(), Color::White(), Color::White(), Color::White()};
  BlendMode blend = BlendMode::Alpha;

  /// An axis-aligned quad over `pixels` (top-left origin) with one tint.
  static Quad Rectangle(Rect pixels, Texture* texture = nullptr, Color tint = Color::White());
  void SetTint(Color tint) { colors = {tint, tint, tint, tint}; }
};

/// Who draws on a headless device.
enum class HeadlessDrawing {
  Own,  ///< The device's own loops where they apply, SDL's software renderer for the rest.
  Sdl,  ///< SDL's software renderer alone, exactly as a window's renderer is driven (reference pictures).
};

class RenderDevice {
 public:
  /// A software renderer over a new width x height memory surface; null (and a log line) on failure.
  static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height,
                                                      HeadlessDrawing drawing = HeadlessDrawing::Own);
  /// The renderer of an app-made window (accelerated when possible, software otherwise); the window is
  /// borrowed and must outlive the device.
  static std::unique_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool vsync = true);

  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  /// Size of the main surface or window, in pixels.
  int Width() const;
  int Height() const;
  /// Size of what is drawn into now (a render target or the main surface).
  int TargetWidth() const;
  int TargetHeight() const;
  bool IsSoftware() const { return software_; }
  /// Quads, fills and clears are drawn by the device's own loops (headless with HeadlessDrawing::Own).
  bool DrawsOwnPixels() const { return canvas_.has_value(); }

  /// Fills the whole current target, ignoring the clip rectangle.
  void Clear(Color color);
  /// Limits drawing to `pixels` (top-left origin) on the current target; used by UI masks and viewports.
  void SetClipRect(Rect pixels);
  void ClearClip();
  std::optional<Rect> ClipRect() const { return clip_; }

  void DrawQuad(const Quad& quad);
  void FillRect(Rect pixels, Color color, BlendMode blend = BlendMode::Alpha);

  /// A new off-screen target, cleared to transparent; null (and a log line) on failure.
  std::unique_ptr<RenderTarget> CreateRenderTarget(int width, int height);
  /// Draws into `target` from now on (null: the main surface). Clears the clip rectangle.
  bool SetRenderTarget(RenderTarget* target);
  /// Pixels of the current target as a new texture (bottom-left origin). On a window call it before Present.
  std::shared_ptr<Texture> ReadPixels();
  /// Shows the frame on a window; on the headless surface it only finishes the queued drawing.
  void Present();

  TextureUploadCache& Uploads() { return *uploads_; }
  /// CPU snapshots the device's own drawing samples; null unless DrawsOwnPixels().
  const SoftwareTextureCache* Snapshots() const { return images_.get(); }
  /// The SDL renderer. Headless, call SyncForNative() before drawing through it directly.
  SDL_Renderer* Native() const { return renderer_.get(); }
  /// Gives SDL the latest pixels of the current target, for drawing through Native() after the device's
  /// own drawing (on a render target the device may hold newer pixels than SDL).
  void SyncForNative();
  /// Headless with its own drawing, the device keeps its draws until the picture is needed (a present, a
  /// read, a switch of target, a draw only SDL can make) and then draws them in horizontal bands side by
  /// side, `bands` at a time (1: one after the other on the caller). The picture is the same either way.
  void SetDrawingBands(unsigned bands);
  /// Draws what the device has kept, so the current target's pixels are up to date (the end of a frame).
  void FinishDrawing();
  /// Headless with its own drawing: whether pictures drawn scaled at a steady size are scaled once and
  /// kept (on by default; the picture is the same either way).
  void SetKeepScaledCopies(bool keep);
  /// Kept draws left out because a later clear or opaque full-target picture painted over them.
  size_t CoveredDraws() const { return coveredDraws_; }
  /// Pixels the device's own draws have covered since it was made (each draw's box cut to its clip,
  /// whatever the alpha): how much a frame paints, a count that does not depend on the machine's load.
  uint64_t DrawnPixels() const { return drawnPixels_; }
  /// The kept scaled copies; null unless DrawsOwnPixels() and keeping is on.
  const ScaledCopyCache* ScaledCopies() const { return scaledCopies_.get(); }

 private:
  friend class ScopedRenderTarget;
  /// One of the device's own draws, kept until the picture is needed.
  struct PendingDraw {
    enum class Kind : uint8_t { Quad, ScaledCopy, Fill, Clear };
    Kind kind = Kind::Quad;
    /// Where it draws, with its clip, as it was when the draw was asked for.
    PixelCanvas canvas;
    Quad quad;
    std::shared_ptr<const SoftwareImage> image;
    std::optional<Rect> clip;
    /// A scaled copy drawn from its kept picture (`image`).
    CopyJob job;
    /// A Quad whose scaled copy is to be made when the draws are painted, and drawn from it.
    bool copyDue = false;
    Rect rect;
    Color32 color;
    BlendMode blend = BlendMode::Alpha;
  };

  RenderDevice(SdlSurfacePtr surface, SdlRendererPtr renderer, bool ownDrawing);
  /// Draws what is kept, so the target's pixels are up to date.
  void FlushPending();
  /// Makes the scaled copies the kept draws are due (side by side on the band workers) and points the
  /// draws at them.
  void MakeDueCopies();
  static void DrawPending(const PendingDraw& draw, const PixelCanvas& band);
  static uint64_t AreaDrawn(const PendingDraw& draw);
  void DrawWithSdl(const Quad& quad);
  bool DrawAsCopy(const Quad& quad, const TextureUploadCache::Uploaded& uploaded);
  bool SwitchTarget(SDL_Texture* native);

  SdlSurfacePtr surface_;
  SdlRendererPtr renderer_;
  std::shared_ptr<RendererLink> link_;
  std::shared_ptr<TextureUploadCache> uploads_;
  std::shared_ptr<SoftwareTextureCache> images_;
  std::optional<HeadlessCanvas> canvas_;
  std::vector<PendingDraw> pending_;
  std::unique_ptr<BandWorkers> bands_;
  std::unique_ptr<ScaledCopyCache> scaledCopies_;
  std::optional<Rect> clip_;
  size_t coveredDraws_ = 0;
  uint64_t drawnPixels_ = 0;
  bool software_ = false;
};

/// Draws into a render target for the life of the scope, then back into what was current before.
class ScopedRenderTarget {
 public:
  ScopedRenderTarget(RenderDevice& device, RenderTarget& target);
  ~ScopedRenderTarget();
  ScopedRenderTarget(const ScopedRenderTarget&) = delete;
  ScopedRenderTarget& operator=(const ScopedRenderTarget&) = delete;

 private:
  RenderDevice& device_;
  SDL_Texture* previous_;
};

}  // namespace engine
