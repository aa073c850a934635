#pragma once
// Turns a sample doll's look and wardrobe into her three bundles: main menu, care and dress-up.

#include <vector>

#include "tools/contentgen/BundleContent.h"
#include "tools/contentgen/DollLook.h"
#include "tools/contentgen/ItemCatalog.h"

namespace contentgen {

struct DollBundles {
  BundleContent mainMenu;
  BundleContent care;
  BundleContent dressUp;
};

class DollBuilder {
 public:
  explicit DollBuilder(DollLook look);

  /// Draws and assembles all three bundles (named doll + "mainmenu", "skinningcare", "dressup").
  DollBundles Build() const;

  /// The doll as she is first dressed, drawn whole on a transparent picture (sticker sets, pictures
  /// for notifications and anywhere a flat picture of her is needed).
  std::shared_ptr<engine::Texture> Portrait(float pixelsPerUnit) const;

  const DollLook& Look() const { return look_; }
  const std::vector<ItemSpec>& Items() const { return items_; }

  /// Pixels per doll unit of the skeleton art.
  static constexpr float kArtScale = 1.0f;
  /// Width and height of an item preview sprite.
  static constexpr int kPreviewSize = 128;

 private:
  enum class Dressing { Everything, WornOnly, Care };

  /// Adds the skeleton `<doll>_skeleton` with the chosen items to `bundle`, its art in the atlas `<doll>_art`.
  void AddSkeleton(Dressing dressing, BundleContent& bundle) const;
  bool IsWorn(const ItemSpec& item) const;
  void AddPreviews(BundleContent& bundle) const;
  void AddDressUpSettings(BundleContent& bundle) const;

  DollLook look_;
  std::vector<ItemSpec> items_;
};

/// A preview picture of one item on a soft card.
std::shared_ptr<engine::Texture> DrawItemPreview(const ItemSpec& item, int size);

}  // namespace contentgen
