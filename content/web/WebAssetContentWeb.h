#pragma once
// The content loaders' downloads through the game's web asset loader: one shared GET per call, with the
// request's caching strategy, cache file, time-out, progress and token handed on as they are.

#include "content/web/IContentWeb.h"

namespace game {

class WebAssetContentWeb final : public IContentWeb {
 public:
  /// A blank URL fails the task with std::invalid_argument (the loader's own refusal).
  engine::Task<ContentWebResult> Get(ContentWebRequest request) override;
};

}  // namespace game
