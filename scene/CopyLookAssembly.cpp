// The copy-look challenges' managers and their parts on the dress-up and photo screens. The pop-ups and
// main-menu buttons of the sticker sets and of dress like the winner are made by their own assemblies.

#include "scene/CopyLookAssembly.h"

#include "app/prefs/GameDataManager.h"
#include "content/loaders/DownloadManager.h"
#include "contests/dresslike/DressLikeWinnerManager.h"
#include "contests/weekly/ContestManager.h"
#include "dressup/copylook/CopyLookViews.h"
#include "dressup/copylook/DressUpByExampleController.h"
#include "dressup/pets/PetParent.h"
#include "dressup/doll/DollHolder.h"
#include "dressup/screen/DressUpController.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "progression/stickers/StickersDollSetsManager.h"
#include "scene/CopyLookPopUps.h"
#include "scene/ProgressArt.h"

namespace game {

namespace {

// Anchors the object to one point, so the size delta is its plain size and the position runs from
// that point to its centre. An anchor of {0.5, 1} with position {0, -330} and height 140 therefore
// covers the band from 260 to 400 units below the parent's top edge.
engine::GameObject& UiObject(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                             engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& go = scene.CreateGameObject(name, &parent);
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return go;
}

/// A soft round glow behind the doll: the shine of a matching choice.
std::shared_ptr<engine::Sprite> ShineSprite(int size) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, "copylook_shine");
  engine::PixelPainter paint(*texture);
  const float s = static_cast<float>(size);
  for (int ring = 0; ring < 6; ++ring) {
    // The discs go from largest to smallest, so each lands inside the ones before it and the
    // middle gets the most layers. At size 256 the radius falls from about 123 pixels to 46 while
    // the alpha climbs from 0.12 to 0.42.
    const float r = s * (0.48f - 0.06f * static_cast<float>(ring));
    paint.Circle({s / 2, s / 2}, r, {1.0f, 0.95f, 0.6f, 0.12f + 0.06f * static_cast<float>(ring)});
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "copylook_shine");
}

}  // namespace

// Reads builtIn.dollSets from content.json in the given folder. A missing file, text that does not
// parse and an index of another shape all end the same way: one warning and an empty list, so the
// caller needs no error handling of its own.
std::vector<std::string> BuiltInStickerSets(const std::string& sampleContentDir) {
  std::vector<std::string> names;
  // No folder is a normal setup, so it gives an empty list without the warning below.
  if (sampleContentDir.empty()) return names;
  std::optional<std::string> text =
      engine::Files::ReadAllText(engine::Files::Combine(sampleContentDir, "content.json"));
  std::optional<engine::Json> index = text ? engine::ParseJson(*text) : std::nullopt;
  // Points into index, so index has to stay alive and unchanged until the loop is done.
  const engine::Json* list = nullptr;
  // Each level is checked before it is looked into, so no lookup meets a missing key or a value
  // that is not an object.
  if (index && index->is_object() && index->contains("builtIn") && (*index)["builtIn"].is_object() &&
      (*index)["builtIn"].contains("dollSets")) {
    list = &(*index)["builtIn"]["dollSets"];
  }
  if (list == nullptr || !list->is_array()) {
    engine::PlatformLog::Warning("scene: the sample content lists no built-in sticker doll sets");
    return names;
  }
  for (const engine::Json& name : *list) {
    // Entries that are not strings are dropped one by one and the rest stay usable. Order and
    // duplicates are kept as listed.
    if (name.is_string()) names.push_back(name.get<std::string>());
  }
  return names;
}

// Makes one star in its unlit state. The photo screen's panel and the pop-ups' star rows both
// build theirs here, so a change shows in all of them.
ResultStar& MakeResultStar(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                           engine::Vec2 anchor, engine::Vec2 position, float size) {
  // Both sprites are drawn on the first call and shared by every later star. They are 128 pixels
  // whatever size is asked for; the size argument only sets the rectangle.
  static const std::shared_ptr<engine::Sprite> active =
      StarSprite(128, {1.0f, 0.78f, 0.2f, 1}, "result_star");
  static const std::shared_ptr<engine::Sprite> inactive =
      StarSprite(128, {0.85f, 0.8f, 0.86f, 1}, "result_star_off");
  engine::GameObject& go = UiObject(scene, name, parent, anchor, position, {size, size});
  auto& image = go.AddComponent<engine::Image>();
  image.sprite = inactive;
  image.preserveAspect = true;
  // A star takes no taps, so one lying over a button leaves the tap to that button.
  image.raycastTarget = false;
  auto& star = go.AddComponent<ResultStar>();
  star.starImage = &image;
  star.activeSprite = active;
  star.inactiveSprite = inactive;
  return star;
}

