#include "foundation/helpers/SpriteExtensions.h"

#include <vector>

namespace game {

std::shared_ptr<engine::Sprite> SpriteExtensions::ToSnapshot(const engine::Sprite* sprite) {
  if (sprite == nullptr || sprite->IsDestroyed()) return nullptr;
  const std::shared_ptr<engine::Texture>& source = sprite->GetTexture();
  const engine::Rect& rect = sprite->TextureRect();
  const int x = static_cast<int>(rect.x);
  const int y = static_cast<int>(rect.y);
  const int width = static_cast<int>(rect.width);
  const int height = static_cast<int>(rect.height);
  if (width <= 0 || height <= 0) return nullptr;

  // Our textures keep their pixels on the CPU, so the rectangle is read straight from the source; the
  // sprite's rectangle is clipped to its texture when it is made, so the block always fits.
  std::vector<engine::Color32> pixels = source->GetPixels32(x, y, width, height);
  if (pixels.empty()) return nullptr;
  std::shared_ptr<engine::Texture> copy = engine::Texture::Create(width, height);
  if (!copy->SetPixels32(pixels)) return nullptr;
  copy->SetWrap(engine::WrapMode::Clamp);
  copy->SetFilter(source->Filter());
  copy->SetName(source->Name());
  copy->Apply();
  return engine::Sprite::Create(std::move(copy), engine::Rect{0, 0, static_cast<float>(width), static_cast<float>(height)},
                                sprite->Pivot(), sprite->PixelsPerUnit(), sprite->Name());
}

}  // namespace game
