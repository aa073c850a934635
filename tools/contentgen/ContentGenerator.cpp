/*
 * Builds the complete sample content tree under one output directory: bundles and configs for a
 * static host, bundles built into the application, and the game's own fonts, texts, sounds and
 * settings. Run wraps Generate, which makes content in dependency order and passes most of it
 * through one Writer. The Writer puts each file on disk and also records it in a JSON index and in
 * the report's counters. Lists such as the doll and sticker set descriptors grow while their
 * bundles are written and are turned into config files afterwards. The index itself is saved last,
 * as content.json.
 */
#include "tools/contentgen/ContestPictures.h"
#include "tools/contentgen/ContentGenerator.h"
#include "tools/contentgen/CrossPromoContent.h"

#include <stdexcept>

#include "engine/platform/Files.h"
#include "tools/contentgen/BundleOutput.h"
#include "tools/contentgen/CareContent.h"
#include "tools/contentgen/DollBuilder.h"
#include "tools/contentgen/ExtraContent.h"
#include "tools/contentgen/ProgressContent.h"
#include "tools/contentgen/Sounds.h"
#include "tools/contentgen/StickerSetsContent.h"
#include "tools/contentgen/Translations.h"

namespace contentgen {

using engine::Files;
using engine::Json;
using engine::Status;

namespace {

// The url and path stay empty here; the name and the hash are what identify the bundle.
Json Descriptor(const BundleContent& b) { return {{"url", ""}, {"path", ""}, {"name", b.Name()}, {"hash128", b.Hash128()}}; }

Json Group(const std::string& folder, const std::vector<BundleContent>& bundles) {
  Json list = Json::array();
  for (const auto& b : bundles) list.push_back(Descriptor(b));
  return {{"folderName", folder}, {"bundlesInfo", list}};
}

// Holds the report by reference, so the report must outlive the writer. Both kinds of bundle end
// in Bundle and all loose files in Bytes, which keeps the counters and the index in step. A bundle
// that is hosted and also built in counts twice and gets two index entries.
class Writer {
 public:
  Writer(std::string root, GeneratorReport& report) : root_(std::move(root)), report_(report) {}

  /// A bundle the static host serves under `relativeFolder` (below OUT/host/bundles).
  Status Hosted(const std::string& relativeFolder, const BundleContent& b) { return Bundle("host/bundles/" + relativeFolder, relativeFolder, b); }
  /// A bundle built into the application. Its file lies in the built-in root, where the desktop and
  /// Android builds look; `group` is the sub-folder an iOS build keeps it in.
  Status BuiltIn(const std::string& group, const BundleContent& b) { return Bundle("streaming", group, b); }

