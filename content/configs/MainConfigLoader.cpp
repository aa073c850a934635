/*
 * Turns the downloaded main config into a text with current key names and a parsed record, and
 * picks the address of a named config from that record.
 */
#include "content/configs/MainConfigLoader.h"

#include "foundation/helpers/DebugLog.h"
#include "foundation/helpers/Json.h"
#include "foundation/platform/Platform.h"

namespace game {

namespace {
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }
}  // namespace

// The search resumes behind each replacement, so "a" to "aa" turns "aba" into "aabaa" and ends.
// `from` must not be empty, as it would match at every position.
std::string MainConfigLoader::ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

void MainConfigLoader::OnSuccessDownload(const std::string& json) {
  std::string text = ReplaceAll(json, "\"versionsConfig\"", "\"additionalConfigs\"");
  text = ReplaceAll(std::move(text), "\"AdditionalItems\"", "\"additionalItems\"");
  mainConfigJson_ = text;
  try {
    mainConfig_ = JSON::FromText<MainGameConfig>(text, "main config");
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("Main config is not readable, going on without it: ") + e.what());
    // An empty config, unlike nullopt, lets ConfigLocator go on: it finds no names listed and
    // falls back to the text.
    mainConfig_ = MainGameConfig();
  }
  // Comes last so that the success callback finds both fields set.
  AbstractTextLoader::OnSuccessDownload(json);
}

std::optional<std::string> FindConfigUrl(const MainGameConfig& config, std::string_view configName,
                                         const Platform& platform) {
  // The first entry with the name decides, even if its address is blank; later duplicates are not
  // consulted.
  for (const ConfigInfo& info : config.additionalConfigs) {
    if (info.configName != configName) continue;
    std::string url = info.loadPath;
    if (IsBlank(url)) {
      ConfigLoadPaths paths{info.configLoadPathAmazon, info.configLoadPathPlayMarket, info.configLoadPathIOS};
      url = platform.GetURLFromMainConfig(paths);
    }
    if (IsBlank(url)) return std::nullopt;
    return url;
  }
  return std::nullopt;
}

}  // namespace game
