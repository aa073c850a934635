// Reads the generated sample content back the way the game does: configs as JSON with the fields the
// loaders read, every bundle a config names present as a bundle file where the loaders look for it,
// templates with their engine components and the game's beside them, doll slots and preview sprites
// readable by the game's naming rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "GeneratedContent.h"
#include "SlotGrammar.h"
#include "dressup/animations/CategoryAnimationSpine.h"
#include "dressup/pets/Pet.h"
#include "dressup/pets/PetInUI.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/assets/SkeletonAsset.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "care/BadGeneration.h"
#include "care/CareTable.h"
#include "care/DollSkinningCare.h"
#include "tools/contentgen/CareContent.h"
#include "tools/contentgen/Categories.h"
#include "tools/contentgen/ExtraContent.h"
#include "tools/contentgen/Sounds.h"

namespace contentgen_test {
namespace {

namespace fs = std::filesystem;

// Gathers the names the main config lists while checking each entry, then looks for the required
// ones among them. Further configs may be listed, but each must have a file that reads as an
// object.
TEST_F(GeneratedContent, MainConfigListsEveryNamedConfigAtTheBaseAddress) {
  Json main = Read("host/config/main.json");
  ASSERT_TRUE(main["additionalConfigs"].is_array());
  std::set<std::string> listed;
  for (const auto& c : main["additionalConfigs"]) {
    for (const char* key : {"configName", "loadPath", "configLoadPathIOS", "configLoadPathAmazon", "configLoadPathPlayMarket"})
      EXPECT_TRUE(c.contains(key)) << key;
    std::string name = c["configName"];
    listed.insert(name);
    // A config named "dollsList" must point at ".../config/dollsList.json", so its name, its
    // address and its file on the host stay in step.
    EXPECT_EQ(c["loadPath"], "http://127.0.0.1:9000/config/" + name + ".json");
    EXPECT_TRUE(Read("host/config/" + name + ".json").is_object()) << name;
  }
  for (const auto& name : {"dollsList", "additionalItems", "dailyChallengeConfig", "stickerDollSetConfig", "contestConfig",
                           "localizationOverride", "notificationConfig"})
    EXPECT_TRUE(listed.count(name)) << name;
  const Json& ads = main["adsConfig"];
  for (const char* key : {"GoogleAdMobEnabled", "CrossPromoEnabled", "ItemListFrequency", "AdMobFrequencyAfterExitDressUp", "CrossPromoForceShowCount"})
    EXPECT_TRUE(ads.contains(key)) << key;

  // The one-file form carries every named config's keys at its top level and lists none.
  Json all = Read("host/config/main_all.json");
  EXPECT_FALSE(all.contains("additionalConfigs"));
  for (const char* key : {"dolls", "additionalParticles", "additionalTextures", "pets", "animations", "datingCoolDown", "datingChallenges",
                          "dollSetList", "contestRewards", "languages", "scheduledNotification", "notificationsConfigs", "adsConfig"})
    EXPECT_TRUE(all.contains(key)) << key;
  // The one-file form has to hold the same dolls as the separate config, value for value, or the
  // two ways of loading would show different catalogues.
  EXPECT_EQ(all["dolls"], Read("host/config/dollsList.json")["dolls"]);
  // Read from files it asks no host for anything: no address of the host is left in it, while the
  // hosted notification config still names its picture.
  EXPECT_EQ(engine::DumpJson(all).find("http"), std::string::npos);
  EXPECT_EQ(Read("host/config/notificationConfig.json")["scheduledNotification"][0]["imagePath"],
            "http://127.0.0.1:9000/notifications/new_doll.png");
}

// Follows each doll from the config to her bundles: the text after her name in a bundle name gives
// the screen, the screen gives the folder, the template and the component expected there. Her
// backgrounds, particles and category textures are then looked up in the additional items.
TEST_F(GeneratedContent, EveryDollHasHerThreeScreenBundlesAndHerExtrasAreListed) {
  Json dolls = Read("host/config/dollsList.json")["dolls"];
  ASSERT_GE(dolls.size(), 6u);
  Json items = Read("host/config/additionalItems.json");
  // Searches one group by exact bundle name and gives false when the group has no such entry.
  auto listedIn = [&items](const char* group, const std::string& name) {
    for (const auto& d : items[group]["bundlesInfo"])
      if (d["name"] == name) return true;
    return false;
  };
  std::set<std::string> names;
  for (const auto& doll : dolls) {
    std::string name = doll["dollName"];
    SCOPED_TRACE(name);
    // The name is put unchanged into bundle, asset and file names below, hence the narrow set of
    // characters.
    EXPECT_TRUE(std::regex_match(name, std::regex("[A-Za-z0-9_-]+")));
    EXPECT_TRUE(names.insert(name).second);
    // The time is optional: "2026-12-27" and "2026-12-27 12:00:00" both match. A missing date is
    // read as empty text and fails.
    EXPECT_TRUE(std::regex_match(doll.value("releaseDate", ""), std::regex(R"(\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2})?)")));
    std::set<std::string> screens;
    for (const auto& d : doll["dollNamesWithVersion"]) {
      // For a doll "ann" the bundle "annmainmenu" leaves "mainmenu", which also completes the
      // folder "host/bundles/dollsmainmenu".
      std::string bundle = d["name"], screen = bundle.substr(name.size());
      // rfind with position 0 can match only at the start, so this asks whether the bundle name
      // begins with the doll's name.
      ASSERT_EQ(bundle.rfind(name, 0), 0u);
      screens.insert(screen);
      const std::string folder = "host/bundles/dolls" + screen;
      ExpectDescriptor(d, folder);
      // Template asset and the doll component of each screen.
      const std::map<std::string, std::pair<std::string, std::string>> templates = {
          {"mainmenu", {"MainMenu", "DollInMainMenu"}}, {"skinningcare", {"SkinningCare", "DollSkinningCare"}}, {"dressup", {"DressUp", "DollDressUp"}}};
      // Stops at an unknown screen here, because templates.at() on the next line would throw for
      // it.
      ASSERT_TRUE(templates.count(screen)) << screen;
      const std::string templateName = name + templates.at(screen).first;
      engine::GameObject* tmpl = Template(folder, bundle, templateName);
      ASSERT_NE(tmpl, nullptr);
      EXPECT_EQ(tmpl->name(), templateName);
      auto* skeleton = tmpl->GetComponent<engine::SkeletonAnimation>();
      ASSERT_NE(skeleton, nullptr);
      EXPECT_TRUE(LiveSkeletonPoses(*tmpl)) << "data and atlas in place";
      // The data is held by pointer, so this compares identity: the template must use the skeleton
      // of its own bundle, not merely an equal one.
      EXPECT_EQ(skeleton->skeletonData, Open(folder, bundle)->LoadAsset<engine::SkeletonAsset>(name + "_skeleton")->data);
      EXPECT_EQ(skeleton->animationName, "idle");
      EXPECT_NE(tmpl->GetComponent<engine::BoxCollider2D>(), nullptr);
      if (screen == "mainmenu") {
        // The carousel doll is in the template itself, bound to its own skeleton, with its tap handler;
        // no record beside it repeats her.
        auto* carouselDoll = tmpl->GetComponent<game::DollInMainMenu>();
        ASSERT_NE(carouselDoll, nullptr);
        EXPECT_EQ(carouselDoll->uniqueName(), name);
        EXPECT_EQ(carouselDoll->skeletonAnimation.Get(), skeleton);
        EXPECT_NE(tmpl->GetComponent<game::PointerClickHandlerWithDoll>(), nullptr);
        EXPECT_FALSE(HasAsset(folder, bundle, templateName + ".components"));
        // A copy is made to see whether references inside the template are carried over. The doll
        // in the copy must point at the copy's skeleton; if she still pointed at the template's,
        // every live doll would drive the same one.
        engine::GameObject& live = world_->scene.Instantiate(*tmpl);
        auto* liveDoll = live.GetComponent<game::DollInMainMenu>();
        ASSERT_NE(liveDoll, nullptr);
        EXPECT_EQ(liveDoll->skeletonAnimation.Get(), live.GetComponent<engine::SkeletonAnimation>()) << "the copy's own";
        EXPECT_EQ(liveDoll->uniqueName(), name);
        // Removed at once, so the scene holds no leftover copy when the next doll is checked.
        world_->scene.DestroyImmediate(live);
      } else if (screen == "skinningcare") {
        // The care doll rides in the template with her face parts and the markers her blemishes go to.
        auto* careDoll = tmpl->GetComponent<game::DollSkinningCare>();
        ASSERT_NE(careDoll, nullptr);
        EXPECT_NE(careDoll->eyesClosed.Get(), nullptr);
        EXPECT_NE(careDoll->glasses.Get(), nullptr);
        EXPECT_NE(careDoll->mouthShine.Get(), nullptr);
        EXPECT_NE(careDoll->blush.Get(), nullptr);
        EXPECT_FALSE(tmpl->GetComponentsInChildren<game::SomethingBadOnFaceArea>(true).empty());
        EXPECT_FALSE(tmpl->GetComponentsInChildren<game::SomethingBadOnFacePoint>(true).empty());
      } else {
        // Unlike on the other two screens, the dress-up doll's component is read from the record
        // beside the template, so the record has to be there.
        EXPECT_FALSE(GameComponent(folder, bundle, templateName, templates.at(screen).second).is_null());
      }
    }
    // Compares the whole set, so a doll lacking one of the three screens fails even though each
    // bundle she does list is in order.
    EXPECT_EQ(screens, (std::set<std::string>{"mainmenu", "skinningcare", "dressup"}));
    // A doll's extra that its group does not list fails her whole pre-download.
    EXPECT_TRUE(listedIn("additionalTextures", doll["dressUpBackgroundName"]));
    EXPECT_TRUE(listedIn("additionalParticles", doll["dressUpParticleName"]));
    for (const auto& b : doll["backgrounds"]) EXPECT_TRUE(listedIn("additionalTextures", b));
    for (const auto& c : doll["additionalCategoriesList"]) EXPECT_TRUE(listedIn("additionalTextures", c));
  }
}

// Checks the hosted groups first, then joins the hosted pets and animations with those shipped in
// "streaming" and puts both kinds through the same checks, so that a shipped bundle has to meet
// the same rules as a downloaded one.
TEST_F(GeneratedContent, AdditionalItemGroupsPointAtTheirBundles) {
  Json items = Read("host/config/additionalItems.json");
  // The folder names do not follow from the group names, for example "additionalParticles" lies in
  // the singular "particle", so the pairs are spelled out.
  const std::map<std::string, std::string> folders = {{"additionalParticles", "particle"}, {"additionalTextures", "textures"},
                                                      {"pets", "pets"}, {"animations", "categoryanimations"}};
  for (const auto& [group, folder] : folders) {
    SCOPED_TRACE(group);
    EXPECT_EQ(items[group]["folderName"], folder);
    ASSERT_FALSE(items[group]["bundlesInfo"].empty());
    for (const auto& d : items[group]["bundlesInfo"]) {
      ExpectDescriptor(d, "host/bundles/" + folder);
      std::string name = d["name"];
      ASSERT_NE(Open("host/bundles/" + folder, name), nullptr);
      if (group == "additionalTextures") {
        EXPECT_TRUE(HasAsset("host/bundles/" + folder, name, name)) << "asset named like its bundle";
      }
      if (group == "additionalParticles") {
        engine::GameObject* effect = Template("host/bundles/" + folder, name, name);
        ASSERT_NE(effect, nullptr);
        auto* particles = effect->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(particles, nullptr);
        // The effect must draw with the sprite from its own bundle, which is stored under the
        // bundle's name with "_sprite" added.
        EXPECT_EQ(particles->sprite, Open("host/bundles/" + folder, name)->LoadAsset<engine::Sprite>(name + "_sprite"));
      }
    }
  }
  // Some pets and animations come with the application, the others are downloaded; no name is both (a
  // pet catalogued twice is refused).
  Json shipped = Read("content.json")["builtIn"];
  // Each pair is a folder and a bundle name, which is what Template(), Settings() and Open() need
  // to find the bundle wherever it lies.
  std::vector<std::pair<std::string, std::string>> pets, animations;
  for (const auto& d : items["pets"]["bundlesInfo"]) pets.emplace_back("host/bundles/pets", d["name"]);
  for (const auto& d : items["animations"]["bundlesInfo"]) animations.emplace_back("host/bundles/categoryanimations", d["name"]);
  // Taken before the shipped names are appended. The later comparison, size greater than hosted,
  // thus proves that at least one pet and one animation is shipped.
  const size_t hostedPets = pets.size(), hostedAnimations = animations.size();
  for (const auto& n : shipped["pets"]) pets.emplace_back("streaming", n);
  for (const auto& n : shipped["categoryAnimations"]) animations.emplace_back("streaming", n);
  EXPECT_GE(hostedPets, 1u);
  EXPECT_GT(pets.size(), hostedPets);
  EXPECT_GE(hostedAnimations, 1u);
  EXPECT_GT(animations.size(), hostedAnimations);
  std::set<std::string> petNames, animationNames;
  for (const auto& [folder, name] : pets) {
    SCOPED_TRACE(name);
    // insert() reports false for a name already present, whether the repeat lies within one source
    // or between the two.
    EXPECT_TRUE(petNames.insert(name).second) << "shipped and served";
    // The whole name has to match, with exactly three digits: "pet_007" passes, "pet_7" does not.
    EXPECT_TRUE(std::regex_match(name, std::regex("pet_[0-9]{3}")));
    Json colours = Settings(folder, name, "PetColor")["colors"];
    EXPECT_FALSE(colours.empty());
    EXPECT_TRUE(HasAsset(folder, name, name + "_preview.png"));
    engine::GameObject* pet = Template(folder, name, name);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->GetComponent<game::Pet>(), nullptr);
    EXPECT_TRUE(pet->GetComponent<game::Pet>()->isHaveTouchAnimation);
    engine::GameObject* picture = Template(folder, name, name + "_ui");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetComponent<game::PetInUI>(), nullptr);
    // The picture in the UI is recoloured part by part like the pet itself, so both need the same
    // number of colours.
    EXPECT_EQ(picture->GetComponent<game::PetInUI>()->colors.size(), colours.size());
    auto skeleton = Open(folder, name)->LoadAsset<engine::SkeletonAsset>(name + "_skeleton");
    EXPECT_NE(skeleton->data->FindAnimation(game::Pet::IdleAnim), nullptr);
    EXPECT_NE(skeleton->data->FindAnimation(game::Pet::Touch), nullptr);
    int colourable = 0;
    for (const auto& slot : skeleton->data->Slots()) {
      // A part above 0 marks a slot that takes a colour, and parts count from 1. With three
      // colours part 3 is still covered, while part 4 would have none and fails.
      int part = PetColourPart(slot.name);
      colourable += part > 0;
      EXPECT_LE(part, static_cast<int>(colours.size())) << slot.name;
    }
    EXPECT_GT(colourable, 0);
  }
  for (const auto& [folder, name] : animations) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(animationNames.insert(name).second) << "shipped and served";
    // This has to hold before the name is cut below: it guarantees the eight characters of
    // "catanim_" and two digits after them.
    ASSERT_TRUE(std::regex_match(name, std::regex("catanim_[0-9]{2}"))) << name;
    // "catanim_07" gives "07", so its preview is "prev_animation_07.png" and its template
    // "Animation_07".
    std::string nn = name.substr(8);
    EXPECT_TRUE(HasAsset(folder, name, "prev_animation_" + nn + ".png"));
    engine::GameObject* animation = Template(folder, name, "Animation_" + nn);
    ASSERT_NE(animation, nullptr);
    EXPECT_NE(animation->GetComponent<game::CategoryAnimationSpine>(), nullptr);
    EXPECT_TRUE(LiveSkeletonPoses(*animation));
  }
}

