#pragma once
// The content loaders' downloads through the game's web asset loader: one shared GET per call, with the
// request's caching strategy, cache file, time-out, progress and token handed on as they are.

#include <string>
#include <vector>

#include "content/web/IContentWeb.h"

namespace game {

class WebAssetContentWeb final : public IContentWeb {
 public:
  /// A blank URL fails the task with std::invalid_argument (the loader's own refusal).
  engine::Task<ContentWebResult> Get(ContentWebRequest request) override;

  /// The folders of the built-in content. A file address (file:// or a bare path) is read only when it
  /// lies inside one of them; any other (one a downloaded config names) fails without being read.
  void SetLocalContentRoots(std::vector<std::string> folders);
  /// Whether a file address may be read (any file while no root is set, as in tools and tests).
  bool IsAllowedLocalAddress(const std::string& url) const;

 private:
  std::vector<std::string> roots_;
};

}  // namespace game
