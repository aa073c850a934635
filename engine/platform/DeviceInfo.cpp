/*
 * Gathers the desktop's device facts: the language from environment variables, an id from files
 * and the build kind from NDEBUG. ForDesktop passes the real environment and paths to the two
 * lookups, which take them as arguments and so work with substitutes too. The id comes from a
 * machine file if possible, then from the stored file, then from a new random value.
 */
#include "engine/platform/DeviceInfo.h"

#include <cctype>
#include <cstdlib>

#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

std::string TrimmedLine(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

bool IsHexId(const std::string& text) {
  // Upper-case digits fail as well, and the caller then treats the stored id as damaged.
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}

}  // namespace

SystemLanguage DeviceInfo::DesktopLanguage(const EnvironmentLookup& lookup) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(name);
    // A variable set to empty text counts as unset, so the search goes on.
    if (value != nullptr && value[0] != '\0') return SystemLanguageFromLocale(value);
  }
  return SystemLanguage::Unknown;
}

std::string DeviceInfo::DesktopUniqueId(const std::vector<std::string>& machineIdFiles,
                                        const std::string& fallbackFile) {
  for (const auto& path : machineIdFiles) {
    auto text = Files::ReadAllText(path);
    if (!text) continue;
    // Trimmed before hashing so that a trailing newline does not change the id; a blank file is
    // passed over like an unreadable one.
    const std::string id = TrimmedLine(*text);
    if (!id.empty()) return Crypto::Md5Hex(id);
  }
  if (fallbackFile.empty()) return Crypto::NewGuidHex();
  if (auto stored = Files::ReadAllText(fallbackFile)) {
    const std::string id = TrimmedLine(*stored);
    if (IsHexId(id)) return id;
    const std::string aside = fallbackFile + ".damaged";
    const Status moved = Files::Move(fallbackFile, aside, /*overwrite=*/true);
    PlatformLog::Warning(
        "DeviceInfo: '" + fallbackFile + "' does not hold a device id" +
        (moved ? "; kept as '" + aside + "'" : "; cannot move it aside: " + moved.Message()) +
        "; making a new one");
    // The file still sits at its old path, so nothing is written over it and this id lasts for
    // this run only.
    if (!moved) return Crypto::NewGuidHex();
  }
  const std::string id = Crypto::NewGuidHex();
  // A failed write is only logged: the id is still returned, but the next run will not find it.
  if (Status written = Files::WriteAllText(fallbackFile, id); !written) {
    PlatformLog::Error("DeviceInfo: cannot keep the device id: " + written.Message());
  }
  return id;
}

DeviceInfo DeviceInfo::ForDesktop(const std::string& persistentData) {
  DeviceInfo info;
  info.platform = PlatformKind::Desktop;
  info.systemLanguage = DesktopLanguage([](const char* name) -> const char* { return std::getenv(name); });
  // Combine with an empty folder would give plain "device-id" in the working directory; an empty
  // path means the id is not kept.
  const std::string fallback = persistentData.empty() ? "" : Files::Combine(persistentData, "device-id");
  info.uniqueId = DesktopUniqueId({"/etc/machine-id", "/var/lib/dbus/machine-id"}, fallback);
#ifdef NDEBUG
  info.isDebugBuild = false;
#else
  info.isDebugBuild = true;
#endif
  return info;
}

}  // namespace engine
