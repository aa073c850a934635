/*
 * Builds small bundles holding one template each, writes them to the streaming folder and lets
 * DollAssetsLoader place copies under parent_. The loader reaches the test's scene and component
 * registry through AssetLoaderHelper's settings, so SetUp has to configure them before a loader
 * runs. The tests compare the task's result or error, the children of parent_ in order, and the
 * reference counts of main-menu bundles, which are back at zero after a failure or a cancel as
 * well as after success.
 */
#include <gtest/gtest.h>

#include "content/loaders/DollAssetsLoader.h"
#include "engine/assets/EngineComponents.h"
#include "engine/core/Scene.h"
#include "menu/DollInMainMenu.h"
#include "tests/content/ContentTestSupport.h"

namespace game {
namespace {

// Its resources stay empty, so there are no server addresses and the dolls come from the streaming
// folder.
class NoDollList : public IDollListLoader {
 public:
  std::optional<game::DollsResources>& DollsResources() override { return resources; }
  std::optional<game::DollsResources> resources;
};

// Cancels a source as soon as a copy of its object wakes: the menu going away right after a doll is
// placed.
class CancelWhenPlaced : public engine::ComponentT<CancelWhenPlaced> {
 public:
  // Static because the component that wakes is a copy made from the bundle, which the test cannot
  // reach to hand it a pointer. The test that sets it must clear it before its token source goes
  // out of scope.
  static inline engine::CancellationTokenSource* source = nullptr;

 protected:
  void Awake() override {
    if (source != nullptr) source->Cancel();
  }
};

// The screens take their dolls from the loader: whatever it places is a copy of the bundle's template
// under the parent it is given, and the bundle is released again once the copy is made.
class DollSpawnTest : public contenttest::ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    engine::RegisterEngineComponents(components_);
    components_.Register<DollInMainMenu>("DollInMainMenu");
    components_.Register<CancelWhenPlaced>("CancelWhenPlaced");
    // Starting from the current settings keeps the web and the download cache the base fixture
    // set; only the asset context is replaced.
    AssetLoaderSettings settings = AssetLoaderHelper::Settings();
    settings.assetContext = {&scene_, &components_, nullptr};
    AssetLoaderHelper::Configure(settings);
    parent_ = &scene_.CreateGameObject("Dolls").transform();
  }

