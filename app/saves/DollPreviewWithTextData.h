#pragma once
// A preview picture with the text entries its PNG carried.

#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace game::Data {

struct DollPreviewWithTextData {
  std::shared_ptr<engine::Texture> Texture;
  std::map<std::string, std::string> Data;
  /// The holder must destroy the texture when done with it.
  bool IsTextureNeedDestroy = false;
};

}  // namespace game::Data
