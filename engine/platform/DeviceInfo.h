#pragma once
// What the game may ask about the device and the build. A plain value filled once at start (from the
// system on the desktop, from flags for tests and the headless runner) and passed to those who need it.

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/SystemLanguage.h"

namespace engine {

/// The kind of program the game runs in.
enum class PlatformKind { Editor, Android, IPhone, Desktop };

/// Device and build facts; every member is settable (tests set them directly).
struct DeviceInfo {
  /// Stable per device: the same on every run on this machine.
  std::string uniqueId;
  SystemLanguage systemLanguage = SystemLanguage::English;
  /// Screen size in pixels and density in dots per inch (0 when the system does not tell).
  int screenWidth = 1080;
  int screenHeight = 1920;
  float screenDpi = 0.0f;
  /// Application package identifier ("com.example.game") and version text ("1.2.3").
  std::string packageId;
  std::string version;
  PlatformKind platform = PlatformKind::Desktop;
  bool isDebugBuild = false;

  bool IsAndroid() const { return platform == PlatformKind::Android; }
  bool IsIPhone() const { return platform == PlatformKind::IPhone; }

  /// Looks up an environment variable; null when unset.
  using EnvironmentLookup = std::function<const char*(const char*)>;
  /// The language the desktop user works in: LC_ALL, then LC_MESSAGES, then LANG (the first set one).
  static SystemLanguage DesktopLanguage(const EnvironmentLookup& lookup);

  /// A stable device id for the desktop: the MD5 (32 hex digits) of the first readable machine-id file,
  /// so the raw machine id never leaves the device. When none is readable, a random id is created once
  /// and kept in fallbackFile (empty: not kept, so it changes every run). A fallback file that does not
  /// hold an id is kept aside as "<file>.damaged" and replaced.
  static std::string DesktopUniqueId(const std::vector<std::string>& machineIdFiles,
                                     const std::string& fallbackFile);

  /// The desktop values from the real environment and /etc/machine-id; the id's fallback file lives in
  /// persistentData. Screen, package and version are left at their defaults for the caller to set.
  static DeviceInfo ForDesktop(const std::string& persistentData);
};

}  // namespace engine
