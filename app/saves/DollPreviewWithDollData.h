#pragma once
// A preview picture with the doll record it carried, when it carried a readable one.

#include <memory>
#include <optional>

#include "app/state/DollData.h"
#include "engine/render/Texture.h"

namespace game::Data {

struct DollPreviewWithDollData {
  /// Keyword of the text entry that holds the doll's record.
  static constexpr const char* KEY = "dolldata";

  std::shared_ptr<engine::Texture> Texture;
  std::optional<::game::DollData> DollData;
  /// The holder must destroy the texture when done with it.
  bool IsTextureNeedDestroy = false;
};

}  // namespace game::Data
