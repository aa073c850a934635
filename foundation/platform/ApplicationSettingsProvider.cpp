/*
 * Reads the settings record while the provider is constructed, so a missing resource or unreadable
 * text surfaces there as an exception, and answers platform questions with preprocessor tests
 * fixed at compile time.
 */
#include "foundation/platform/ApplicationSettingsProvider.h"

#include "foundation/helpers/DebugLog.h"

namespace game {

ApplicationSettingsProvider::ApplicationSettingsProvider() {
  auto text = LoadTextAsset("settings");
  if (!text) throw FileNotFoundError("ApplicationSettingsProvider: the \"settings\" text resource is missing");
  applicationSettings = ApplicationSettings::FromJSON(*text);
}

std::optional<std::string> ApplicationSettingsProvider::LoadTextAsset(const std::string& name) {
  DebugLog::Log("ApplicationSettingsProvider.LoadTextAsset \"" + name + "\"");
  return Resources::LoadText(name);
}

bool ApplicationSettingsProvider::IsRunningOnIOS() {
#if defined(__ANDROID__)
  return false;
#else
  return true;
#endif
}

// Not the negation of IsRunningOnIOS: where both hold, the order of a caller's tests decides.
bool ApplicationSettingsProvider::IsRunningOnAndroid() {
#if defined(__APPLE__) && !defined(__ANDROID__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
  return false;
#else
  return true;
#endif
}

}  // namespace game