  // Counts and lists the file before writing it, so the numbers describe attempted writes; callers
  // here stop at the first failure. The index keeps the relative path, which leaves the content
  // tree free to move.
  Status Bytes(const std::string& relative, std::span<const std::uint8_t> bytes) {
    ++report_.files;
    index_["files"].push_back(relative);
    return Files::WriteAllBytes(Files::Combine(root_, relative), bytes);
  }
  // The span is only a view of `text`, which therefore has to stay alive until Bytes returns.
  Status JsonFile(const std::string& relative, const Json& value) {
    std::string text = engine::DumpJson(value, true);
    return Bytes(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  // Hands out the live index so that Generate can add keys of its own. The "bundles" and "files"
  // arrays belong to the writer and must remain arrays.
  Json& Index() { return index_; }

 private:
  // `folder` is the place below the output root, while `group` is only recorded in the index. A
  // hosted bundle for "pets" has the folder "host/bundles/pets" and the group "pets"; a built-in
  // one has the folder "streaming" and the same group.
  Status Bundle(const std::string& folder, const std::string& group, const BundleContent& b) {
    ++report_.bundles;
    report_.bundleBytes += b.Bytes().size();
    index_["bundles"].push_back({{"name", b.Name()},
                                 {"file", folder + "/" + BundleOutput::FileName(b.Name())},
                                 {"group", group},
                                 {"hash128", b.Hash128()},
                                 {"size", b.Bytes().size()}});
    return BundleOutput::Write(b, Files::Combine(root_, folder));
  }

  std::string root_;
  GeneratorReport& report_;
  Json index_ = {{"bundles", Json::array()}, {"files", Json::array()}};
};

// Leaves the enclosing function with the failed status, so it fits only functions that return
// Status. The do-while makes it a single statement, which lets it stand unbraced after the `if`
// and `for` lines below.
#define CG_TRY(expr)              \
  do {                            \
    if (Status s_ = (expr); !s_) return s_; \
  } while (0)

}  // namespace

// Repeats the names of the `named` table in Generate, in the same order. The two lists are
// separate, so a config added to one has to be added to the other.
const std::vector<std::string>& ContentGenerator::NamedConfigs() {
  static const std::vector<std::string> kNames = {"dollsList", "additionalItems", "notificationConfig", "dailyChallengeConfig",
                                                  "localizationOverride", "stickerDollSetConfig", "contestConfig"};
  return kNames;
}

// Only std::logic_error and its subclasses become a Status; that includes the std::out_of_range a
// bad substr position would throw. Other exceptions pass through to the caller.
Status ContentGenerator::Run(GeneratorReport* reportOut) {
  // Content the packer refuses is a mistake of this generator; it ends the run with its reason.
  try {
    return Generate(reportOut);
  } catch (const std::logic_error& e) {
    return Status::Error(std::string("sample content: ") + e.what());
  }
}

// Returns at the first failure and leaves what was already written in place. `reportOut` may be
// null and is filled only on success.
Status ContentGenerator::Generate(GeneratorReport* reportOut) {
  GeneratorReport report;
  // The fonts are the one outside input: read them before seconds go into drawing.
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> fontFiles;
  // Reading comes before the directory is deleted, so a missing font leaves the previous output
  // untouched.
  for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    std::string error;
    auto bytes = Files::ReadAllBytes(Files::Combine(options_.fontDir, font), &error);
    if (!bytes) return Status::Error(std::string("font ") + font + ": " + error);
    fontFiles.emplace_back(font, std::move(*bytes));
  }
  // Clears the earlier run's output, so no stale bundle survives. Everything that writes below the
  // output directory has to come after this.
  CG_TRY(Files::DeleteDirectory(options_.outDir));
  Writer out(options_.outDir, report);
  const auto looks = SampleDolls(options_.seed);
  std::vector<DollBuilder> dolls;
  for (const auto& l : looks) dolls.emplace_back(l);

  // Dolls: three bundles each on the host; the first two are also built in (the main menu's
  // start dolls, there before anything is downloaded).
  Json dollList = Json::array();
  // Later code indexes this list up to dolls[4], so at least five looks are needed. The release
  // month is one digit after a fixed zero, which holds for up to nine dolls.
  for (size_t i = 0; i < dolls.size(); ++i) {
    const auto& look = dolls[i].Look();
    DollBundles b = dolls[i].Build();
    Json descriptors = Json::array();
    for (const BundleContent* bundle : {&b.mainMenu, &b.care, &b.dressUp}) {
      // What follows the doll's name in the bundle name becomes the folder suffix, so bundle names
      // must begin with the doll's name. With a 4-letter doll name and an 11-letter bundle name,
      // the last 7 letters are appended to "dolls".
      std::string screen = bundle->Name().substr(look.name.size());
      CG_TRY(out.Hosted("dolls" + screen, *bundle));
      if (i < 2) CG_TRY(out.BuiltIn("dolls" + screen, *bundle));
      descriptors.push_back(Descriptor(*bundle));
    }
    Json backgrounds = Json::array(), extras = Json::array();
    for (const auto& p : look.photoBackgrounds) backgrounds.push_back(p);
    for (const auto& p : look.extraCategoryAtlases) extras.push_back(p);
    dollList.push_back({{"dollName", look.name},
                        {"releaseDate", "2024-0" + std::to_string(1 + i) + "-15 10:00:00"},
                        {"dollNamesWithVersion", descriptors},
                        {"dressUpBackgroundName", look.dressUpBackground},
                        {"dressUpParticleName", look.dressUpParticle},
                        {"additionalCategoriesList", extras},
                        {"backgrounds", backgrounds}});
  }

