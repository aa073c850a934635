#pragma once
// The main config: where every named config lives, and the advertisement settings. Older configs spell
// "versionsConfig" and "AdditionalItems"; both are replaced on the raw text before it is read.

#include <optional>
#include <string>

#include "content/configs/AbstractTextLoader.h"
#include "content/records/MainGameConfig.h"

namespace game {

class IMainConfigLoader {
 public:
  virtual ~IMainConfigLoader() = default;
  /// The text after the replacements; nullopt before the first text.
  virtual const std::optional<std::string>& MainConfigJson() const = 0;
  /// The parsed config; nullopt before the first text, empty after a text that does not parse.
  virtual const std::optional<MainGameConfig>& MainConfig() const = 0;
};

class MainConfigLoader : public AbstractTextLoader, public IMainConfigLoader {
 public:
  using AbstractTextLoader::AbstractTextLoader;
  void OnSuccessDownload(const std::string& json) override;
  const std::optional<std::string>& MainConfigJson() const override { return mainConfigJson_; }
  const std::optional<MainGameConfig>& MainConfig() const override { return mainConfig_; }

  /// Every occurrence of `from` replaced by `to` (exact, case-sensitive).
  static std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

 private:
  std::optional<std::string> mainConfigJson_;
  std::optional<MainGameConfig> mainConfig_;
};

/// The address of a listed config: its loadPath unless blank, else the store kind's own field. Nullopt
/// when the main config does not list the name, and also when the chosen address is blank (a blank
/// address can never be fetched, so such a config is read from the main config instead).
std::optional<std::string> FindConfigUrl(const MainGameConfig& config, std::string_view configName,
                                         const class Platform& platform);

}  // namespace game
