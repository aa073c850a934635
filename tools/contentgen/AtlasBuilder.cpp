/*
 * Collects named pictures and packs them in rows onto one transparent page, then adds an atlas
 * with the page's sprites to a bundle. The rows are laid out by height through a list of indices,
 * while the copying runs over the entries themselves, so packing leaves the sprite order alone.
 * Copying waits for a second pass because the page height is known only after the last row.
 */
#include "tools/contentgen/AtlasBuilder.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "tools/contentgen/BundleContent.h"

namespace contentgen {

namespace {
constexpr int kPadding = 2;
}

void AtlasBuilder::Add(std::string name, std::shared_ptr<engine::Texture> picture) {
  for (const auto& e : entries_)
    if (e.name == name) throw std::logic_error("atlas already has a sprite named " + name);
  entries_.push_back({std::move(name), std::move(picture)});
}

void AtlasBuilder::AddTo(BundleContent& bundle, const std::string& name, int pageWidth) const {
  struct Placed {
    int x = 0, y = 0;
  };
  std::vector<size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return entries_[a].picture->Height() > entries_[b].picture->Height();
  });

  // Shelves from the top of the page down are laid out first in "rows from the top" and flipped to
  // the texture's bottom-left origin once the page height is known.
  std::vector<Placed> placed(entries_.size());
  int x = kPadding, shelfTop = kPadding, shelfHeight = 0, widest = 0;
  for (size_t i : order) {
    const auto& p = *entries_[i].picture;
    // A wider picture is cut on the right, not scaled; the copy loop must clamp alike.
    int w = std::min(p.Width(), pageWidth - 2 * kPadding);
    // With padding 2 and width 1024 a picture 1020 wide just fits alone: 2 + 1020 + 2 = 1024.
    if (x + w + kPadding > pageWidth) {
      x = kPadding;
      shelfTop += shelfHeight + kPadding;
      shelfHeight = 0;
    }
    placed[i] = {x, shelfTop};
    x += w + kPadding;
    widest = std::max(widest, x);
    shelfHeight = std::max(shelfHeight, p.Height());
  }
  int pageHeight = shelfTop + shelfHeight + kPadding;
  auto page = engine::Texture::Create(std::max(widest, 1), std::max(pageHeight, 1), {0, 0, 0, 0}, name + "_page");

  auto atlas = std::make_shared<engine::SpriteAtlas>(name);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const auto& p = *entries_[i].picture;
    int w = std::min(p.Width(), pageWidth - 2 * kPadding);
    int h = p.Height();
    // Row top 2 and height 110 on a page 114 high give y = 2.
    int y = pageHeight - placed[i].y - h;
    page->SetPixels32(placed[i].x, y, w, h, p.GetPixels32(0, 0, w, h));
    engine::Rect rect{static_cast<float>(placed[i].x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    atlas->Add(engine::Sprite::Create(page, rect, {0.5f, 0.5f}, 100.0f, entries_[i].name));
  }
  bundle.AddAtlas(name, atlas);
}

}  // namespace contentgen