// Builds the managers first, then the parts of the two screens, and the pop-ups last. A screen
// that lacks its canvas or doll place costs only its own parts: their pointers stay null, a
// warning is logged and the rest is still built.
CopyLookParts BuildCopyLook(engine::Scene& scene, const CopyLookServices& services,
                            DressUpController& dressUp, ScreenShotScreenController& photo,
                            PopUpManager& popUps, PopUpHolder& menuPopUps, Settings::MainMenuSettings& menu) {
  CopyLookParts parts;

  engine::GameObject& stickersObject = scene.CreateGameObject("StickersDollSetsManager");
  // The object is inactive while its manager is added and filled, so the manager wakes at
  // SetActive(true) with its fields already set. Activating it sooner would start it without its
  // set names and game data.
  stickersObject.SetActive(false);
  parts.stickers = &stickersObject.AddComponent<StickersDollSetsManager>();
  parts.stickers->dollSetsLocal = BuiltInStickerSets(services.sampleContentDir);
  parts.stickers->gameData = services.gameData;
  stickersObject.SetActive(true);

  engine::GameObject& winnerObject = scene.CreateGameObject("DressLikeWinnerManager");
  winnerObject.SetActive(false);
  DressLikeWinnerManager& winner = winnerObject.AddComponent<DressLikeWinnerManager>();
  // Keeps the address of data held by the game data manager, which must therefore outlive its use
  // here. Without game data the pointer is null.
  winner.dressLikeWinnerData =
      services.gameData != nullptr ? &services.gameData->DressLikeWinnerData() : nullptr;
  winner.clock = services.clock;
  if (services.contest != nullptr) {
    // The lambda holds a Ref instead of the raw pointer because it may run long after this
    // function, when the contest may be gone. With no contest at all, topContestants stays unset.
    engine::Ref<ContestManager> contest(services.contest);
    winner.topContestants = [contest]() -> engine::Task<std::vector<std::string>> {
      if (ContestManager* c = contest.Get()) return c->GetTopContestants();
      // A contest that has gone away gives a finished task with no names, so the one waiting gets
      // an empty result and no error.
      return engine::Task<std::vector<std::string>>::FromResult(std::vector<std::string>{});
    };
  }
  winner.loadDollImage = [](std::string url) -> engine::Task<Data::DollPreviewWithTextData> {
    // The loader is looked up at each call, not once at assembly, so one that is set up later is
    // still found. If there is none, the error travels inside the task and shows up where its
    // result is taken.
    DollImagePreviewLoader* loader = DownloadManager::DollImagePreviewLoader();
    if (loader == nullptr) {
      return engine::Task<Data::DollPreviewWithTextData>::FromException(
          std::make_exception_ptr(std::runtime_error("no doll-image loader in the game")));
    }
    return loader->LoadDollImage(std::move(url));
  };
  winnerObject.SetActive(true);
  parts.dressLikeWinner = &winner;

  // The dress-up screen: the example doll where the player's doll stands, hidden until the toggle is held.
  engine::GameObject& dressUpRoot = dressUp.gameObject();
  engine::GameObject* dollPlace = dressUp.dressUpSettings.parentForDoll.Get();
  engine::Transform* canvas = dressUpRoot.transform().Find("DressUpCanvas");
  if (dollPlace != nullptr && canvas != nullptr) {
    engine::GameObject& controllerObject =
        scene.CreateGameObject("DressUpByExample", &dressUpRoot.transform());
    auto& example = controllerObject.AddComponent<DressUpByExampleController>();
    // Placed under the player's doll place, so the example follows that place's position and
    // scale, while its controller sits on the screen's root, outside the holder that gets hidden.
    engine::GameObject& exampleObject = scene.CreateGameObject("ExampleDollHolder", &dollPlace->transform());
    auto& holder = exampleObject.AddComponent<DollHolder>();
    engine::GameObject& petPlace = scene.CreateGameObject("PetPlace", &exampleObject.transform());
    // Her pet where the player's doll has hers.
    petPlace.AddComponent<PetParent>();
    holder.petTransform = &petPlace;
    engine::GameObject& animationPlace = scene.CreateGameObject("AnimationPlace", &exampleObject.transform());
    holder.animationTransform = &animationPlace;
    exampleObject.SetActive(false);
    example.exampleDollHolder = &holder;

    engine::GameObject& shine = scene.CreateGameObject("Shine", &dollPlace->transform());
    shine.transform().SetLocalPosition({0, 3.2f, 1});
    auto& shineSprite = shine.AddComponent<engine::SpriteRenderer>();
    shineSprite.sprite = ShineSprite(256);
    // The negative order draws the glow behind sprites of the same layer that have a higher one,
    // such as the default 0.
    shineSprite.sortingOrder = -10;
    shine.transform().SetLocalScale({3, 3, 1});
    shine.SetActive(false);
    example.shineAnimation = &shine;

    // The toggle: a card with the example's picture at the right edge, under the top buttons, clear of the
    // palette's close button and bars.
    engine::GameObject& toggleObject =
        UiObject(scene, "ExampleDollToggle", *canvas, {1, 1}, {-130, -350}, {200, 240});
    auto& card = toggleObject.AddComponent<engine::Image>();
    card.color = {1.0f, 0.97f, 0.99f, 0.95f};
    engine::GameObject& pictureObject =
        UiObject(scene, "Picture", toggleObject.transform(), {0.5f, 0.5f}, {0, 0}, {184, 224});
    auto& picture = pictureObject.AddComponent<engine::Image>();
    // The picture leaves touches to the card under it, which carries the toggle. It is 16 units
    // smaller each way, so an 8-unit border of the card shows.
    picture.raycastTarget = false;
    auto& toggle = toggleObject.AddComponent<ExampleDollToggle>();
    toggle.dollPreviewImage = &picture;
    toggleObject.SetActive(false);
    example.exampleDollToggle = &toggle;
    dressUp.dressUpByExampleController = &example;
    parts.example = &example;
  } else {
    engine::PlatformLog::Warning(
        "scene: the dress-up screen has no doll place or canvas; no copy-look example");
  }

  // The photo screen: five result stars over the doll, filled after the scan.
  engine::Transform* photoRoot = photo.transform().parent();
  // The canvas is looked up beside the photo controller, through their common parent. A controller
  // without a parent counts as having no canvas.
  engine::Transform* photoCanvas = photoRoot != nullptr ? photoRoot->Find("ScreenShotCanvas") : nullptr;
  if (photoCanvas != nullptr) {
    engine::GameObject& panelObject =
        UiObject(scene, "ScanningResultPanel", *photoCanvas, {0.5f, 1}, {0, -330}, {700, 140});
    auto& panel = panelObject.AddComponent<ScanningResultPanel>();
    for (int i = 0; i < 5; ++i) {
      // The centres run from -260 to 260 in steps of 130. Stars 120 wide leave gaps of 10 and take
      // 640 of the panel's 700 units. The order in the list is left to right.
      panel.stars.push_back(&MakeResultStar(scene, panelObject.transform(), "Star" + std::to_string(i),
                                            {0.5f, 0.5f}, {-260.0f + 130.0f * static_cast<float>(i), 0},
                                            120));
    }
    panelObject.SetActive(false);
    // The scanner goes on the photo controller's own object, not on the panel, because the panel
    // is inactive until there is a result and would keep the scanner inactive with it.
    auto& scanner = photo.gameObject().AddComponent<DollScannerController>();
    scanner.scanningResultPanel = &panel;
    photo.dollScannerController = &scanner;
    parts.scanner = &scanner;
    parts.resultPanel = &panel;
  } else {
    engine::PlatformLog::Warning("scene: the photo screen has no canvas; copy-look looks are not scanned");
  }

  // Must come after the managers are made: it hands parts.stickers and parts.dressLikeWinner to
  // the pop-ups and buttons, then writes its own pointers into the same parts.
  PlaceCopyLookPopUps(scene, popUps, menuPopUps, menu, parts);
  return parts;
}

}  // namespace game
