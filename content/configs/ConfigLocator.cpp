/*
 * Looks a named config up in the main config and drives the given text loader until it has its
 * text. The loader is borrowed across the waits, so it must outlive the returned task.
 */
#include "content/configs/ConfigLocator.h"

#include "engine/async/FrameWait.h"

namespace game {

engine::Task<void> ConfigLocator::LoadText(std::string loaderName, ITextLoader* textLoader) const {
  const auto& config = mainConfigLoader_.MainConfig();
  if (!config) throw std::logic_error("named config '" + loaderName + "' asked for before the main config");
  const std::optional<std::string> url = FindConfigUrl(*config, loaderName, platform_);
  if (!url) co_return;
  textLoader->Load(*url, ContentCaching::NewerFirst);
  std::function<bool()> loaded = [textLoader] { return textLoader->IsSuccessDownload(); };
  co_await engine::WaitUntil(loaded);
}

engine::Task<void> ConfigLocator::LoadExternalConfigOrTakeAsPartMainConfig(std::string loaderName,
                                                                           ITextLoader* textLoader) const {
  co_await LoadText(loaderName, textLoader);
  // Still false here means the name had no address, because LoadText otherwise waits, without a
  // time limit, for success.
  if (!textLoader->IsSuccessDownload()) textLoader->OnSuccessDownload(mainConfigLoader_.MainConfigJson().value_or("{}"));
}

}  // namespace game