// Walks through three kinds of content: the sticker doll sets, the dates with their boys, and the
// bundles built into "streaming". In the first two a settings record names further assets, and
// each name has to resolve inside the same bundle.
TEST_F(GeneratedContent, DollSetsDatesAndBuiltInBundlesAreWhereTheLoadersLook) {
  Json setConfig = Read("host/config/stickerDollSetConfig.json");
  for (const auto& set : setConfig["dollSetList"]) {
    std::string name = set["dollName"];
    ExpectDescriptor(set["bundleInfo"], "host/bundles/dollset");
    EXPECT_EQ(set["bundleInfo"]["name"], name + "_dollset");
    // JSON keys are case sensitive, so these are two separate fields and both have to be present.
    EXPECT_TRUE(set.contains("order") && set.contains("Order"));
    // The bundle and the settings in it differ in their ending: "ann_dollset" holds
    // "ann_stickerset".
    Json asset = Settings("host/bundles/dollset", name + "_dollset", name + "_stickerset");
    for (const char* field : {"whiteBackgroundSticker", "colorSticker", "dollPreviewButton", "dollPreviewButtonHalo", "dollPngBytes"})
      EXPECT_TRUE(HasAsset("host/bundles/dollset", name + "_dollset", asset[field])) << field;
    // The example doll comes back byte for byte: a PNG still carrying her record.
    auto example = Open("host/bundles/dollset", name + "_dollset")->LoadAsset<engine::TextAsset>(asset["dollPngBytes"].get<std::string>());
    // A PNG file begins with one byte that is not text, followed by the letters "PNG", hence the
    // start at position 1.
    EXPECT_EQ(example->text.substr(1, 3), "PNG");
    // The search runs over the raw bytes of the picture. A std::string keeps its length, so zero
    // bytes in the image do not end it early.
    EXPECT_NE(example->text.find("dolldata"), std::string::npos);
  }
  Json dating = Read("host/config/dailyChallengeConfig.json");
  // Days and seconds are optional: "1.12:00:00", "12:00:00" and "12:00" all match, while a missing
  // value is read as empty text and fails.
  EXPECT_TRUE(std::regex_match(dating.value("datingCoolDown", ""), std::regex(R"((\d+\.)?\d{2}:\d{2}(:\d{2})?)")));
  ASSERT_FALSE(dating["datingChallenges"].empty());
  for (const auto& date : dating["datingChallenges"]) {
    std::string id = date["datingId"];
    // In the bundle name, the settings name and the translation key an underscore follows the id,
    // so an id with one of its own would blur where it ends.
    EXPECT_EQ(id.find('_'), std::string::npos);
    ExpectDescriptor(date["mainBundleInfo"], "host/bundles/datingdailychallenge");
    EXPECT_EQ(date["mainBundleInfo"]["name"], id + "_datingdailychallenge");
    Json info = Settings("host/bundles/datingdailychallenge", id + "_datingdailychallenge", id + "_datingdailychallenge");
    for (const char* field : {"boySprite", "boyBackground", "boySpine"})
      EXPECT_TRUE(HasAsset("host/bundles/datingdailychallenge", id + "_datingdailychallenge", info[field])) << field;
    // A date plays these five animations on its boy, each for a play-through of some length.
    auto boy = Open("host/bundles/datingdailychallenge", id + "_datingdailychallenge")
                   ->LoadAsset<engine::SkeletonAsset>(info["boySpine"].get<std::string>());
    for (const char* animation : {"happy", "idle", "love", "photo", "touch"}) {
      const engine::Animation* found = boy->data->FindAnimation(animation);
      ASSERT_NE(found, nullptr) << id << " " << animation;
      EXPECT_GT(found->Duration(), 0) << id << " " << animation;
    }
  }
  // Built-in bundles lie in the built-in root, named as the loaders ask for them.
  for (game::Tool value : contentgen::CareSlotTools()) {
    const std::string tool = game::ToolName(value);
    SCOPED_TRACE(tool);
    // The bundle name ends in "slot" and the template's in "Slot"; the two spellings are separate
    // names and both are fixed.
    engine::GameObject* slot = Template("streaming", tool + "slot", tool + "Slot");
    ASSERT_NE(slot, nullptr);
    auto* table = slot->GetComponent<game::SlotOnTable>();
    ASSERT_NE(table, nullptr);
    // These stop the test when a tool is not bound, since the icon is reached through toolOnTable
    // further down.
    ASSERT_NE(table->setOfTools.toolOnTable.Get(), nullptr);
    ASSERT_NE(table->setOfTools.toolActive.Get(), nullptr);
    EXPECT_NE(table->pointToReturn.Get(), nullptr);
    auto* icon = table->setOfTools.toolOnTable->toolOnTableRenderer.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite, Open("streaming", tool + "slot")->LoadAsset<engine::Sprite>(tool + "_icon"));
  }
  // The expected count leaves out the extra categories before doubling: if there were three of
  // them, it would be 2 * (41 - 3) = 76 sprites.
  auto categories = Open("streaming", "category")->LoadAsset<engine::SpriteAtlas>("categorySpriteAtlas");
  // Two buttons per category, named as the dress-up screen looks them up; the categories whose buttons
  // come in an extra atlas of their own are left out here.
  EXPECT_EQ(categories->Count(), 2 * (41u - contentgen::ExtraButtonCategories().size()));
  EXPECT_NE(categories->GetSprite("hair_btn"), nullptr);
  EXPECT_NE(categories->GetSprite("hair_btn_active"), nullptr);
  // Such a category must be missing from the shared atlas and present in its own. There the
  // sprites are plain "btn" and "btn_active", because the atlas already carries the category's
  // name.
  for (const auto& extra : contentgen::ExtraButtonCategories()) {
    EXPECT_EQ(categories->GetSprite(extra + "_btn"), nullptr);
    auto atlas = Open("host/bundles/textures", extra)->LoadAsset<engine::SpriteAtlas>(extra);
    EXPECT_NE(atlas->GetSprite("btn"), nullptr);
    EXPECT_NE(atlas->GetSprite("btn_active"), nullptr);
  }
  EXPECT_GT(Open("streaming", "skinningcaredoll")->LoadAsset<engine::SpriteAtlas>("skinningCareDoll")->Count(), 0u);
  engine::GameObject* shine = Template("streaming", "shineskinningcaredoll", "shineSkinningCareDoll");
  ASSERT_NE(shine, nullptr);
  EXPECT_NE(shine->GetComponent<engine::ParticleSystem>(), nullptr);
  // The main menu's start dolls are built in as well, the same files the host serves.
  Json dolls = Read("host/config/dollsList.json")["dolls"];
  // The loop below takes the first two dolls by index, so fewer than two must stop the test here.
  ASSERT_GE(dolls.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    for (const auto& d : dolls[i]["dollNamesWithVersion"]) {
      std::string bundle = d["name"], screen = bundle.substr(dolls[i]["dollName"].get<std::string>().size());
      // Compares the content, not just the presence, so a shipped copy that falls behind the
      // hosted bundle is noticed.
      EXPECT_EQ(Files::ReadAllBytes(BundlePath("streaming", bundle)), Files::ReadAllBytes(BundlePath("host/bundles/dolls" + screen, bundle))) << bundle;
    }
  }
}

