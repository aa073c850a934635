#pragma once
// The cross-promotion loader of the platform services, as the download manager starts it: a text loader
// of the "crossPromo" config that also serves the offers' pictures and pre-caches their files.

#include <memory>
#include <string>

#include "content/configs/ITextLoader.h"
#include "engine/async/Task.h"

namespace engine {
class Texture;
}

namespace game {

class ICrossPromoLoader : public ITextLoader {
 public:
  /// The downloaded picture (the caller owns it); fails with "Failed to load texture: " and the error.
  virtual engine::Task<std::shared_ptr<engine::Texture>> LoadCrossImage(std::string url) = 0;
  /// The local path of the cached file, or "" when it could not be cached.
  virtual engine::Task<std::string> PreLoadCrossResource(std::string url) = 0;
};

}  // namespace game
