#include "tests/e2e/content/SampleContentHost.h"

#include <filesystem>
#include <set>

#include "engine/assets/BundleFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "tools/contentgen/ContentGenerator.h"
#include "tools/packer/FolderPacker.h"

namespace game::e2e {

namespace {

namespace fs = std::filesystem;

engine::Json ReadConfig(const std::string& hostDir, const std::string& name) {
  auto text = engine::Files::ReadAllText(hostDir + "/config/" + name + ".json");
  if (!text) return engine::Json::object();
  return engine::ParseJson(*text).value_or(engine::Json::object());
}

std::string BundlePath(const std::string& folder, const std::string& name) {
  return "/bundles/" + folder + "/" + name + std::string(engine::kBundleExtension);
}

std::string Text(const engine::Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// The bundles of an additional-items group listed under `key`, as (folder, name).
std::pair<std::string, std::vector<std::string>> Group(const engine::Json& items, const char* key) {
  std::pair<std::string, std::vector<std::string>> group;
  auto it = items.find(key);
  if (it == items.end()) return group;
  group.first = Text(*it, "folderName");
  for (const auto& info : (*it)["bundlesInfo"]) group.second.push_back(Text(info, "name"));
  return group;
}

}  // namespace

engine::Status SampleContentHost::PackBundleFolders(const std::string& root) {
  std::vector<fs::path> folders;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (it->is_directory() && fs::exists(it->path() / "manifest.json")) {
      folders.push_back(it->path());
      it.disable_recursion_pending();
    }
  }
  if (error) return engine::Status::Error("cannot walk '" + root + "': " + error.message());
  for (const fs::path& folder : folders) {
    const std::string file = folder.string() + std::string(engine::kBundleExtension);
    if (auto status = engine::FolderPacker::PackToFile(folder.string(), file); !status) {
      return engine::Status::Error("packing '" + folder.string() + "': " + status.Message());
    }
  }
  return engine::Status::Ok();
}

engine::Status SampleContentHost::Make(const std::string& outDir, const std::string& baseUrl) {
  contentgen::GeneratorOptions options;
  options.outDir = outDir;
  options.baseUrl = baseUrl;
  if (auto status = contentgen::ContentGenerator(options).Run(); !status) return status;
  if (auto status = PackBundleFolders(outDir + "/host"); !status) return status;
  return PackBundleFolders(outDir + "/streaming");
}

std::vector<std::string> SampleContentHost::DollNames(const std::string& hostDir) {
  std::vector<std::string> names;
  for (const auto& doll : ReadConfig(hostDir, "dollsList")["dolls"]) names.push_back(Text(doll, "dollName"));
  return names;
}

SampleContentHost::ExpectedRequests SampleContentHost::Expected(const std::string& hostDir,
                                                               const std::string& failingBundle, int attempts) {
  ExpectedRequests expected;
  expected.mainConfig = "/config/main.json";
  for (const std::string& name : contentgen::ContentGenerator::NamedConfigs()) {
    // The contest config waits for the others.
    if (name != "contestConfig") expected.parallelConfigs.push_back("/config/" + name + ".json");
  }
  std::vector<std::string>& after = expected.afterConfigs;
  after.push_back("/config/contestConfig.json");

  const engine::Json items = ReadConfig(hostDir, "additionalItems");
  const auto textures = Group(items, "additionalTextures");
  const auto particles = Group(items, "additionalParticles");
  std::set<std::string> taken;
  for (const auto& doll : ReadConfig(hostDir, "dollsList")["dolls"]) {
    const std::string dollName = Text(doll, "dollName");
    std::vector<std::string> work;
    for (const auto& info : doll["dollNamesWithVersion"]) {
      const std::string name = Text(info, "name");
      work.push_back(BundlePath("dolls" + name.substr(dollName.size()), name));
    }
    std::vector<std::pair<std::string, bool>> extras = {{Text(doll, "dressUpBackgroundName"), false},
                                                        {Text(doll, "dressUpParticleName"), true}};
    for (const auto& name : doll["backgrounds"]) extras.emplace_back(name.get<std::string>(), false);
    for (const auto& name : doll["additionalCategoriesList"]) extras.emplace_back(name.get<std::string>(), false);
    for (const auto& [name, isParticle] : extras) {
      if (name.empty() || !taken.insert(name).second) continue;
      work.push_back(BundlePath(isParticle ? particles.first : textures.first, name));
    }
    for (const std::string& path : work) {
      const bool failing = !failingBundle.empty() && path.ends_with("/" + failingBundle + std::string(engine::kBundleExtension));
      for (int i = 0; i < (failing ? attempts : 1); ++i) after.push_back(path);
      if (failing) break;
    }
  }
  for (const auto& date : ReadConfig(hostDir, "dailyChallengeConfig")["datingChallenges"]) {
    after.push_back(BundlePath("datingdailychallenge", Text(date["mainBundleInfo"], "name")));
  }
  for (const char* key : {"pets", "animations"}) {
    const auto group = Group(items, key);
    for (const auto& name : group.second) after.push_back(BundlePath(group.first, name));
  }
  for (const auto& set : ReadConfig(hostDir, "stickerDollSetConfig")["dollSetList"]) {
    after.push_back(BundlePath("dollset", Text(set["bundleInfo"], "name")));
  }
  for (const auto& notification : ReadConfig(hostDir, "notificationConfig")["scheduledNotification"]) {
    const std::string image = Text(notification, "imagePath");
    const auto at = image.find("/notifications/");
    if (at != std::string::npos) after.push_back(image.substr(at));
  }
  return expected;
}

}  // namespace game::e2e
