#pragma once
// A downloaded JSON config: loaded from a URL with a caching strategy, or handed a text directly.

#include <string>

#include "content/web/IContentWeb.h"

namespace game {

class ITextLoader {
 public:
  virtual ~ITextLoader() = default;
  /// True once the current load has delivered its text.
  virtual bool IsSuccessDownload() const = 0;
  /// Starts loading and returns at once; a failed request is retried every 2 s without end.
  virtual void Load(std::string url, ContentCaching cachingStrategy) = 0;
  /// Takes a text as if it had been downloaded.
  virtual void OnSuccessDownload(const std::string& json) = 0;
};

}  // namespace game
