/*
 * Ties a target texture to the life of its renderer: the link is locked before each use of the
 * texture, and a dead link or null renderer means it is already freed.
 */
#include "engine/render/RenderTarget.h"

namespace engine {

RenderTarget::RenderTarget(std::weak_ptr<RendererLink> link, SdlTexturePtr texture, int width, int height)
    : link_(std::move(link)), texture_(std::move(texture)), width_(width), height_(height) {}

RenderTarget::~RenderTarget() {
  auto link = link_.lock();
  if (!link || !link->renderer) {
    // Destroying the renderer already freed every texture it made.
    (void)texture_.release();
    return;
  }
  // Unbound before the texture_ member frees it, so the renderer does not keep a destroyed target.
  if (SDL_GetRenderTarget(link->renderer) == texture_.get()) SDL_SetRenderTarget(link->renderer, nullptr);
}

SDL_Texture* RenderTarget::Native() const {
  auto link = link_.lock();
  return link && link->renderer ? texture_.get() : nullptr;
}

}  // namespace engine
