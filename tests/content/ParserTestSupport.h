/*
 * Builds the inputs the skeleton parser tests need without any asset files: skeletons from slot
 * names, atlases from sprite names, and colour sets from a count. Everything the tests don't look
 * at, such as bones, region sizes and pixels, is the same for each entry.
 */
#pragma once
// Small skeletons and atlases built from slot and sprite names, for the parser tests.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/parsers/IPreviewColorsSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonBuilder.h"

namespace game::contenttest {

/// A slot name and whether its setup pose shows an attachment.
struct SlotSpec {
  std::string name;
  bool shown = false;
};

// Each slot gets a region called "art", but only a shown slot names it as its setup attachment;
// the empty name leaves the others showing nothing. A failed build is reported with EXPECT because
// ASSERT cannot be used in a function that returns a value.
inline std::shared_ptr<engine::Skeleton> MakeSkeleton(const std::vector<SlotSpec>& slots) {
  engine::SkeletonBuilder builder;
  builder.AddBone("root");
  for (const SlotSpec& slot : slots) {
    builder.AddSlot(slot.name, "root", engine::Color::White(), slot.shown ? "art" : "");
    engine::RegionAttachment region;
    region.name = "art";
    region.width = 1;
    region.height = 1;
    builder.AddRegion(slot.name, region);
  }
  engine::SkeletonDataResult built = builder.Build();
  EXPECT_TRUE(built) << built.error;
  return std::make_shared<engine::Skeleton>(built.data);
}

inline engine::SpriteAtlas MakeAtlas(const std::vector<std::string>& spriteNames) {
  engine::SpriteAtlas atlas("previews");
  auto texture = std::make_shared<engine::Texture>(4, 4, engine::Color32{255, 255, 255, 255});
  for (const std::string& name : spriteNames) atlas.Add(engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100, name));
  return atlas;
}

/// Colour settings given per (category, id) as a number of distinct colours.
class FakeColors : public IPreviewColorsSource {
 public:
  // Hues rise in steps of 0.1, so a count of 3 gives 0.1, 0.2 and 0.3, and a test can tell from H
  // which colour was picked. A count of 0 stores an empty set, which differs from the nullopt
  // returned for an unknown key.
  void Set(Category category, int id, int count) {
    std::vector<ColorInHVS> colors;
    for (int i = 0; i < count; ++i) colors.emplace_back(0.1f * static_cast<float>(i + 1), 1.0f, 1.0f);
    entries_[{category, id}] = colors;
  }
  std::optional<std::vector<ColorInHVS>> GetPreviewColorsItem(Category category, int id) const override {
    auto it = entries_.find({category, id});
    if (it == entries_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::pair<Category, int>, std::vector<ColorInHVS>> entries_;
};

}  // namespace game::contenttest