// Reads the items of each doll out of her slot names and then holds the other assets against that
// list: the colour sets, the previews, the menu and the conflict and underwear settings. The slots
// come first because the later checks compare with the items found in them.
TEST_F(GeneratedContent, DollSkeletonsFollowTheSlotNamingWithPreviewsForEveryItem) {
  Json dolls = Read("host/config/dollsList.json")["dolls"];
  ASSERT_FALSE(dolls.empty());
  for (const auto& doll : dolls) {
    std::string name = doll["dollName"], bundle = name + "dressup", folder = "host/bundles/dollsdressup";
    SCOPED_TRACE(name);
    ASSERT_NE(Open(folder, bundle), nullptr);
    auto skeleton = Open(folder, bundle)->LoadAsset<engine::SkeletonAsset>(name + "_skeleton");

    // Number of colours per item, keyed by category and item index. It is filled from the settings
    // before the slots are read, so that each coloured slot can be checked against it.
    std::map<std::pair<int, int>, int> colourCounts;
    Json colourSets = Settings(folder, bundle, name + "ColorsForItems");
    for (const auto& group : colourSets["itemColorsList"])
      for (const auto& item : group["indexWithHvsColors"]) colourCounts[{group["category"].get<int>(), item["index"].get<int>()}] = static_cast<int>(item["colors"].size());

    // The item ids found per category. Sets are used because one item may be spread over several
    // slots and must count once.
    std::map<int, std::set<int>> items;
    std::set<int> worn;
    bool bra = false, underpants = false;
    for (const auto& slot : skeleton->data->Slots()) {
      // Noted before the name is parsed, so these two flags do not depend on what the parser makes
      // of the slot.
      bra = bra || slot.name == "bra";
      underpants = underpants || slot.name == "underpants";
      std::optional<SlotMeaning> m;
      // The parser has two ways to decline: it returns nothing for a slot that is no item, which
      // is skipped below, and it throws for a name it cannot accept, which fails the test.
      ASSERT_NO_THROW(m = ParseDollSlot(slot.name)) << slot.name;
      if (!m) continue;
      ASSERT_NE(m->category, 42) << slot.name;
      EXPECT_NE(m->category, contentgen::CategoryValue("pet"));
      EXPECT_NE(m->category, contentgen::CategoryValue("animation"));
      items[m->category].insert(m->id);
      if (m->colourPart > 0) {
        // An item without a colour set gets a count of 0 here and fails the next check. A slot for
        // part 2 needs at least two colours in its item's set; three would do as well.
        int count = colourCounts[{m->category, m->id}];
        EXPECT_GE(count, m->colourPart) << slot.name << ": the colour set must cover the part";
        EXPECT_NE(m->category, contentgen::CategoryValue("eye")) << slot.name;
        EXPECT_NE(m->category, contentgen::CategoryValue("mouth")) << slot.name;
      }
      // A negative index means the slot starts empty. From 0 upwards something is shown from the
      // start, so the doll already wears an item of that category.
      if (slot.attachment >= 0) worn.insert(m->category);
    }
    EXPECT_TRUE(bra && underpants);
    EXPECT_GE(items.size(), 30u) << "most categories";
    int several = 0;
    // Each comparison adds 1 or 0, so this counts the categories that offer a choice of at least
    // two items.
    for (const auto& [category, ids] : items) several += ids.size() >= 2;
    EXPECT_GE(several, 28);
    for (const char* c : {"hair", "eye", "mouth", "shoes"}) EXPECT_TRUE(worn.count(contentgen::CategoryValue(c))) << c;

    // Every item has its preview, and the atlas holds nothing the panel cannot read.
    std::map<int, std::set<int>> previews;
    auto previewAtlas = Open(folder, bundle)->LoadAsset<engine::SpriteAtlas>(name + "Preview");
    for (const auto& sprite : previewAtlas->GetSprites()) {
      SlotMeaning m;
      // Here no sprite may be skipped as a slot may: each name in the atlas has to parse into a
      // category and an item.
      ASSERT_NO_THROW(m = ParsePreviewSprite(sprite->Name())) << sprite->Name();
      previews[m.category].insert(m.id);
    }
    // The equality works both ways: an item without a preview fails, and so does a preview for an
    // item the skeleton does not have.
    EXPECT_EQ(previews, items);

    // The menu offers only categories she has items in; the pet and animation pages are the screen's own.
    Json menu = Settings(folder, bundle, name + "DollItemCategories")["categories"];
    ASSERT_FALSE(menu.empty());
    for (const auto& entry : menu) {
      const int category = entry["category"];
      EXPECT_TRUE(items.count(category)) << entry.dump();
      EXPECT_NE(category, contentgen::CategoryValue("pet"));
      EXPECT_NE(category, contentgen::CategoryValue("animation"));
      // The category number is also the index into kCategoryNames, so the number and the text of
      // an entry have to name the same category.
      EXPECT_EQ(entry["categoryString"], std::string(contentgen::kCategoryNames[static_cast<size_t>(category)]));
    }
    int multiPart = 0;
    // Items looked up without a colour set stand in the map with 0 and do not count, since at
    // least two colours are asked for.
    for (const auto& [item, count] : colourCounts) multiPart += count >= 2;
    EXPECT_GE(multiPart, 3) << "items recoloured part by part";

    Json conflicts = Settings(folder, bundle, name + "ConflictingCategoryList")["conflictsList"];
    EXPECT_FALSE(conflicts.empty());
    Json underwear = Settings(folder, bundle, name + "UnderwearTakeOffCategories");
    EXPECT_FALSE(underwear["Bra"]["categoryWithout"].empty());
    EXPECT_FALSE(underwear["UnderPants"]["categoryWithout"].empty());
    // The record lists the doll's other assets by name. The loop below makes sure that each of
    // those references leads to an asset in the same bundle.
    Json deps = GameComponent(folder, bundle, name + "DressUp", "DollDressUp")["dependencies"];
    // The background is named both here and in the dolls config, and the two must agree.
    EXPECT_EQ(deps["backGroundName"], doll["dressUpBackgroundName"]);
    for (const char* ref : {"preview", "colorsForItems", "conflictingList", "dollItemCategories", "takeOffCategories", "categoryForPlayAnimation"})
      EXPECT_TRUE(HasAsset(folder, bundle, deps[ref])) << ref;
  }
}