  auto pets = MakePets(options_.seed);
  auto animations = MakeCategoryAnimations();
  // The first pets and animations come with the application; the host serves the others.
  Json shipped = {{"pets", Json::array()}, {"categoryAnimations", Json::array()}};
  for (const auto& b : TakeFirst(pets, BuiltInPetCount())) {
    CG_TRY(out.BuiltIn("pets", b));
    shipped["pets"].push_back(b.Name());
  }
  for (const auto& b : TakeFirst(animations, BuiltInCategoryAnimationCount())) {
    CG_TRY(out.BuiltIn("categoryanimations", b));
    shipped["categoryAnimations"].push_back(b.Name());
  }
  // The "dollSets" array comes into being with the first push_back; without any set the key would
  // be absent.
  for (auto& set : MakeBuiltInStickerSets(dolls)) {
    CG_TRY(out.BuiltIn(set.bundle.folder, set.bundle.bundle));
    shipped["dollSets"].push_back(set.name);
  }
  // This stores a copy, so it has to follow the loops that fill `shipped`.
  out.Index()["builtIn"] = shipped;
  auto textures = MakeTextures(looks);
  auto particles = MakeParticles(looks);
  // The full lists are hosted, including the pets and animations already built in, so the groups
  // in `additionalItems` can describe all of them.
  for (const auto& b : pets) CG_TRY(out.Hosted("pets", b));
  for (const auto& b : animations) CG_TRY(out.Hosted("categoryanimations", b));
  for (const auto& b : textures) CG_TRY(out.Hosted("textures", b));
  for (const auto& b : particles) CG_TRY(out.Hosted("particle", b));
  Json additionalItems = {{"additionalParticles", Group("particle", particles)},
                          {"additionalTextures", Group("textures", textures)},
                          {"pets", Group("pets", pets)},
                          {"animations", Group("categoryanimations", animations)}};

  // These point into `dolls`, which must not grow or be reallocated from here on. MakeDollSets has
  // to return its bundles in this same order, because sets[i] is paired with setDolls[i] below.
  std::vector<const DollBuilder*> setDolls = {&dolls[0], &dolls[2], &dolls[4]};
  auto sets = MakeDollSets(setDolls);
  Json setList = Json::array();
  for (size_t i = 0; i < sets.size(); ++i) {
    CG_TRY(out.Hosted("dollset", sets[i]));
    std::string setName = setDolls[i]->Look().name + "_sticker";
    // JSON keys are case-sensitive, so "order" and "Order" are two separate values: the first is
    // the position counted from 1, the second comes from HostedStickerSetOrder.
    setList.push_back({{"dollName", setName},
                       {"order", i + 1},
                       {"bundleInfo", Descriptor(sets[i])},
                       {"Order", HostedStickerSetOrder(i)}});
  }
  Json stickerConfig = {{"dollSetList", setList}};

  auto dates = MakeDatingChallenges();
  Json dateList = Json::array();
  for (size_t i = 0; i < dates.size(); ++i) {
    CG_TRY(out.Hosted("datingdailychallenge", dates[i]));
    // Pairs bundles and ids by position, so DatingIds needs an entry for each bundle, in the same
    // order.
    dateList.push_back({{"datingId", DatingIds()[i]}, {"releaseDate", "2024-03-0" + std::to_string(1 + i)}, {"mainBundleInfo", Descriptor(dates[i])}});
  }
  Json datingConfig = {{"datingCoolDown", "20:00:00"}, {"datingChallenges", dateList}};

  for (const auto& fb : MakeBuiltInBundles()) CG_TRY(out.BuiltIn(fb.folder, fb.bundle));
  for (const auto& fb : MakeCareBundles()) CG_TRY(out.BuiltIn(fb.folder, fb.bundle));

  Json contestConfig = {{"contestRewards", Json::array({{{"contestId", 1}, {"rewardId", 1}}, {{"contestId", 2}, {"rewardId", 2}},
                                                         {{"contestId", 3}, {"rewardId", 3}}, {{"contestId", 4}, {"rewardId", 4}}})}};
  Json notifications = NotificationConfig(options_.baseUrl);
  Json overrides = LocalizationOverride();
  CG_TRY(out.Bytes("host/notifications/new_doll.png", dolls[1].Portrait(0.5f)->EncodeToPNG()));
  for (const auto& d : dolls) CG_TRY(out.Bytes(std::string("host/") + kContestPictureFolder + "/" + d.Look().name + ".png", ContestPicture(d)));

