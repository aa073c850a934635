/*
 * Checks how the device is described: its language, its lasting identifier and its plain settings.
 * Language lookup goes from a locale text to a SystemLanguage, with Unknown for what isn't
 * recognised. The desktop functions take their environment lookup and file paths as arguments, so
 * the tests supply a map and a temporary folder instead of the real machine's state. The
 * identifier tests follow one path: machine file first, then a stored fallback, then a new random
 * value.
 */
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/TempFolder.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using testing::TempFolder;

TEST(SystemLanguage, NumbersAreTheEnginesOwn) {
  // The numbers are written out because inserting or reordering an enumerator would silently shift
  // those after it, and any number already stored would then mean another language.
  const std::pair<SystemLanguage, int> cases[] = {
      {SystemLanguage::Afrikaans, 0},           {SystemLanguage::English, 10},
      {SystemLanguage::Hungarian, 18},          {SystemLanguage::Icelandic, 19},
      {SystemLanguage::Indonesian, 20},         {SystemLanguage::SerboCroatian, 31},
      {SystemLanguage::Vietnamese, 39},         {SystemLanguage::ChineseSimplified, 40},
      {SystemLanguage::ChineseTraditional, 41}, {SystemLanguage::Unknown, 42},
  };
  for (const auto& [language, number] : cases) EXPECT_EQ(static_cast<int>(language), number);
}

TEST(SystemLanguage, NamesBothWays) {
  // The numbers run from 0 to 42 without a gap, Unknown included, and each name has to lead back
  // to its own value.
  for (int i = 0; i <= 42; ++i) {
    const auto language = static_cast<SystemLanguage>(i);
    const std::string_view name = SystemLanguageName(language);
    EXPECT_EQ(SystemLanguageFromName(name), language) << name;
  }
  EXPECT_EQ(SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
  // A number outside the enumeration gets the name "Unknown", while an unknown name gives no value
  // at all.
  EXPECT_EQ(SystemLanguageName(static_cast<SystemLanguage>(77)), "Unknown");
  EXPECT_FALSE(SystemLanguageFromName("english").has_value()) << "names are case-sensitive";
  EXPECT_FALSE(SystemLanguageFromName("").has_value());
}

TEST(SystemLanguage, FromPosixLocales) {
  // Encoding and modifier suffixes are ignored, and both '_' and '-' separate the parts. Chinese
  // needs more than the language code: TW or the script Hant selects traditional, and a bare "zh"
  // counts as simplified.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"en_US.UTF-8", SystemLanguage::English},
      {"de_DE", SystemLanguage::German},
      {"pt_BR.utf8", SystemLanguage::Portuguese},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::ChineseSimplified},
      {"sr_RS@latin", SystemLanguage::SerboCroatian},
      {"nb_NO.UTF-8", SystemLanguage::Norwegian},
      {"he_IL", SystemLanguage::Hebrew},
      {"is_IS", SystemLanguage::Icelandic},
      {"hu_HU", SystemLanguage::Hungarian},
      {"C", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"xx_YY", SystemLanguage::Unknown},
  };
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(SystemLanguageFromLocale(locale), language) << locale;
}

TEST(DeviceInfo, DesktopLanguageFollowsThePosixOrder) {
  std::map<std::string, std::string> env = {{"LANG", "fr_FR.UTF-8"}};
  // Behaves like getenv, with a null pointer for a variable that isn't set. It captures the map by
  // reference, so each change below is seen by the next call.
  auto lookup = [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_EQ(DeviceInfo::DesktopLanguage(lookup), SystemLanguage::French);
  // Every added variable outranks those already set: LC_MESSAGES beats LANG, and LC_ALL beats
  // both. The lower ones stay in the map to prove it.
  env["LC_MESSAGES"] = "ja_JP.UTF-8";
  EXPECT_EQ(DeviceInfo::DesktopLanguage(lookup), SystemLanguage::Japanese);
  env["LC_ALL"] = "ru_RU.UTF-8";
  EXPECT_EQ(DeviceInfo::DesktopLanguage(lookup), SystemLanguage::Russian);
  env.clear();
  EXPECT_EQ(DeviceInfo::DesktopLanguage(lookup), SystemLanguage::Unknown);
}

TEST(DeviceInfo, UniqueIdHashesTheMachineId) {
  TempFolder temp;
  // The file ends in a line break, which must be trimmed before hashing; otherwise the hash would
  // differ from the one expected below.
  ASSERT_TRUE(Files::WriteAllText(temp / "machine-id", "0123456789abcdef0123456789abcdef\n"));
  const std::string id =
      DeviceInfo::DesktopUniqueId({temp / "missing", temp / "machine-id"}, temp / "fallback");
  EXPECT_EQ(id, Crypto::Md5Hex("0123456789abcdef0123456789abcdef"));
  // The missing first path was skipped and the second one was enough, so no fallback file may be
  // created.
  EXPECT_FALSE(Files::Exists(temp / "fallback"));
}

TEST(DeviceInfo, UniqueIdFallsBackToAKeptRandomId) {
  TempFolder temp;
  const std::string first = DeviceInfo::DesktopUniqueId({temp / "missing"}, temp / "device-id");
  EXPECT_EQ(first.size(), 32u);
  // The first call stored its random id in the fallback file, and the second must read it back
  // rather than draw another.
  EXPECT_EQ(DeviceInfo::DesktopUniqueId({temp / "missing"}, temp / "device-id"), first)
      << "stable across runs";

  ScopedLogCapture log;
  // Damaged content isn't overwritten outright: the old text moves to a ".damaged" file, a new id
  // takes its place, and a warning names the file.
  ASSERT_TRUE(Files::WriteAllText(temp / "device-id", "not an id"));
  const std::string renewed = DeviceInfo::DesktopUniqueId({}, temp / "device-id");
  EXPECT_EQ(renewed.size(), 32u);
  EXPECT_EQ(Files::ReadAllText(temp / "device-id.damaged"), "not an id");
  EXPECT_EQ(Files::ReadAllText(temp / "device-id"), renewed);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "device-id"));
}

TEST(DeviceInfo, EverythingIsSettable) {
  DeviceInfo info;
  info.platform = PlatformKind::Android;
  info.screenWidth = 720;
  info.screenHeight = 1280;
  info.screenDpi = 320.0f;
  info.packageId = "com.example.salon";
  info.version = "1.2.3";
  info.isDebugBuild = true;
  info.uniqueId = "abc";
  EXPECT_TRUE(info.IsAndroid());
  EXPECT_FALSE(info.IsIPhone());
  info.platform = PlatformKind::IPhone;
  EXPECT_TRUE(info.IsIPhone());
  const DeviceInfo desktop = DeviceInfo::ForDesktop("");
  EXPECT_EQ(desktop.platform, PlatformKind::Desktop);
  EXPECT_EQ(desktop.uniqueId.size(), 32u);
}

}  // namespace
}  // namespace engine