// Builds one table per language from the files under "game", compares the first two languages with
// each other, and then checks that the bundles built into "streaming" carry the same sounds and
// texts as those files.
TEST_F(GeneratedContent, TranslationsSoundsAndFontsAreComplete) {
  Json languages = Read("game/settings/languages.json")["languages"];
  ASSERT_GE(languages.size(), 2u);
  // Kept in the order of the language list, so tables[0] and tables[1] are its first two
  // languages; the size check above makes both indexes valid.
  std::vector<std::map<std::string, std::string>> tables;
  for (const auto& language : languages) {
    std::map<std::string, std::string> table;
    for (const auto& entry : Read("game/" + language["translate"].get<std::string>())) {
      EXPECT_FALSE(entry.value("text", "").empty());
      // emplace() leaves an existing entry alone and reports false, so a repeated key is noticed
      // instead of quietly replacing the first text.
      EXPECT_TRUE(table.emplace(entry["key"], entry["text"]).second) << "duplicate key " << entry["key"];
    }
    for (const auto& font : language["fonts"]) EXPECT_TRUE(Files::Exists(Files::Combine(*root_, "game/" + font["font"].get<std::string>())));
    EXPECT_EQ(language["fonts"].size(), 3u) << "one font per text type";
    tables.push_back(table);
  }
  int translated = 0;
  for (const auto& [key, text] : tables[0]) {
    // The presence check has to come first: operator[] on a missing key would insert an empty
    // text, which the next line would count as a translation.
    ASSERT_TRUE(tables[1].count(key)) << key;
    // Counts the texts that differ. Equal ones are allowed, so a word that is the same in both
    // languages is no failure.
    translated += tables[1][key] != text;
  }
  EXPECT_GT(translated, 20) << "the second language has real texts of its own";
  // Each date's message wraps its place between {0} and {1} in both languages.
  for (const auto& date : Read("host/config/dailyChallengeConfig.json")["datingChallenges"]) {
    // A date with the id "d1" has its message under "key.d1_date_message".
    const std::string key = "key." + date["datingId"].get<std::string>() + "_date_message";
    for (auto& table : tables) {
      ASSERT_TRUE(table.count(key)) << key;
      const std::string& text = table[key];
      const size_t open = text.find("{0}");
      EXPECT_NE(open, std::string::npos) << text;
      EXPECT_GT(text.find("{1}"), open) << text;
    }
    // This message has to be really translated; the overall count above would let an untouched one
    // through.
    EXPECT_NE(tables[0][key], tables[1][key]);
  }
  for (const char* key : {"key.music", "key.sounds", "key.ok", "key.d", "key.h", "key.min", "key.IC_ThemeTemplate"}) EXPECT_TRUE(tables[0].count(key)) << key;
  Json index = Read("content.json");
  ASSERT_FALSE(index["dolls"].empty());
  for (const auto& doll : index["dolls"]) EXPECT_TRUE(tables[1].count("key.dollname_" + doll.get<std::string>()));
  EXPECT_NE(tables[0]["key.music"].find('|'), std::string::npos) << "on and off texts";

  for (const auto& effect : contentgen::EffectNames()) {
    auto wav = Files::ReadAllBytes(Files::Combine(*root_, "game/sounds/effects/" + effect + ".wav"));
    ASSERT_TRUE(wav) << effect;
    // The usual WAV header takes 44 bytes, so a file has to be longer than that to hold any sound.
    // The check also makes the four-byte read below valid.
    ASSERT_GT(wav->size(), 44u);
    EXPECT_EQ(std::string(wav->begin(), wav->begin() + 4), "RIFF");
  }
  EXPECT_TRUE(Files::Exists(Files::Combine(*root_, "game/sounds/music/main_theme.wav")));

  // The built-in copies: every effect a clip of its own name, every language its table as text.
  auto sounds = Open("streaming", "sounds");
  ASSERT_NE(sounds, nullptr);
  for (const auto& effect : contentgen::EffectNames()) {
    // A clip is stored under the plain effect name, without the folder and the ".wav" of its
    // source file.
    auto clip = sounds->TryLoadAsset<engine::AudioClip>(effect);
    ASSERT_TRUE(clip) << effect;
    EXPECT_GT(clip->Length(), 0.0f) << effect;
  }
  EXPECT_FALSE(Settings("streaming", "sounds", "AudioLists")["effects"].empty());
  auto translations = Open("streaming", "translations");
  ASSERT_NE(translations, nullptr);
  for (const auto& language : languages) {
    std::string name = language["name"];
    // The table is stored under the language's name, not under the file name given in "translate".
    auto text = translations->TryLoadAsset<engine::TextAsset>(name);
    ASSERT_TRUE(text) << name;
    // Text that does not parse becomes a null value, which differs from the table and so fails
    // with the language named instead of ending the test. Parsed values are compared, so spacing
    // in the text does not matter.
    EXPECT_EQ(engine::ParseJson(text->text).value_or(Json()), Read("game/" + language["translate"].get<std::string>())) << name;
  }
  EXPECT_EQ(Settings("streaming", "translations", "Languages")["languages"], languages);
}

}  // namespace
}  // namespace contentgen_test
