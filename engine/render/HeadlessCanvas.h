#pragma once
// Where the headless device's own drawing lands. On the memory surface it draws in place once SDL's
// queued commands are flushed. A render target's pixels live inside SDL's renderer, out of reach, so
// while one is current we draw into a mirror of it: fetched from SDL when SDL drew last, handed back
// before SDL draws, reads or switches away. Whoever drew last holds the latest pixels, so mixing our
// drawing with SDL's keeps its order.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SoftwareRasterizer.h"

namespace engine {

class HeadlessCanvas {
 public:
  /// Both borrowed; `surface` is the one `renderer` draws into when no target is set.
  HeadlessCanvas(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {}

  /// Pixels of the current target ready for our drawing, clipped to `clip` (top-left origin). With
  /// `overwritesAll` the caller replaces every pixel, so a target's old pixels are not fetched. Null when
  /// the pixels cannot be reached (a log line says why).
  std::optional<PixelCanvas> Begin(std::optional<Rect> clip, bool overwritesAll);
  /// Gives SDL the latest pixels of the current target before SDL draws or reads there.
  void HandToSdl();
  /// Before the renderer changes target: hands back the mirror and forgets which target it showed.
  void Settle();
  /// The latest pixels of the current target when we hold them (or SDL's queue was flushed onto the
  /// surface); null when only SDL has them.
  std::optional<PixelCanvas> Latest();

 private:
  bool MirrorMatchesTarget() const;

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  std::vector<uint32_t> mirror_;
  SDL_Texture* mirrorOf_ = nullptr;
  int mirrorWidth_ = 0;
  int mirrorHeight_ = 0;
  /// The mirror holds newer pixels than SDL's copy of the target.
  bool mirrorNewer_ = false;
};

}  // namespace engine
