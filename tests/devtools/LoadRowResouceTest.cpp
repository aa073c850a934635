/*
 * Drives the developer's test row through its buttons and checks what its label, preview and the
 * shared loader's hold count show after loading and unloading doll sets. The loader is static and
 * shared by the rows, so the fixture resets it around each test, copies the sample bundles to
 * where built-in ones are read, and collects their names. AddRow builds and starts a row,
 * PressLoad loads through it, and Held reads how many holds a set has.
 */
#include "devtools/LoadRowResouce.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/DebugLog.h"
#include "tests/content/ContentTestSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;

/// Test rows over the built-in copies of the generated sample content's doll sets.
class LoadRowResouceTest : public contenttest::ContentFixture {
 protected:
  // The base set-up comes first because the copying below writes under root_. The shared loader is
  // dropped as well, so that the first row of each test makes its own.
  void SetUp() override {
    ContentFixture::SetUp();
    EventBus::ResetForTests();
    LoadRowResouce::ResetSharedLoader();
    // The sample content hosts its sets on the server; the rows read built-in copies, so they go there.
    const fs::path hosted = fs::path(DOLLSALON_SAMPLE_CONTENT) / "host" / "bundles" / "dollset";
    ASSERT_TRUE(fs::is_directory(hosted)) << hosted;
    for (const auto& entry : fs::directory_iterator(hosted)) {
      const std::string file = entry.path().filename().string();
      const std::string suffix = std::string("_dollset") + std::string(AssetLoaderHelper::kBundleExtension);
      // Keeps files that end in the bundle suffix and have something before it: a file called
      // "abc" plus the suffix yields the set name "abc", while a file named just like the suffix
      // is skipped.
      if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
      setNames.push_back(file.substr(0, file.size() - suffix.size()));
      fs::copy_file(entry.path(), root_ / "streaming" / file);
    }
    // Directory iteration has no defined order; sorting makes setNames[0] and setNames[1] the same
    // sets on every run.
    std::sort(setNames.begin(), setNames.end());
    ASSERT_GE(setNames.size(), 2u) << "the sample content has doll sets";
  }
  void TearDown() override {
    // The loader is released while the scene and the bus still exist, and the base fixture, set up
    // first, is taken down last.
    LoadRowResouce::ResetSharedLoader();
    scene.Clear();
    EventBus::ResetForTests();
    ContentFixture::TearDown();
  }

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& go = scene.CreateGameObject(name, &parent.transform());
    go.AddComponent<engine::RectTransform>();
    return go;
  }
  /// A row with its label, preview, two buttons and a progress bar, started as the scene would.
  LoadRowResouce& AddRow(const std::string& setName) {
    engine::GameObject& go = scene.CreateGameObject("Row");
    go.AddComponent<engine::RectTransform>();
    LoadRowResouce& row = go.AddComponent<LoadRowResouce>();
    row.label = &Child(go, "Label").AddComponent<engine::Text>();
    row.preview = &Child(go, "Preview").AddComponent<engine::Image>();
    row.loadButton = &Child(go, "Load").AddComponent<engine::Button>();
    row.unloadButton = &Child(go, "Unload").AddComponent<engine::Button>();
    row.groupProgress = &Child(go, "Progress").AddComponent<GroupProgress>();
    row.dollSetName = setName;
    // The starts run after all fields are set, because starting is when the first row makes the
    // shared loader.
    scene.RunStarts();
    return row;
  }
  /// Presses the row's load button and steps frames until its label shows something new.
  void PressLoad(LoadRowResouce& row) {
    const std::string before = row.label->text;
    row.loadButton->onClick.Invoke();
    // A changed label is the sign that loading is done. After 120 frames the wait ends without
    // failing, so callers check the result themselves; a load that fails leaves the label alone
    // and would use up the whole wait.
    driver_.StepUntil([&] { return row.label->text != before; }, 120);
  }
  // Needs a row that has started, since SharedLoader is null before that.
  size_t Held(const std::string& setName) const { return LoadRowResouce::SharedLoader()->HeldCount(setName); }

  engine::Scene scene;
  std::vector<std::string> setNames;
};

TEST_F(LoadRowResouceTest, ARowLoadsTheNamedSetByDefault) {
  EXPECT_STREQ(LoadRowResouce::kDefaultDollSet, "cyberpank_001");
  EXPECT_EQ(LoadRowResouce().dollSetName, "cyberpank_001");
  EXPECT_EQ(LoadRowResouce::SharedLoader(), nullptr) << "made by the first row that starts";
}

