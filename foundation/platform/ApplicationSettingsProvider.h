#pragma once
// The build's settings record, read once from the built-in "settings" text, and helpers that load a
// record from a resource unless the caller already holds one.

#include <optional>
#include <string>

#include "engine/platform/Log.h"
#include "foundation/helpers/AbstractMonoSingleton.h"
#include "foundation/helpers/Json.h"
#include "foundation/platform/ApplicationSettings.h"

namespace game {

class ApplicationSettingsProvider : public AbstractSingleton<ApplicationSettingsProvider> {
 public:
  /// Reads "settings"; throws FileNotFoundError when the resource is missing.
  ApplicationSettingsProvider();

  static const ApplicationSettings& Current() { return Instance().applicationSettings; }

  /// Logs the lookup and returns the text resource of that name, or none.
  static std::optional<std::string> LoadTextAsset(const std::string& name);

  /// src when it holds a value; otherwise the record read from folder/name, which is stored into src.
  template <class T>
  static T& ReturnOrLoad(std::optional<T>& src, const std::string& name, const std::string& folder) {
    if (!src) src = JSON::FromTextAsset<T>(name, folder);
    return *src;
  }

  /// As ReturnOrLoad; when name fails, logs the pair and loads fallbackName (whose error reaches the caller).
  template <class T>
  static T& ReturnOrLoadWithFallback(std::optional<T>& src, const std::string& name, const std::string& fallbackName,
                                     const std::string& folder) {
    try {
      return ReturnOrLoad(src, name, folder);
    } catch (const std::exception&) {
      engine::PlatformLog::Error("ReturnOrLoadWithFallback: " + folder + "/" + name + " : " + folder + "/" +
                                 fallbackName);
      return ReturnOrLoad(src, fallbackName, folder);
    }
  }

  static constexpr bool ColoringByNumbers() { return false; }
  /// On a phone, true on its own platform; on the desktop (our development build) both are true.
  static bool IsRunningOnIOS();
  static bool IsRunningOnAndroid();

 private:
  ApplicationSettings applicationSettings;
};

}  // namespace game
