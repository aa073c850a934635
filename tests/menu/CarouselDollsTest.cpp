/*
 * Checks the behaviour of single carousel dolls: when the idle animation starts and stops, where a
 * display name comes from, how a loading placeholder spins, and what is left when the menu is
 * destroyed during spawning. The distance tests put a doll at a chosen x, trigger its near-or-far
 * check by hand and then read the animation track or the sprite. The name tests subscribe a fake
 * localization service and change its language and texts between calls, so the same doll answers
 * from different sources.
 */
#include <stdexcept>

#include "foundation/localization/ILocalizationManager.h"
#include "tests/menu/MenuFixture.h"

namespace game::testing {
namespace {

/// A localization service with a fixed language and a few keys.
class FakeLocalization final : public ILocalizationManager {
 public:
  const Language& CurrLanguage() const override { return language; }
  void RegisterElementInList(ILocalizationElement*) override {}
  void UnRegisterElementInList(ILocalizationElement*) override {}
  void OnSwapLanguage(int) override {}
  const Languages& GetAllLanguages() const override { return languages; }
  // std::map::at throws std::out_of_range for a missing key, so a caller has to ask HasKey first;
  // the German case below would otherwise end with the wrong exception type.
  std::string GetText(const std::string& key) override { return texts.at(key); }
  bool HasKey(const std::string& key) const override { return texts.count(key) > 0; }
  void SetServerLanguagesOverride(std::optional<ServerLanguagesOverride>) override {}
  Language language;
  Languages languages;
  std::map<std::string, std::string> texts;
};

class CarouselDollsTest : public MenuTest {
 protected:
  // The cast to a reference throws std::bad_cast if the doll at this index is of another type,
  // such as a placeholder.
  DollInMainMenu& Real(int i) { return dynamic_cast<DollInMainMenu&>(*Doll(i)); }
  std::string Playing(DollInMainMenu& doll) {
    engine::TrackEntry* entry = doll.skeletonAnimation->AnimationState()->GetCurrent(0);
    return entry != nullptr ? entry->AnimationName() : std::string();
  }
  // Calling EnableDisableAnim directly makes the doll judge its new x at once, so no frame has to
  // pass before the checks.
  void MoveTo(IDollInMainMenu& doll, float x) {
    TransformOf(doll).SetPosition({x, 0, 0});
    doll.EnableDisableAnim();
  }
};

TEST_F(CarouselDollsTest, IdlePlaysOnlyStrictlyInsideHalfTheWidthPlusTwo) {
  MainMenuSettings layout = TestLayout();
  layout.screenWight = 10;
  Build({"A"}, layout);
  DollInMainMenu& a = Real(0);
  ASSERT_FLOAT_EQ(a.screenWight(), 10);
  struct Case {
    float x;
    bool idle;
  };
  // The limit is 10 / 2 + 2 = 7 on both sides, and 7 itself already counts as outside.
  const Case cases[] = {{6.99f, true}, {7, false}, {-6.99f, true}, {-7, false}, {0, true}, {20, false}};
  for (const Case& c : cases) {
    MoveTo(a, c.x);
    EXPECT_EQ(a.isAnimateNow(), c.idle) << "x = " << c.x;
    EXPECT_EQ(Playing(a), c.idle ? "idle" : "") << "x = " << c.x;
  }
}

TEST_F(CarouselDollsTest, IdleStartsAndStopsOnceWhateverTheRepeats) {
  Build({"A"});
  DollInMainMenu& a = Real(0);
  MoveTo(a, 0);
  // Kept for its identity: a restart would show as another entry, which the animation name alone
  // could not reveal.
  engine::TrackEntry* started = a.skeletonAnimation->AnimationState()->GetCurrent(0);
  MoveTo(a, 1);  // still near: the same entry keeps playing, not restarted
  EXPECT_EQ(a.skeletonAnimation->AnimationState()->GetCurrent(0), started);
  MoveTo(a, 20);
  MoveTo(a, 25);
  EXPECT_EQ(Playing(a), "");
  MoveTo(a, 0);
  EXPECT_EQ(Playing(a), "idle");
}

TEST_F(CarouselDollsTest, TheTranslationKeyWinsOverTheDollsOwnNamesAndAMissingNameFails) {
  Build({"A"});
  FakeLocalization localization;
  localization.language.name = SystemLanguage::French;
  localization.Subscribe();
  DollInMainMenu& a = Real(0);
  a.nameOnOtherLanguages = {{SystemLanguage::English, "Anna"}, {SystemLanguage::French, "Anne"}};
  EXPECT_EQ(a.GetLocalizationName(), "Anne");
  // Until now HasKey was false and the French entry was used; with the key present, the text beats
  // it.
  localization.texts["key.dollname_A"] = "Annette";
  EXPECT_EQ(a.GetLocalizationName(), "Annette");
  localization.texts.clear();
  // With the texts gone and only English and French names on the doll, German has no source left.
  localization.language.name = SystemLanguage::German;
  try {
    a.GetLocalizationName();
    FAIL() << "no name for German";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "SetLocalizationName German");
  }
  localization.Unsubscribe();
}

TEST_F(CarouselDollsTest, APlaceholderSpinsNearTheCentreSaysItIsLoadingAndStopsAway) {
  Build({});
  menu->AddLoadingPlaceholderDoll("P");
  Frames(2);
  auto& placeholder = dynamic_cast<LoadedDoll&>(*Doll(0));
  // Its title is the loading text of the current language; a dash only where the game has none.
  EXPECT_EQ(placeholder.GetLocalizationName(), "-");
  FakeLocalization localization;
  localization.Subscribe();
  EXPECT_EQ(placeholder.GetLocalizationName(), "-");
  localization.texts["key.loading"] = "Cargando...";
  EXPECT_EQ(placeholder.GetLocalizationName(), "Cargando...");
  localization.Unsubscribe();
  MoveTo(placeholder, 0);
  EXPECT_TRUE(placeholder.activeNow());
  EXPECT_TRUE(placeholder.spriteRenderer->enabled());
  Frames(15);  // a quarter turn of the one-second spin
  // Fifteen frames at 6 degrees each make −90, negative being clockwise; the bounds leave five
  // frames of slack either way.
  const float z = placeholder.spriteRenderer->transform().rawLocalEulerAngles().z;
  EXPECT_LT(z, -60);
  EXPECT_GT(z, -120);
  MoveTo(placeholder, 30);
  EXPECT_FALSE(placeholder.activeNow());
  EXPECT_FALSE(placeholder.spriteRenderer->enabled());
  EXPECT_FLOAT_EQ(placeholder.spriteRenderer->transform().rawLocalEulerAngles().z, 0);
  Frames(10);
  EXPECT_FLOAT_EQ(placeholder.spriteRenderer->transform().rawLocalEulerAngles().z, 0);
}

TEST_F(CarouselDollsTest, DestroyingTheMenuWhileStartDollsSpawnDropsTheMadeOnesAndNeverMarksThemSpawned) {
  loader.delayFrames = 5;
  engine::Scene& scene = engine.scene();
  engine::GameObject& settingsObject = scene.CreateGameObject("MainMenu");
  auto& menuSettings = settingsObject.AddComponent<Settings::MainMenuSettings>();
  menuSettings.dollsLoadedOnStart = {"A", "B"};
  menuSettings.parentDollsInInspector = &scene.CreateGameObject("Dolls");
  auto state = std::make_unique<DollsStateController>(menuSettings, MainMenuServices{&loader, nullptr, nullptr, nullptr});
  // Each load takes five frames, so seven frames end between the two dolls.
  Frames(7);  // A made, B on its way
  engine::Destroy(settingsObject);
  // Longer than the rest of B's load, so a doll arriving late would show up in the checks below.
  Frames(10);
  EXPECT_FALSE(state->AllLocalDollsSpawned());
  EXPECT_TRUE(state->dollsList().DollsInMainMenu().empty());
  // The test destroys only the settings object, not the parent named Dolls, so A has to be removed
  // in its own right.
  EXPECT_EQ(scene.Find("Dolls/AMainMenu"), nullptr);
}

}  // namespace
}  // namespace game::testing
