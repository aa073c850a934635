/*
 * Generates the sample content and predicts, from the configs written with it, which host paths a
 * start-up run asks for and in what order. The prediction reads the configs back from disk, so
 * Make has to have filled the folder before DollNames or Expected is called on it. Expected walks
 * the configs in the chain's order, dolls first, then dates, pets, animations, sticker sets and
 * notification pictures, and appends one path per request. Nothing is kept between calls.
 */
#include "tests/e2e/content/SampleContentHost.h"

#include <set>

#include "engine/assets/BundleFormat.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "tools/contentgen/ContentGenerator.h"

namespace game::e2e {

namespace {

// A file that is absent and one that does not parse both come back as an empty object, so callers
// cannot tell the two apart.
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

engine::Status SampleContentHost::Make(const std::string& outDir, const std::string& baseUrl) {
  contentgen::GeneratorOptions options;
  options.outDir = outDir;
  options.baseUrl = baseUrl;
  return contentgen::ContentGenerator(options).Run();
}

std::vector<std::string> SampleContentHost::DollNames(const std::string& hostDir) {
  std::vector<std::string> names;
  const engine::Json list = ReadConfig(hostDir, "dollsList");
  for (const auto& doll : list["dolls"]) names.push_back(Text(doll, "dollName"));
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
  // Shared by all dolls: an extra that several dolls name is requested once, with the first of
  // them in list order.
  std::set<std::string> taken;
  const engine::Json dollsList = ReadConfig(hostDir, "dollsList");
  for (const auto& doll : dollsList["dolls"]) {
    const std::string dollName = Text(doll, "dollName");
    std::vector<std::string> work;
    for (const auto& info : doll["dollNamesWithVersion"]) {
      const std::string name = Text(info, "name");
      // The folder is "dolls" plus whatever follows the doll's name: for a doll named Doll1, the
      // bundle Doll1dressup lies in dollsdressup. The bundle name must start with the doll's name,
      // and one shorter than it makes substr throw.
      work.push_back(BundlePath("dolls" + name.substr(dollName.size()), name));
    }
    std::vector<std::pair<std::string, bool>> extras = {{Text(doll, "dressUpBackgroundName"), false},
                                                        {Text(doll, "dressUpParticleName"), true}};
    for (const auto& name : doll["backgrounds"]) extras.emplace_back(name.get<std::string>(), false);
    for (const auto& name : doll["additionalCategoriesList"]) extras.emplace_back(name.get<std::string>(), false);
    for (const auto& [name, isParticle] : extras) {
      // Names are taken here, before the failing bundle is looked for below, so a doll that stops
      // early still keeps later dolls from asking for her extras.
      if (name.empty() || !taken.insert(name).second) continue;
      work.push_back(BundlePath(isParticle ? particles.first : textures.first, name));
    }
    for (const std::string& path : work) {
      // The slash and the extension make this a whole-name match, so a failing adressup does not
      // catch badressup.
      const bool failing = !failingBundle.empty() && path.ends_with("/" + failingBundle + std::string(engine::kBundleExtension));
      for (int i = 0; i < (failing ? attempts : 1); ++i) after.push_back(path);
      // Drops the remaining paths of this doll alone; the outer loop goes on with the next one.
      if (failing) break;
    }
  }
  const engine::Json dates = ReadConfig(hostDir, "dailyChallengeConfig");
  for (const auto& date : dates["datingChallenges"]) {
    after.push_back(BundlePath("datingdailychallenge", Text(date["mainBundleInfo"], "name")));
  }
  for (const char* key : {"pets", "animations"}) {
    const auto group = Group(items, key);
    for (const auto& name : group.second) after.push_back(BundlePath(group.first, name));
  }
  const engine::Json sets = ReadConfig(hostDir, "stickerDollSetConfig");
  for (const auto& set : sets["dollSetList"]) {
    after.push_back(BundlePath("dollset", Text(set["bundleInfo"], "name")));
  }
  const engine::Json notifications = ReadConfig(hostDir, "notificationConfig");
  for (const auto& notification : notifications["scheduledNotification"]) {
    const std::string image = Text(notification, "imagePath");
    const auto at = image.find("/notifications/");
    // Keeps the part from /notifications/ on, so a base address followed by /notifications/a.png
    // becomes /notifications/a.png. Images without that part add no request.
    if (at != std::string::npos) after.push_back(image.substr(at));
  }
  return expected;
}

}  // namespace game::e2e
