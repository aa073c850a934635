/*
 * Provides the shared steps for describing a doll's wardrobe. WardrobeItems collects clothes, then
 * accessories; the helpers in catalog_detail start an item and append parts with a palette colour
 * or fixed ones. SlotName and ItemBox then derive an item's slot names and its extent.
 */
#include "tools/contentgen/ItemCatalog.h"

#include <algorithm>
#include <stdexcept>

namespace contentgen {

// Category "dress", side "l", id 3, label "top" and colour part 2 give "dressl_3_top_f2".
std::string SlotName(const ItemSpec& item, const PartSpec& part) {
  if (part.label.find_first_of("f_") != std::string::npos)
    throw std::logic_error("slot label '" + part.label + "' of " + item.category + " would split");
  std::string name = item.category + part.side + "_" + std::to_string(item.id);
  if (!part.label.empty()) name += "_" + part.label;
  if (part.colourPart > 0) {
    if (part.label.empty()) throw std::logic_error("a colour part needs a label: " + name);
    name += "_f" + std::to_string(part.colourPart);
  }
  return name;
}

// Needs at least one part; otherwise the starting limits remain and the width is -2e9.
engine::Rect ItemBox(const ItemSpec& item) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& p : item.parts) {
    x0 = std::min(x0, p.box.xMin());
    y0 = std::min(y0, p.box.yMin());
    x1 = std::max(x1, p.box.xMax());
    y1 = std::max(y1, p.box.yMax());
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<ItemSpec> WardrobeItems(const DollLook& look) {
  std::vector<ItemSpec> items;
  catalog_detail::AddClothes(look, items);
  catalog_detail::AddAccessories(look, items);
  return items;
}

namespace catalog_detail {

// The palette must not be empty. With a category hash of 97, id 1 and five colours, part 0 gets
// entry 99 % 5 = 4 and part 1 entry 102 % 5 = 2.
engine::Color WardrobeColour(const DollLook& look, const std::string& category, int id, int k) {
  size_t h = 0;
  for (char c : category) h = h * 31 + static_cast<unsigned char>(c);
  return look.wardrobe[(h + static_cast<size_t>(id) * 2 + static_cast<size_t>(k) * 3) % look.wardrobe.size()];
}

// The reference holds only until the next item is added, as the vector may reallocate.
ItemSpec& NewItem(std::vector<ItemSpec>& items, std::string category, int id) {
  items.push_back({std::move(category), id, {}, {}});
  return items.back();
}

PartSpec& ColourPart(const DollLook& look, ItemSpec& item, std::string label, Layer layer, engine::Rect box,
                     PartDraw draw, int reuse) {
  // A `reuse` of 1 shares the item's first colour; it must name a colour part that already exists.
  int part = reuse;
  if (part == 0) {
    item.partColours.push_back(WardrobeColour(look, item.category, item.id, static_cast<int>(item.partColours.size())));
    part = static_cast<int>(item.partColours.size());
  }
  item.parts.push_back({std::move(label), "", part, layer, false, box, item.partColours[part - 1], std::move(draw)});
  return item.parts.back();
}

PartSpec& PlainPart(ItemSpec& item, std::string label, Layer layer, engine::Rect box, PartDraw draw) {
  item.parts.push_back({std::move(label), "", 0, layer, false, box, engine::Color::White(), std::move(draw)});
  return item.parts.back();
}

}  // namespace catalog_detail
}  // namespace contentgen
