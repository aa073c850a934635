#pragma once
// The parts of the dress-up screen around the doll that the screen controller makes at each set-up and
// drives directly: the item panel and the palette. Their makers are handed to the controller by the
// scene; a part without a maker is not in the game yet and the screen runs without it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/state/Category.h"
#include "app/state/ColorInHVS.h"
#include "content/parsers/AtlasToSpritesListsParser.h"
#include "engine/core/Math.h"
#include "foundation/bus/IGlobalSubscriber.h"
#include "foundation/bus/IPreviewItemController.h"
#include "foundation/screens/ScreenPageChanger.h"

namespace game {

/// The item panel as the screen controller holds it (its bus side is IPreviewItemController).
class IPreviewItemPanel : public IPreviewItemController {
 public:
  /// Selects the start items (none: the worn ones).
  virtual void SetStartSettings(const std::optional<std::map<Category, int>>& activeItems) = 0;
  /// The doll took the category's item off because of a conflict.
  virtual void OnConflictedItemRemoved(Category category) = 0;
  /// The screen closes.
  virtual void OnMainMenuClick() = 0;
  virtual void DestroyPreviewSprites() = 0;

  /// A category was chosen (the panel now shows it).
  GameEvent<Category> CategoryChoosen;
  /// An item was put on (isRecoveryMode: an earlier item put back after a try-on).
  GameEvent<int, Category, bool> ItemChoosen;
  GameEvent<int, Category> ItemRemoved;
  GameEvent<bool> TogglePaletteRequested;
};

/// The colour palette of the dress-up screen; made by the first set-up and kept.
class IPaletteController {
 public:
  virtual ~IPaletteController() = default;
  /// Opens with the worn item's part colours (entry i is part i + 1).
  virtual void OpenPalette(const std::vector<ColorInHVS>& colors) = 0;
  virtual void HidePalette(bool animated) = 0;
  virtual void SubscribeComponent() = 0;
  virtual void UnsubscribeComponent() = 0;
  /// A part (from 1) took a new colour.
  GameEvent<int, engine::Color> ColorChanged;
};

/// What the item panel is made from at each set-up.
struct PreviewItemPanelArgs {
  std::string dollName;
  std::map<Category, int> activeItems;
  std::map<Category, std::vector<int>> colorableItems;
  PreviewItemsByCategory previewItems;
};

struct DressUpPanelMakers {
  std::function<std::unique_ptr<IPreviewItemPanel>(PreviewItemPanelArgs)> previewItemController;
  std::function<std::unique_ptr<IPaletteController>()> paletteController;
};

}  // namespace game