  // The table copies the lists, so they must be complete by now. Each config has to be a JSON
  // object, because its top-level keys are merged below.
  const std::vector<std::pair<std::string, Json>> named = {
      {"dollsList", {{"dolls", dollList}}}, {"additionalItems", additionalItems}, {"notificationConfig", notifications},
      {"dailyChallengeConfig", datingConfig}, {"localizationOverride", overrides}, {"stickerDollSetConfig", stickerConfig},
      {"contestConfig", contestConfig}};
  Json ads = {{"GoogleAdMobEnabled", false}, {"CrossPromoEnabled", true}, {"ItemListFrequency", 4},
              {"AdMobFrequencyAfterExitDressUp", 3}, {"CrossPromoForceShowCount", -1}};
  Json listed = Json::array();
  Json all = {{"adsConfig", ads}};
  for (const auto& [name, config] : named) {
    CG_TRY(out.JsonFile("host/config/" + name + ".json", config));
    listed.push_back({{"configName", name}, {"loadPath", options_.baseUrl + "/config/" + name + ".json"},
                      {"configLoadPathIOS", ""}, {"configLoadPathAmazon", ""}, {"configLoadPathPlayMarket", ""}});
    // Merges the contents without the config's name: "dollsList" contributes the key "dolls".
    // Top-level keys must therefore differ between configs and from "adsConfig", or the later one
    // replaces the earlier.
    for (const auto& [key, value] : config.items()) all[key] = value;
  }
  // Writes without going through the Writer, so nothing from this call enters the index or the
  // report. Its listing must be added before main.json is written, and it has no part in
  // main_all.json.
  CG_TRY(WriteCrossPromo(options_.outDir, options_.baseUrl));
  listed.push_back(CrossPromoListing(options_.baseUrl));
  CG_TRY(out.JsonFile("host/config/main.json", {{"additionalConfigs", listed}, {"adsConfig", ads}}));
  CG_TRY(out.JsonFile("host/config/main_all.json", all));

  // The game's own files.
  std::vector<std::string> dollNames;
  for (const auto& l : looks) dollNames.push_back(l.name);
  // Text types 0 and 2 share the bold file. Each file named here must also be in the list read at
  // the start, since only those are copied to game/fonts.
  const std::vector<std::pair<int, std::string>> fonts = {{0, "DejaVuSans-Bold.ttf"}, {1, "DejaVuSans.ttf"}, {2, "DejaVuSans-Bold.ttf"}};
  for (const auto& [font, bytes] : fontFiles) CG_TRY(out.Bytes("game/fonts/" + font, bytes));
  Json languages = Json::array();
  BundleContent translationBundle("translations");
  for (const auto& language : ShippedTranslations(dollNames)) {
    CG_TRY(out.JsonFile("game/translations/" + language.name + ".json", TranslationAsset(language)));
    translationBundle.AddText(language.name, engine::DumpJson(TranslationAsset(language), true));
    Json fontList = Json::array();
    for (const auto& [type, file] : fonts) fontList.push_back({{"textType", type}, {"font", "fonts/" + file}});
    languages.push_back({{"name", language.name}, {"fonts", fontList}, {"translate", "translations/" + language.name + ".json"}});
  }
  const Json languageSettings = {{"type", "Languages"}, {"languages", languages}, {"flags", "flags"}};
  CG_TRY(out.JsonFile("game/settings/languages.json", languageSettings));
  CG_TRY(out.JsonFile("game/settings/progress_statuses.json", ProgressStatusTable()));
  translationBundle.AddSettings("Languages", languageSettings, "Languages");
  // The bundle is written only after the loop has added the languages and the settings have
  // followed.
  CG_TRY(out.BuiltIn("translations", translationBundle));

  // The same clips and texts also come as built-in bundles, for a game that reads its own content
  // the way it reads the downloaded kind.
  Json audio = {{"type", "AudioLists"}};
  // Lists bare clip names, since the clips travel inside the bundle, whereas `audio` pairs each
  // name with the path of its loose file.
  Json audioClips = {{"type", "AudioLists"}};
  BundleContent soundBundle("sounds");
  for (const auto& sound : MakeSounds(options_.seed)) {
    std::string file = sound.group + "/" + sound.name + ".wav";
    CG_TRY(out.Bytes("game/sounds/" + file, sound.wav));
    audio[sound.group].push_back({{"name", sound.name}, {"file", "sounds/" + file}});
    audioClips[sound.group].push_back(sound.name);
    soundBundle.AddAudio(sound.name, sound.wav);
  }
  CG_TRY(out.JsonFile("game/settings/audio.json", audio));
  soundBundle.AddSettings("AudioLists", audioClips, "AudioLists");
  CG_TRY(out.BuiltIn("sounds", soundBundle));

  Json& index = out.Index();
  index["format"] = "dollsalon-content";
  index["seed"] = options_.seed;
  index["baseUrl"] = options_.baseUrl;
  index["mainConfig"] = "host/config/main.json";
  index["dolls"] = dollNames;
  std::string text = engine::DumpJson(index, true);
  // Bypasses the Writer, so content.json neither lists nor counts itself. A run that fails after
  // the directory was cleared leaves no content.json from before.
  CG_TRY(Files::WriteAllText(Files::Combine(options_.outDir, "content.json"), text));
  if (reportOut) *reportOut = report;
  return Status::Ok();
}

}  // namespace contentgen
