#pragma once
// Packs named pictures into one atlas page: the skeleton art of a doll, her item previews, the
// category buttons. The atlas asset carries its page and one sprite per picture.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace contentgen {

class BundleContent;

class AtlasBuilder {
 public:
  /// Pictures keep their insertion order in the atlas's sprite list (the order a parser walks).
  void Add(std::string name, std::shared_ptr<engine::Texture> picture);
  size_t Count() const { return entries_.size(); }

  /// Packs the pictures (shelves, tallest first) onto one page (a texture named `name` + "_page") and adds
  /// the atlas `name` to the bundle. Sprite rectangles are in page pixels, origin bottom-left.
  void AddTo(BundleContent& bundle, const std::string& name, int pageWidth = 1024) const;

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<engine::Texture> picture;
  };
  std::vector<Entry> entries_;
};

}  // namespace contentgen
