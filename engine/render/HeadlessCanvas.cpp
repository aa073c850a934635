/*
 * Gives software drawing direct access to the pixels of the renderer's current target and keeps
 * them in step with SDL's own drawing. Begin hands out either the surface itself or a mirror of
 * the target texture and marks that mirror as newer. HandToSdl uploads a newer mirror and must run
 * before SDL touches the target; Settle does the same and then drops the link to it.
 */
#include "engine/render/HeadlessCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

bool HeadlessCanvas::MirrorMatchesTarget() const {
  // A target destroyed while current leaves SDL drawing to the surface; its mirror is then stale.
  return mirrorOf_ && SDL_GetRenderTarget(renderer_) == mirrorOf_;
}

std::optional<PixelCanvas> HeadlessCanvas::Begin(std::optional<Rect> clip, bool overwritesAll) {
  // SDL batches its commands; they must reach the pixels before we read or draw over them.
  SDL_RenderFlush(renderer_);
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  PixelCanvas canvas;
  if (!target) {
    mirrorOf_ = nullptr;
    mirrorNewer_ = false;
    // The pitch is in bytes and the canvas counts 4-byte pixels, hence the division.
    canvas = PixelCanvas::Whole(static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4, surface_->w,
                                surface_->h);
  } else {
    if (mirrorOf_ != target) {
      int w = 0, h = 0;
      if (SDL_QueryTexture(target, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) {
        PlatformLog::Error(std::string("render: cannot size the render target: ") + SDL_GetError());
        return std::nullopt;
      }
      mirror_.resize(static_cast<size_t>(w) * h);
      mirrorOf_ = target;
      mirrorWidth_ = w;
      mirrorHeight_ = h;
      mirrorNewer_ = false;
    }
    // A mirror that is already newer must not be fetched again, or our drawing since the last
    // upload would be lost.
    if (!mirrorNewer_ && !overwritesAll) {
      if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, mirror_.data(), mirrorWidth_ * 4) != 0) {
        PlatformLog::Error(std::string("render: cannot fetch the render target: ") + SDL_GetError());
        mirrorOf_ = nullptr;
        return std::nullopt;
      }
    }
    mirrorNewer_ = true;
    canvas = PixelCanvas::Whole(mirror_.data(), mirrorWidth_, mirrorWidth_, mirrorHeight_);
  }
  if (clip) {
    // Whole pixels the same way the SDL clip rectangle is cut.
    canvas.clipX0 = std::clamp(static_cast<int>(std::floor(clip->xMin())), 0, canvas.width);
    canvas.clipY0 = std::clamp(static_cast<int>(std::floor(clip->yMin())), 0, canvas.height);
    // Clamping from clipX0 keeps an outside or inverted clip empty instead of negative. An x range
    // of 2.3 to 5.1 becomes pixels 2 up to, not including, 6.
    canvas.clipX1 = std::clamp(static_cast<int>(std::ceil(clip->xMax())), canvas.clipX0, canvas.width);
    canvas.clipY1 = std::clamp(static_cast<int>(std::ceil(clip->yMax())), canvas.clipY0, canvas.height);
  }
  return canvas;
}

void HeadlessCanvas::HandToSdl() {
  if (!MirrorMatchesTarget()) {
    mirrorOf_ = nullptr;
    mirrorNewer_ = false;
    return;
  }
  if (!mirrorNewer_) return;
  if (SDL_UpdateTexture(mirrorOf_, nullptr, mirror_.data(), mirrorWidth_ * 4) != 0) {
    PlatformLog::Error(std::string("render: cannot hand the render target back: ") + SDL_GetError());
  }
  // The mirror stays tied to the target, but SDL may now draw there, so the next Begin fetches
  // again unless everything is overwritten.
  mirrorNewer_ = false;
}

void HeadlessCanvas::Settle() {
  HandToSdl();
  // The buffer stays allocated: the next picture of the same size reuses it.
  mirrorOf_ = nullptr;
  mirrorNewer_ = false;
}

std::optional<PixelCanvas> HeadlessCanvas::Latest() {
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (!target) {
    SDL_RenderFlush(renderer_);
    return PixelCanvas::Whole(static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4, surface_->w, surface_->h);
  }
  if (target == mirrorOf_ && mirrorNewer_) {
    return PixelCanvas::Whole(mirror_.data(), mirrorWidth_, mirrorWidth_, mirrorHeight_);
  }
  return std::nullopt;
}

}  // namespace engine
