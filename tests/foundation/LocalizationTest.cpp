/*
 * Runs LocalizationManager in a real scene with two in-memory languages, then the text views that
 * depend on it and the tool that fills a translation from a table. Make adds the manager, which
 * picks its start language from the stored index, the device language or the first entry. Views
 * register with it when enabled and receive texts and fonts, while language changes travel over
 * the EventBus, whose static state is reset around each fixture test. The table tests need no
 * scene and work on files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/localization/TMPProText.h"
#include "foundation/localization/TranslateSerialization.h"
#include "foundation/platform/PreferenceReader.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

// Subscribed to the bus, it counts language changes, so a test can tell a missing notice from a
// repeated one.
struct Notifications final : INotificationsManager {
  void OnChangeLanguage() override { ++changes; }
  int changes = 0;
};

class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    EventBus::ResetForTests();
    // The system language is static like the bus. The destructor sets it back to English, or a
    // test that changed it could decide the start language of a later one.
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    english.name = SystemLanguage::English;
    english.fonts = {{TextType::Header, headerEn}, {TextType::DefaultText, bodyEn}};
    english.translate = R"([{"key":"play","text":"Play"},{"key":"music","text":"Music on|Music off"}])";
    german.name = SystemLanguage::German;
    german.fonts = {{TextType::Header, headerDe}, {TextType::DefaultText, bodyDe}};
    german.translate = R"([{"key":"play","text":"Spielen"}])";
    // This order gives the indices used by the tests: 0 is English and 1 is German.
    assets.languages = {english, german};
  }
  ~LocalizationTest() override {
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    EventBus::ResetForTests();
  }
  LocalizationManager& Make() { return scene.CreateGameObject("Localization").AddComponent<LocalizationManager>(assets, &reader); }

  // Four distinct font assets (one file opened four times): a view must get the one of its type.
  static FontAssetPtr Font() { return engine::UiFont::LoadFile(kFontPath); }
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  FontAssetPtr headerEn = Font();
  FontAssetPtr bodyEn = Font();
  FontAssetPtr headerDe = Font();
  FontAssetPtr bodyDe = Font();
  Language english, german;
  Languages assets;
  // Never saved: a path that does not exist gives an empty store that lives in memory only.
  engine::ManualClock clock;
  engine::Preferences prefs{"/nonexistent-dir/prefs.json", clock};
  EnginePreferenceReader reader{prefs};
  // Members are destroyed in reverse order, so the scene and its components go before the reader,
  // preferences and fonts they use. Anything new that a component points to belongs above this
  // line.
  engine::Scene scene;
  engine::Scene::ScopedCurrent current{scene};
  engine::FrameLoop loop{scene};
};

TEST_F(LocalizationTest, StartLanguageFromPreferenceThenDeviceThenFirst) {
  struct Case {
    std::optional<int> stored;
    SystemLanguage device;
    SystemLanguage expected;
  };
  // With nothing stored, a German device gets German, but French is not among the languages and
  // falls back to the first, English. A stored 0 beats the German device, while 7 lies beyond the
  // two entries and leaves the choice to the device.
  const Case cases[] = {
      {std::nullopt, SystemLanguage::German, SystemLanguage::German},
      {std::nullopt, SystemLanguage::French, SystemLanguage::English},
      {0, SystemLanguage::German, SystemLanguage::English},
      {7, SystemLanguage::German, SystemLanguage::German},  // out of range counts as absent
  };
  for (const Case& c : cases) {
    EventBus::ResetForTests();
    prefs.DeleteKey("language");
    if (c.stored) prefs.SetInt("language", *c.stored);
    LocalizationManager::SetSystemLanguage(c.device);
    LocalizationManager& m = Make();
    EXPECT_EQ(m.CurrLanguage().name, c.expected);
    scene.Destroy(m.gameObject());
    // A frame runs before the next round, so a destruction carried out within the frame is done
    // before another manager is made.
    loop.Run(1);
  }
}

TEST_F(LocalizationTest, MissingKeyLogsOnceAndReturnsTheKey) {
  LocalizationManager& m = Make();
  // Started after the manager is made, so that start-up messages cannot add to the single line
  // expected below.
  engine::ScopedLogCapture log;
  EXPECT_EQ(m.GetText("play"), "Play");
  EXPECT_EQ(m.GetText("nope"), "nope");
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Localize to 'nope' not found."));
  EXPECT_FALSE(m.HasKey("nope"));
}

TEST_F(LocalizationTest, OverridesApplyPerLanguage) {
  LocalizationManager& m = Make();
  Notifications notes;
  EventBus::Subscribe(&notes);
  auto overrides = nlohmann::json::parse(R"({"languages":[
      {"name":"English","keys":[{"key":"play","text":"Go!"},{"key":"extra","text":"Only here"}]},
      {"name":"german","keys":[{"key":"play","text":"ignored: the name is case-sensitive"}]}]})")
                       .get<ServerLanguagesOverride>();
  // An unrecognised name is read as Afrikaans instead of being rejected. Neither language here has
  // that name, so the entry changes nothing and play stays Spielen after the swap.
  EXPECT_EQ(overrides.languages[1].Name, SystemLanguage::Afrikaans);
  m.SetServerLanguagesOverride(overrides);
  EXPECT_EQ(m.GetText("play"), "Go!");
  EXPECT_EQ(m.GetText("extra"), "Only here");
  m.OnSwapLanguage(1);
  EXPECT_EQ(m.GetText("play"), "Spielen");
  EXPECT_FALSE(m.HasKey("extra"));
  // The override and the swap give two notices together; Make ran before the subscription and is
  // not counted.
  EXPECT_EQ(notes.changes, 2);
  // Removing the override also makes the manager choose its start language again, which drops the
  // swap to German.
  m.SetServerLanguagesOverride(std::nullopt);
  EXPECT_EQ(m.GetText("play"), "Play");  // stored index absent, device English
  // The bus was given the address of a local, so it has to be removed before the test returns.
  EventBus::Unsubscribe(&notes);
}

TEST_F(LocalizationTest, ViewsFollowTheLanguageWhileEnabled) {
  Make();
  engine::GameObject& holder = scene.CreateGameObject("Title");
  // Kept inactive while it is put together, so the view is enabled only once its key and textType
  // are set. The text play is that key, and enabling replaces it with Play.
  holder.SetActive(false);
  holder.AddComponent<engine::Text>().text = "play";
  auto& title = holder.AddComponent<TMPProWithTextAndFont>();
  title.textType = TextType::Header;
  holder.SetActive(true);
  EXPECT_EQ(title.Text->text, "Play");
  // If loading had given null for every font, the comparisons below would hold without proving
  // which font was chosen.
  ASSERT_NE(headerEn, nullptr);
  EXPECT_EQ(title.Text->font, headerEn);
  EventBus::RaiseEvent<ILocalizationManager>([](ILocalizationManager* m) { m->OnSwapLanguage(1); });
  EXPECT_EQ(title.Text->text, "Spielen");
  EXPECT_EQ(title.Text->font, headerDe);
  holder.SetActive(false);
  EventBus::RaiseEvent<ILocalizationManager>([](ILocalizationManager* m) { m->OnSwapLanguage(0); });
  EXPECT_EQ(title.Text->text, "Spielen");  // unregistered while disabled
}

TEST_F(LocalizationTest, TextBeforeTheFirstFontShowsWhenTheFontArrives) {
  engine::GameObject& holder = scene.CreateGameObject("Label");
  holder.AddComponent<engine::Text>();
  auto& label = holder.AddComponent<TMPProWithTextAndFont>();  // enabled before any manager: not registered
  // The label holds the text back while it has no font; SetFont then shows what was kept.
  label.SetText("early");
  EXPECT_EQ(label.Text->text, "");
  label.SetFont(bodyEn);
  EXPECT_EQ(label.Text->text, "early");
}

TEST_F(LocalizationTest, OnOffTextSplitsAtBarsDroppingEmptyParts) {
  engine::GameObject& holder = scene.CreateGameObject("Switch");
  auto& sw = holder.AddComponent<TMPProWithFontOnOff>();
  struct Case {
    const char* text;
    const char* on;
    const char* off;
  };
  // Without dropping the empty part, On||Off would get an empty off text. The same switch serves
  // all cases, so Only also shows that the Off of the case before is cleared.
  for (Case c : {Case{"On||Off", "On", "Off"}, Case{"On|Off", "On", "Off"}, Case{"Only", "Only", ""}, Case{"", "", ""}}) {
    sw.SetText(c.text);
    EXPECT_EQ(sw.TextOn, c.on) << c.text;
    EXPECT_EQ(sw.TextOff, c.off) << c.text;
  }
}

TEST_F(LocalizationTest, BadTranslationContentIsAnError) {
  // The key a occurs twice, and neither text may silently win.
  EXPECT_THROW(TranslateSerialization().Serialize(R"([{"key":"a","text":"1"},{"key":"a","text":"2"}])"),
               std::invalid_argument);
  LocalizationManager& m = Make();
  engine::GameObject& holder = scene.CreateGameObject("Glow");
  // An inactive holder keeps the view from registering itself before its textType is set, so the
  // explicit call below is the one that must throw.
  holder.SetActive(false);
  auto& glow = holder.AddComponent<TMPProWithTextAndFont>();
  glow.textType = TextType::GlowText;  // no font of this type in English
  EXPECT_THROW(m.RegisterElementInList(&glow), std::invalid_argument);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The translators' table tool: the texts of a translated table, line by line, into a translation.
TEST(TranslationTableTest, TheTablesLinesBecomeTheTextsInTheTranslationsOrder) {
  testing::TempFolder folder;
  const std::string asset =
      R"([{"key":"play","text":"Play"},{"key":"music","text":"Music on|Music off"},{"key":"done","text":"Done"}])";
  // The first table has two lines for three entries, so done keeps Done. The second has four, so
  // Encore is left over.
  struct Case {
    const char* table;
    std::vector<std::string> texts;
  };
  // Fewer lines than entries leave the rest as they were; more lines than entries are not used; a
  // table written on another system keeps no carriage returns.
  for (const Case& c :
       {Case{"Jugar\nMúsica sí|Música no\n", {"Jugar", "Música sí|Música no", "Done"}},
        Case{"Jouer\r\nMusique|Silence\r\nFini\r\nEncore\r\n", {"Jouer", "Musique|Silence", "Fini"}}}) {
    ASSERT_TRUE(engine::Files::WriteAllText(folder / "forLoad.json", c.table));
    TranslateSerialization tool({.linesFile = folder / "forLoad.json", .outputFile = folder / "out.json"});
    engine::ScopedLogCapture log;
    // The switch is static, so its earlier value is restored after the call instead of being
    // assumed to be off.
    const bool wasEnabled = DebugLog::Enable();
    DebugLog::SetEnable(true);
    tool.TranslateFromTranslationTableInJson(asset);
    DebugLog::SetEnable(wasEnabled);
    EXPECT_TRUE(
        std::any_of(log.Lines().begin(), log.Lines().end(), [](const auto& l) { return l.text == "ol"; }));
    const std::optional<std::string> written = engine::Files::ReadAllText(folder / "out.json");
    ASSERT_TRUE(written);
    // Serialize turns JSON text into a Translation, so the output is compared by key and its
    // layout does not matter. The size check catches an entry lost or added.
    const Translation out = tool.Serialize(*written);
    ASSERT_EQ(out.TextByKeys.size(), 3u);
    EXPECT_EQ(out.TextByKeys.at("play"), c.texts[0]);
    EXPECT_EQ(out.TextByKeys.at("music"), c.texts[1]);
    EXPECT_EQ(out.TextByKeys.at("done"), c.texts[2]);
  }
}

TEST(TranslationTableTest, NothingIsWrittenWhenTheTableOrTheTranslationCannotBeRead) {
  testing::TempFolder folder;
  TranslateSerialization missing({.linesFile = folder / "forLoad.json", .outputFile = folder / "out.json"});
  EXPECT_FALSE(missing.WriteTranslationTable(R"([{"key":"a","text":"A"}])"));
  // WriteTranslationTable reports the missing file in its returned status, whereas
  // TranslateFromTranslationTableInJson has to log it. Capturing only from here ties the error to
  // the second call.
  engine::ScopedLogCapture log;
  missing.TranslateFromTranslationTableInJson(R"([{"key":"a","text":"A"}])");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot be read"));
  EXPECT_FALSE(std::filesystem::exists(folder / "out.json"));

  // Now the lines can be read but the translation is an object instead of an array. The output
  // must still be absent afterwards, so the translation has to be checked before anything is
  // written.
  ASSERT_TRUE(engine::Files::WriteAllText(folder / "forLoad.json", "Uno\n"));
  TranslateSerialization broken({.linesFile = folder / "forLoad.json", .outputFile = folder / "out.json"});
  const engine::Status status = broken.WriteTranslationTable(R"({"key":"a"})");
  EXPECT_FALSE(status);
  EXPECT_NE(status.Message().find("no list of keys and texts"), std::string::npos) << status.Message();
  EXPECT_FALSE(std::filesystem::exists(folder / "out.json"));
}

}  // namespace
}  // namespace game
