#pragma once
// The base of every config loader: one GET with a 4-second time-out and the persistent copy of the URL
// as cache file; after a failure the error callback, a wait of 2 s and the same request again, for as
// long as it takes (the game cannot start without its configs).

#include <functional>
#include <memory>
#include <string>

#include "content/configs/ITextLoader.h"
#include "engine/async/Task.h"

namespace game {

class AbstractTextLoader : public ITextLoader {
 public:
  /// The downloads every config loader goes through (borrowed; set at start, tests set their own).
  static void SetWeb(IContentWeb* web) { web_ = web; }
  static IContentWeb* Web() { return web_; }

  AbstractTextLoader(std::function<void()> onDownloadError, std::function<void()> onDownloadSuccess);
  ~AbstractTextLoader() override;
  AbstractTextLoader(const AbstractTextLoader&) = delete;
  AbstractTextLoader& operator=(const AbstractTextLoader&) = delete;

  bool IsSuccessDownload() const override { return isSuccessDownload_; }
  void Load(std::string url, ContentCaching cachingStrategy) override;
  /// The base step: marks success and calls the success callback. Loaders call it once per text.
  void OnSuccessDownload(const std::string& json) override;

 protected:
  engine::Task<void> OnError(std::string url, ContentCaching cachingStrategy, std::string error);

 private:
  engine::Task<void> Run(std::string url, ContentCaching cachingStrategy);

  static inline IContentWeb* web_ = nullptr;
  bool isSuccessDownload_ = false;
  std::function<void()> onDownloadError_;
  std::function<void()> onDownloadSuccess_;
  /// Lets a request or retry that outlives its loader know it is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