TEST_F(LoadRowResouceTest, LoadShowsTheSetsNumbersAndPreviewAndUnloadLetsThemGo) {
  const std::string set = setNames[0];
  LoadRowResouce& row = AddRow(set);
  ASSERT_NE(LoadRowResouce::SharedLoader(), nullptr);
  EXPECT_EQ(row.groupProgress->Groups().count("dollset"), 1u) << "the shared loader reports to the first row";

  PressLoad(row);
  ASSERT_TRUE(row.dollSet);
  EXPECT_EQ(row.dollSet->name, set + "_stickerset");
  // This handle keeps the sprite object in memory after the unload, so IsDestroyed can still be
  // asked and the sprite of a later load cannot turn up at the same address.
  std::shared_ptr<engine::Sprite> sprite = row.preview->sprite;
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->Name(), row.dollSet->json["dollPreviewButton"].get<std::string>());
  EXPECT_EQ(sprite->Name(), set + "_button");
  ASSERT_TRUE(sprite->GetTexture());
  const uint64_t texture = sprite->GetTexture()->Id();
  // The first two numbers are given out in order of first sight, so a fresh loader starts with 1
  // and 2; the third is the texture's own id.
  EXPECT_EQ(row.label->text, "a:1\ns:2\nt:" + std::to_string(texture));
  EXPECT_EQ(Held(set), 1u);

  // A second row on the same set shares the loaded objects, so it shows the same numbers.
  LoadRowResouce& second = AddRow(set);
  PressLoad(second);
  EXPECT_EQ(second.label->text, row.label->text);
  EXPECT_EQ(second.preview->sprite, sprite);
  // Each row's load adds a hold, so two unloads are needed before the set goes.
  EXPECT_EQ(Held(set), 2u);

  row.unloadButton->onClick.Invoke();
  driver_.Step(2);
  EXPECT_EQ(Held(set), 1u);
  EXPECT_FALSE(sprite->IsDestroyed()) << "the other row still holds the set";
  second.unloadButton->onClick.Invoke();
  driver_.Step(2);
  EXPECT_EQ(Held(set), 0u);
  EXPECT_TRUE(sprite->IsDestroyed()) << "the last release unloads the set with what was taken from it";

  // Loaded again, the set comes with new objects and new numbers.
  PressLoad(row);
  ASSERT_TRUE(row.preview->sprite);
  EXPECT_NE(row.preview->sprite, sprite);
  const uint64_t newTexture = row.preview->sprite->GetTexture()->Id();
  EXPECT_NE(newTexture, texture);
  // The numbers 1 and 2 are not given again: the reloaded objects are new ones and get 3 and 4.
  EXPECT_EQ(row.label->text, Format(LoadRowResouce::kLabelFormat, 3, 4, newTexture));
}

TEST_F(LoadRowResouceTest, RowsOnDifferentSetsHoldThemApart) {
  LoadRowResouce& first = AddRow(setNames[0]);
  LoadRowResouce& second = AddRow(setNames[1]);
  PressLoad(first);
  PressLoad(second);
  ASSERT_TRUE(first.preview->sprite && second.preview->sprite);
  EXPECT_EQ(second.preview->sprite->Name(), setNames[1] + "_button");
  EXPECT_NE(first.label->text, second.label->text);
  second.Unload();
  driver_.Step(2);
  EXPECT_EQ(Held(setNames[0]), 1u);
  EXPECT_EQ(Held(setNames[1]), 0u);
  EXPECT_FALSE(first.preview->sprite->IsDestroyed());
}

TEST_F(LoadRowResouceTest, ASetThatIsNotThereIsLoggedAndTheRowKeepsItsLabel) {
  LoadRowResouce& row = AddRow("nobody_sticker");
  row.label->text = "before";
  engine::ScopedLogCapture log;
  row.loadButton->onClick.Invoke();
  // A fixed number of frames, because a failed load changes nothing that PressLoad could wait for.
  driver_.Step(10);
  EXPECT_EQ(row.label->text, "before");
  EXPECT_FALSE(row.dollSet);
  EXPECT_FALSE(row.preview->sprite);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "test row: doll set 'nobody_sticker' could not be loaded"));
}

}  // namespace
}  // namespace game