  /// A bundle whose template `templateName` carries a carousel doll called `doll` (none when empty).
  std::vector<uint8_t> DollBundle(const std::string& bundle, const std::string& templateName, const std::string& doll) {
    // The original is built in a scene of its own that ends with this call, so it cannot be
    // mistaken for a placed copy in scene_.
    engine::Scene authoring;
    engine::GameObject& root = authoring.CreateGameObject(templateName);
    if (!doll.empty()) root.AddComponent<DollInMainMenu>().SetUniqueName(doll);
    if (cancelsWhenPlaced) root.AddComponent<CancelWhenPlaced>();
    engine::BundleBuilder builder(bundle);
    EXPECT_TRUE(builder.AddTemplate(templateName, root, components_));
    std::string error;
    auto bytes = builder.Build(&error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(std::vector<uint8_t>{});
  }
  void WriteMainMenuDoll(const std::string& name, const std::string& templateName) {
    WriteBuiltIn(name + "mainmenu.dsb", DollBundle(name + "mainmenu", templateName, name));
  }
  static std::string BuiltInKey(const std::string& name) {
    return LocalPathStorage::GetStreamingAssetFolderLocation(name + "mainmenu.dsb", "dollsmainmenu");
  }
  std::vector<std::string> PlacedNames() const {
    std::vector<std::string> names;
    for (engine::Transform* child : parent_->children()) {
      auto* doll = child->gameObject().GetComponent<DollInMainMenu>();
      // A child without the component is listed too, so an unexpected object under the parent
      // makes the comparison fail.
      names.push_back(doll != nullptr ? doll->uniqueName() : "<no doll>");
    }
    return names;
  }

  engine::Scene scene_;
  engine::Scene::ScopedCurrent current_{scene_};
  engine::ComponentRegistry components_;
  engine::Transform* parent_ = nullptr;
  NoDollList list_;
  bool cancelsWhenPlaced = false;
};

TEST_F(DollSpawnTest, TheBuiltInStartDollsArePlacedInTheirOrderAndTheirBundlesReleased) {
  WriteMainMenuDoll("anna", "annaMainMenu");
  WriteMainMenuDoll("bea", "beaMainMenu");
  DollAssetsLoader loader(list_, kBase);
  // The request order is the reverse of the order the files were written in, so the result shows
  // which one is followed.
  auto spawn = loader.SpawnLocalDollsInMainMenu({"bea", "anna"}, parent_, {});
  Finish(spawn);
  ASSERT_FALSE(spawn.IsFaulted());
  ASSERT_EQ(spawn.GetResult().size(), 2u);
  EXPECT_EQ(spawn.GetResult()[0]->uniqueName(), "bea");
  EXPECT_EQ(spawn.GetResult()[1]->uniqueName(), "anna");
  EXPECT_EQ(PlacedNames(), (std::vector<std::string>{"bea", "anna"}));
  EXPECT_EQ(AssetLoaderHelper::RefCount(BuiltInKey("anna")), 0);
  EXPECT_EQ(AssetLoaderHelper::RefCount(BuiltInKey("bea")), 0);
}

TEST_F(DollSpawnTest, AStartDollWithoutHerTemplateStopsTheListAndKeepsTheDollsBeforeHer) {
  WriteMainMenuDoll("anna", "annaMainMenu");
  WriteMainMenuDoll("bea", "someoneElse");  // the template has the wrong name
  // Cleo's bundle has the right template and comes after the faulty one: her absence below shows
  // that the list stopped, not that she could not load.
  WriteMainMenuDoll("cleo", "cleoMainMenu");
  DollAssetsLoader loader(list_, kBase);
  auto spawn = loader.SpawnLocalDollsInMainMenu({"anna", "bea", "cleo"}, parent_, {});
  Finish(spawn);
  ASSERT_TRUE(spawn.IsFaulted());
  EXPECT_THROW(spawn.GetResult(), MissingReferenceError);
  EXPECT_EQ(PlacedNames(), std::vector<std::string>{"anna"});
  EXPECT_EQ(AssetLoaderHelper::RefCount(BuiltInKey("bea")), 0) << "released although it failed";
}

TEST_F(DollSpawnTest, ACancelAfterTheFirstStartDollReturnsHerOnlyAndReleasesTheSecondBundle) {
  // DollBundle reads the flag while building, so only anna's template gets the component. Copying
  // her wakes it and cancels the token before bea is placed; the task then ends normally with the
  // one doll already there.
  cancelsWhenPlaced = true;
  WriteMainMenuDoll("anna", "annaMainMenu");
  cancelsWhenPlaced = false;
  WriteMainMenuDoll("bea", "beaMainMenu");
  engine::CancellationTokenSource cancel;
  CancelWhenPlaced::source = &cancel;
  DollAssetsLoader loader(list_, kBase);
  auto spawn = loader.SpawnLocalDollsInMainMenu({"anna", "bea"}, parent_, cancel.Token());
  Finish(spawn);
  // Cleared before the first ASSERT, which may return early and leave a later test with a pointer
  // to a destroyed local.
  CancelWhenPlaced::source = nullptr;
  ASSERT_FALSE(spawn.IsFaulted());
  ASSERT_EQ(spawn.GetResult().size(), 1u);
  EXPECT_EQ(spawn.GetResult()[0]->uniqueName(), "anna");
  EXPECT_EQ(PlacedNames(), std::vector<std::string>{"anna"});
  EXPECT_EQ(AssetLoaderHelper::RefCount(BuiltInKey("bea")), 0);
}

TEST_F(DollSpawnTest, OneMainMenuDollIsACopyOfHerTemplateUnderTheParent) {
  WriteMainMenuDoll("anna", "annaMainMenu");
  // The template has the expected name but no DollInMainMenu, so the failure comes from the
  // component and not from the template's name.
  WriteBuiltIn("beamainmenu.dsb", DollBundle("beamainmenu", "beaMainMenu", ""));
  DollAssetsLoader loader(list_, kBase);

  auto anna = loader.SpawnDollToMainMenu("anna", parent_);
  Finish(anna);
  ASSERT_FALSE(anna.IsFaulted());
  ASSERT_NE(anna.GetResult().Get(), nullptr);
  EXPECT_EQ(anna.GetResult()->transform().parent(), parent_);
  EXPECT_EQ(anna.GetResult()->uniqueName(), "anna");
  EXPECT_EQ(AssetLoaderHelper::RefCount(BuiltInKey("anna")), 0);

  // A template without the carousel doll, and a doll with no bundle at all, are errors the menu sees.
  auto bea = loader.SpawnDollToMainMenu("bea", parent_);
  Finish(bea);
  EXPECT_THROW(bea.GetResult(), MissingReferenceError);
  auto nobody = loader.SpawnDollToMainMenu("nobody", parent_);
  Finish(nobody);
  EXPECT_THROW(nobody.GetResult(), MissingReferenceError);
  // Neither failed spawn leaves an object under the parent.
  EXPECT_EQ(PlacedNames(), std::vector<std::string>{"anna"});
  EXPECT_EQ(AssetLoaderHelper::RefCount(BuiltInKey("bea")), 0);
}

TEST_F(DollSpawnTest, TheCareAndDressUpDollsAreCopiesAndAMissingDressUpBundleGivesNone) {
  WriteBuiltIn("annaskinningcare.dsb", DollBundle("annaskinningcare", "annaSkinningCare", ""));
  WriteBuiltIn("annadressup.dsb", DollBundle("annadressup", "annaDressUp", ""));
  WriteBuiltIn("beadressup.dsb", DollBundle("beadressup", "notBea", ""));
  DollAssetsLoader loader(list_, kBase);

  auto care = loader.SpawnSkinningCareDoll("anna", parent_, {});
  Finish(care);
  ASSERT_FALSE(care.IsFaulted());
  ASSERT_NE(care.GetResult().Get(), nullptr);
  EXPECT_EQ(care.GetResult()->transform().parent(), parent_);
  EXPECT_EQ(care.GetResult()->name(), "annaSkinningCare(Clone)");

  auto dressUp = loader.SpawnDressUpDoll("anna", parent_, {});
  Finish(dressUp);
  ASSERT_FALSE(dressUp.IsFaulted());
  ASSERT_NE(dressUp.GetResult().Get(), nullptr);
  EXPECT_EQ(dressUp.GetResult()->transform().parent(), parent_);

  auto none = loader.SpawnDressUpDoll("cleo", parent_, {});
  Finish(none);
  ASSERT_FALSE(none.IsFaulted()) << "no bundle is no doll, not an error";
  EXPECT_EQ(none.GetResult().Get(), nullptr);
  // A bundle that exists but lacks the template named after the doll is an error, unlike the
  // absent bundle above, which gives a null result.
  auto wrong = loader.GetDressUpDoll("bea", {});
  Finish(wrong);
  EXPECT_THROW(wrong.GetResult(), MissingReferenceError);
  // The two children are anna's care and dress-up copies; the null and the failed result added
  // none.
  EXPECT_EQ(parent_->childCount(), 2);
}

}  // namespace
}  // namespace game
