#pragma once
// Every dress-up item of a sample doll: which skeleton slots it has, where each part sits, how it
// is drawn and which colour part each slot belongs to. Slot names follow the game's naming of doll
// content: <category>[l|r]_<id>[_<label>[_f<colour part>]], where labels never hold an "f" or "_"
// (both separate name parts).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "tools/contentgen/ArtCanvas.h"
#include "tools/contentgen/DollLook.h"

namespace contentgen {

/// Draw order of the doll's layers, back to front.
enum class Layer {
  Glow, Wings, HairBack, Tail, Tailband, Body, Tattoo, Underwear, Socks, Shoes, Pants, Shorts, Negligee,
  Jumpsuit, Mermaid, Skirt, Dress, Top, Bust, Bib, Icicle, Gloves, Bracelet, Neckl, Jewelry, Head, ElvenEars,
  Earrings, Eye, Mouth, Stikers, Glasses, HairTop, Hair2, Hairband, AnimalEars, Hat, Helmet, Crown, Veil,
  Bag, Bouquet, Toy
};

/// Draws one part at a colour: the default colour in previews, white for colourable parts in the
/// skeleton art (the game tints those slots with the part colour).
using PartDraw = std::function<void(ArtCanvas&, engine::Color)>;

struct PartSpec {
  std::string label;   ///< free text of the slot name; empty only for a one-part item
  std::string side;    ///< "", "l" or "r"
  int colourPart = 0;  ///< 1-based; 0 for a part that keeps its drawn colours
  Layer layer = Layer::Dress;
  bool onHead = false;  ///< rides the head bone (nods with it)
  engine::Rect box;     ///< where the part sits, doll units (y up, feet at the origin)
  engine::Color colour = engine::Color::White();
  PartDraw draw;
};

struct ItemSpec {
  std::string category;
  int id = 0;
  std::vector<PartSpec> parts;
  /// Default colour of each colour part (entry i is part i + 1); empty for items without parts.
  std::vector<engine::Color> partColours;
};

/// Slot name of one part of an item; throws std::logic_error for a label the name grammar would
/// split (an "f" or "_" in it).
std::string SlotName(const ItemSpec& item, const PartSpec& part);

/// The doll's wardrobe: several items in most categories.
std::vector<ItemSpec> WardrobeItems(const DollLook& look);

/// Union of an item's part boxes.
engine::Rect ItemBox(const ItemSpec& item);

namespace catalog_detail {
/// Fills items for one group of categories; split over two files to keep them short.
void AddClothes(const DollLook& look, std::vector<ItemSpec>& items);
void AddAccessories(const DollLook& look, std::vector<ItemSpec>& items);
/// The wardrobe colour for an item's k-th part.
engine::Color WardrobeColour(const DollLook& look, const std::string& category, int id, int k);
/// Starts an item; parts are pushed by the caller.
ItemSpec& NewItem(std::vector<ItemSpec>& items, std::string category, int id);
/// Adds a colourable part (its colour part is the next free number unless `reuse` names one).
PartSpec& ColourPart(const DollLook& look, ItemSpec& item, std::string label, Layer layer, engine::Rect box,
                     PartDraw draw, int reuse = 0);
/// Adds a part with fixed colours.
PartSpec& PlainPart(ItemSpec& item, std::string label, Layer layer, engine::Rect box, PartDraw draw);
}  // namespace catalog_detail

}  // namespace contentgen
