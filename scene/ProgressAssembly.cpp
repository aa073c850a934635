/*
 * Puts the star progression together in a scene: a canvas with the award and rank-up overlays, the
 * controllers that drive them, and the progress bars in the main menu. BuildProgression makes the
 * overlays first, then the progress controller that points at them, then the rewards controller
 * and the menu bars that point at that controller. LoadProgressStatusTable reads the status rows
 * from the game folder. Something missing does not stop the build: it is logged, added to the
 * parts' problems, and the piece is left out or left unset.
 */
#include "scene/ProgressAssembly.h"

#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Slider.h"
#include "menu/MainMenuViewRoot.h"
#include "progression/AwardProgressAnimation.h"
#include "progression/NewProgressStatusAnimation.h"
#include "progression/ProgressBars.h"
#include "progression/ProgressController.h"
#include "progression/RewardsController.h"
#include "scene/PopUpKit.h"
#include "scene/ProgressArt.h"

namespace game {
namespace {

using Palette = PopUpPalette;

/// Above the screens and their pop-ups.
constexpr int kOverlaySortingOrder = 500;

// Logs before storing, because the line is moved into the list and is empty to rely on afterwards.
void Problem(ProgressParts& parts, std::string line) {
  engine::PlatformLog::Warning("progression: " + line);
  parts.problems.push_back(std::move(line));
}

// Reads a colour written as an array of four numbers. Anything else gives opaque white, and an
// entry that is not a number keeps its 1: [0.2, "x", 0.4, 1] becomes 0.2, 1, 0.4, 1.
engine::Color ColorOf(const engine::Json& value) {
  engine::Color c{1, 1, 1, 1};
  if (!value.is_array() || value.size() != 4) return c;
  float* parts[] = {&c.r, &c.g, &c.b, &c.a};
  for (size_t i = 0; i < 4; ++i) {
    if (value[i].is_number()) *parts[i] = value[i].get<float>();
  }
  return c;
}

/// A slider painted as a rounded track with a rounded fill.
engine::Slider& Bar(PopUpKit& kit, engine::GameObject& parent, const std::string& name,
                    const PopUpPlace& place, engine::Color fillColor) {
  // Unlike the age slider, this one has no knob and a fill held inside its own area, so a rim of
  // the track stays visible around it.
  engine::Image& track = kit.Rounded(parent, name, place, Palette::kSoft);
  track.pixelsPerUnitMultiplier = 2;
  engine::GameObject& object = track.gameObject();
  engine::GameObject& fillArea = kit.Ui("FillArea", object);
  engine::RectTransform& areaRect = *fillArea.GetComponent<engine::RectTransform>();
  areaRect.SetAnchors({0, 0}, {1, 1});
  // Takes 6 off every side: a bar 56 high gets a fill 44 high.
  areaRect.SetSizeDelta({-12, -12});
  engine::GameObject& fill = kit.Ui("Fill", fillArea);
  engine::RectTransform& fillRect = *fill.GetComponent<engine::RectTransform>();
  // No width of its own, so an empty bar shows no fill at all.
  fillRect.SetAnchors({0, 0}, {0, 1});
  fillRect.SetSizeDelta({0, 0});
  engine::Image& fillImage = fill.AddComponent<engine::Image>();
  fillImage.sprite = kit.Sprites().rounded;
  fillImage.type = engine::ImageType::Sliced;
  fillImage.pixelsPerUnitMultiplier = 2;
  fillImage.color = fillColor;
  fillImage.raycastTarget = false;
  engine::Slider& slider = object.AddComponent<engine::Slider>();
  slider.fillRect = &fillRect;
  // The bar only displays progress and cannot be dragged; its value is a fraction from 0 to 1.
  slider.SetInteractable(false);
  slider.SetMinValue(0);
  slider.SetMaxValue(1);
  return slider;
}

// Adds a picture that keeps its proportions and lets touches through, so the object behind it
// still gets the taps.
engine::Image& Picture(PopUpKit& kit, engine::GameObject& parent, const std::string& name,
                       const PopUpPlace& place, std::shared_ptr<engine::Sprite> sprite) {
  engine::GameObject& go = kit.Ui(name, parent);
  PopUpKit::Place(go, place);
  engine::Image& image = go.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

/// The reward bar: a star with the total beside a bar labelled "{0}/{1}".
RewardProgressBar& MakeRewardBar(PopUpKit& kit, engine::GameObject& parent, const PopUpPlace& place) {
  engine::GameObject& root = kit.Ui("RewardProgressBar", parent);
  PopUpKit::Place(root, place);
  root.AddComponent<engine::Image>().color = Palette::kWhite.WithAlpha(0);  // takes the taps
  // The bar gives up 100 on the left for the star and moves right by half of that to stay against
  // the right edge. With a place 640 wide it is 540 long and starts at 100, and the star, 110 wide
  // around 50, overlaps its start by 5.
  engine::Slider& slider =
      Bar(kit, root, "Bar", {{0.5f, 0.5f}, {50, 0}, {place.size.x - 100, 56}}, Palette::kPink);
  Picture(kit, root, "Star", {{0, 0.5f}, {50, 0}, {110, 110}},
          StarSprite(128, {1.0f, 0.78f, 0.2f, 1}, "menu_star"));
  // Made after the star so that the number is drawn on top of it.
  PopUpText& points = kit.Label(root, "Points", {{0, 0.5f}, {50, -4}, {90, 50}}, "", "0", 34, Palette::kInk);
  // A child of the bar rather than of the root, so it stays centred on the bar and not on the star
  // and bar together.
  PopUpText& label =
      kit.Label(slider.gameObject(), "Label", {{0.5f, 0.5f}, {0, 0}, {300, 50}}, "", "", 34, Palette::kInk);
  RewardProgressBar& bar = root.AddComponent<RewardProgressBar>();
  bar.progressBar = &slider;
  bar.progressText = label.Text.Get();
  bar.progressPointsText = points.Text.Get();
  return bar;
}

/// The status bar: the status name above a thin bar.
StatusProgressBar& MakeStatusBar(PopUpKit& kit, engine::GameObject& parent, const PopUpPlace& place) {
  // The bar hangs from the bottom of the place and the name from its top, so extra height only
  // widens the gap. At 130 high the bar covers 2 to 38 and the name 70 to 130.
  engine::GameObject& root = kit.Ui("StatusProgressBar", parent);
  PopUpKit::Place(root, place);
  root.AddComponent<engine::Image>().color = Palette::kWhite.WithAlpha(0);
  engine::Slider& slider = Bar(kit, root, "Bar", {{0.5f, 0}, {0, 20}, {place.size.x, 36}}, Palette::kViolet);
  engine::GameObject& nameObject = kit.Ui("StatusName", root);
  PopUpKit::Place(nameObject, {{0.5f, 1}, {0, -30}, {place.size.x, 60}});
  engine::Text& text = nameObject.AddComponent<engine::Text>();
  text.fontSize = 44;
  text.color = Palette::kInk;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  // The name is built by hand because the status bar's field needs a ProgressStatusText, which
  // kit.Label does not give.
  auto& statusText = nameObject.AddComponent<ProgressStatusText>();
  statusText.Text = &text;
  statusText.textType = TextType::Header;
  StatusProgressBar& bar = root.AddComponent<StatusProgressBar>();
  bar.progressBar = &slider;
  bar.progressStatusText = &statusText;
  return bar;
}

// Makes the full-screen root the two overlays share, hidden to begin with, and hands back its
// group and backdrop through the reference parameters. The backdrop is the first child, so what
// the caller adds later is drawn over it.
engine::GameObject& OverlayRoot(PopUpKit& kit, engine::GameObject& canvas, const std::string& name,
                                engine::CanvasGroup*& group, engine::Image*& backdrop) {
  engine::GameObject& root = kit.Ui(name, canvas);
  engine::RectTransform& rect = *root.GetComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  group = &root.AddComponent<engine::CanvasGroup>();
  // Invisible and open to touches passing through; an overlay above everything that blocked them
  // while hidden would leave the menu dead to taps.
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  engine::GameObject& dim = kit.Ui("Backdrop", root);
  // Far larger than the root, so the dimming reaches past the screen's edges whatever its shape.
  dim.GetComponent<engine::RectTransform>()->SetSizeDelta({4000, 4000});
  backdrop = &dim.AddComponent<engine::Image>();
  backdrop->color = Palette::kBackdrop;
  backdrop->SetEnabled(false);
  return root;
}

// Needs art whose skeleton was built, so both callers test art.skeleton first.
engine::SkeletonGraphic& Skeleton(PopUpKit& kit, engine::GameObject& parent, const std::string& name,
                                  const PopUpPlace& place, const ProgressSkeleton& art) {
  engine::GameObject& go = kit.Ui(name, parent);
  PopUpKit::Place(go, place);
  // Switched off before the component goes on, so nothing shows until the overlay's animation
  // turns the object on.
  go.SetActive(false);
  auto& skeleton = go.AddComponent<engine::SkeletonGraphic>();
  skeleton.raycastTarget = false;
  // The skeleton keeps the size it was drawn for instead of being scaled to its rectangle.
  skeleton.fitToRect = false;
  skeleton.loop = false;
  skeleton.SetSkeletonData(art.skeleton, art.atlas);
  return skeleton;
}

// Stacks the flying star, its points text and a reward bar on the shared overlay root. If the
// star's art fails, the overlay is still made with its text and bar, but skeletonGraphic stays
// unset and the reason goes into the parts' problems.
AwardProgressAnimation& MakeAwardOverlay(PopUpKit& kit, engine::GameObject& canvas, ProgressParts& parts) {
  engine::CanvasGroup* group = nullptr;
  engine::Image* backdrop = nullptr;
  engine::GameObject& root = OverlayRoot(kit, canvas, "AwardProgressAnimation", group, backdrop);
  auto& overlay = root.AddComponent<AwardProgressAnimation>();
  // The overlay takes a tap anywhere on it.
  backdrop->raycastTarget = true;
  overlay.canvasGroup = group;
  overlay.backgroundImage = backdrop;

  engine::GameObject& starObject = kit.Ui("FlyingStar", root);
  PopUpKit::Place(starObject, {{0.5f, 0.5f}, {0, 160}, {400, 400}});
  auto& star = starObject.AddComponent<FlyingStarAnimation>();
  ProgressSkeleton art = MakeFlyingStarArt();
  if (art.skeleton) {
    star.skeletonGraphic =
        &Skeleton(kit, starObject, "StarSkeleton", {{0.5f, 0.5f}, {0, 0}, {400, 400}}, art);
  } else {
    Problem(parts, art.error);
  }
  PopUpText& value = kit.Label(starObject, "Value", {{0.5f, 0.5f}, {0, -10}, {240, 110}}, "", "+1", 80,
                               Palette::kWhite, engine::TextAnchor::MiddleCenter, TextType::Header);
  // Hidden at first: the "value" event in the star's "open" animation marks when it is to appear.
  // It was made after the skeleton, so it is drawn over the star.
  value.gameObject().SetActive(false);
  star.valueText = value.Text.Get();
  overlay.flyingStarAnimation = &star;

  overlay.rewardProgressBar = &MakeRewardBar(kit, root, {{0.5f, 0.5f}, {0, -160}, {640, 120}});
  return overlay;
}

// Builds the rank-up burst with the status ribbon, and below it the stars block and the OK button.
// As with the award overlay, art that fails to build is recorded and the rest is still made.
NewProgressStatusAnimation& MakeRankUpOverlay(PopUpKit& kit, engine::GameObject& canvas,
                                              ProgressParts& parts) {
  engine::CanvasGroup* group = nullptr;
  engine::Image* backdrop = nullptr;
  engine::GameObject& root = OverlayRoot(kit, canvas, "NewProgressStatusAnimation", group, backdrop);
  backdrop->raycastTarget = true;
  auto& overlay = root.AddComponent<NewProgressStatusAnimation>();
  overlay.canvasGroup = group;
  overlay.backgroundImage = backdrop;

  engine::GameObject& animationObject = kit.Ui("RankUp", root);
  PopUpKit::Place(animationObject, {{0.5f, 0.5f}, {0, 200}, {800, 700}});
  auto& rankUp = animationObject.AddComponent<RankUpAnimation>();
  ProgressSkeleton art = MakeRankUpArt();
  if (art.skeleton) {
    rankUp.skeletonGraphic =
        &Skeleton(kit, animationObject, "RankUpSkeleton", {{0.5f, 0.5f}, {0, 0}, {800, 700}}, art);
  } else {
    Problem(parts, art.error);
  }
  // Lives under the animation's object, 180 below its middle. That object sits 200 above the
  // screen's middle, so the ribbon ends up 20 above it.
  engine::Image& ribbon = kit.Rounded(animationObject, "StatusRibbon", {{0.5f, 0.5f}, {0, -180}, {700, 130}},
                                      Palette::kTitleBand);
  ribbon.gameObject().SetActive(true);
  engine::GameObject& nameObject = kit.Ui("StatusName", ribbon.gameObject());
  PopUpKit::Place(nameObject, {{0.5f, 0.5f}, {0, 0}, {660, 110}});
  engine::Text& text = nameObject.AddComponent<engine::Text>();
  text.fontSize = 64;
  text.color = Palette::kWhite;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  auto& statusText = nameObject.AddComponent<ProgressStatusText>();
  statusText.Text = &text;
  statusText.textType = TextType::Header;
  // Only the name is hidden, not the ribbon behind it; the "status" event in the burst's "open"
  // animation marks when the name is to appear.
  nameObject.SetActive(false);
  rankUp.statusText = &statusText;
  overlay.rankUpAnimation = &rankUp;

  engine::Image& info =
      kit.Rounded(root, "InfoBlock", {{0.5f, 0.5f}, {0, -300}, {760, 140}}, Palette::kPanel);
  PopUpText& stars = kit.Label(info.gameObject(), "StarsText", {{0.5f, 0.5f}, {0, 0}, {720, 110}}, "", "", 48,
                               Palette::kInk);
  // Kept off until the overlay shows it. The button below is not switched off itself; the group's
  // zero alpha hides it along with the rest.
  info.gameObject().SetActive(false);
  overlay.infoBlock = &info.gameObject();
  overlay.starsText = &stars;
  engine::Button& close = kit.PillButton(root, "CloseButton", {{0.5f, 0.5f}, {0, -520}, {440, 140}}, "key.ok",
                                         "OK", Palette::kPink);
  overlay.closeButton = &close;
  return overlay;
}

}  // namespace

// Returns null when the file is missing, does not parse, has no "statuses" array or holds no
// usable row, and logs which. Rows keep the file's order; nothing here sorts them or checks for
// repeats.
std::shared_ptr<ProgressStatusConfig> LoadProgressStatusTable(const std::string& gameFolder) {
  const std::string path = engine::Files::Combine(gameFolder, "settings/progress_statuses.json");
  std::optional<std::string> text = engine::Files::ReadAllText(path);
  if (!text) {
    engine::PlatformLog::Error("progression: no status table at " + path + "; refused");
    return nullptr;
  }
  std::string error;
  std::optional<engine::Json> json = engine::ParseJson(*text, &error);
  // The tests run left to right, so "statuses" is looked up only in a document known to be an
  // object that has it. When the text parses but has the wrong shape, the error text may add
  // nothing to the log line.
  if (!json || !json->is_object() || !json->contains("statuses") || !(*json)["statuses"].is_array()) {
    engine::PlatformLog::Error("progression: the status table " + path + " cannot be read; refused " + error);
    return nullptr;
  }
  std::vector<ProgressStatus> rows;
  for (const engine::Json& row : (*json)["statuses"]) {
    // StartValue is the one field a row cannot do without: a row with "10" or 10.5 there is
    // skipped and the others are still read.
    if (!row.is_object() || !row.contains("StartValue") || !row["StartValue"].is_number_integer()) continue;
    ProgressStatus status;
    status.StartValue = row["StartValue"].get<int32_t>();
    // The remaining fields are optional; one that is absent or of the wrong type keeps the default
    // of ProgressStatus, except that a malformed colour becomes white.
    if (row.contains("RewardThreshold") && row["RewardThreshold"].is_number_integer()) {
      status.RewardThreshold = row["RewardThreshold"].get<int32_t>();
    }
    if (row.contains("TextKey") && row["TextKey"].is_string())
      status.TextKey = row["TextKey"].get<std::string>();
    if (row.contains("TextColor")) status.TextColor = ColorOf(row["TextColor"]);
    rows.push_back(std::move(status));
  }
  // A table whose rows were all skipped counts as no table, so a config that is returned has at
  // least one row.
  if (rows.empty()) {
    engine::PlatformLog::Error("progression: the status table " + path + " holds no status; refused");
    return nullptr;
  }
  return std::make_shared<ProgressStatusConfig>(std::move(rows));
}

// Keeps the addresses of gameData and clock in the controllers, so both must outlive the scene
// objects made here. The menu must already have its default button group, or the bars are left
// out.
ProgressParts BuildProgression(engine::Scene& scene, GameDataManager& gameData, const engine::IClock& clock,
                               Settings::MainMenuSettings& menu, const std::string& gameFolder) {
  ProgressParts parts;
  PopUpSprites sprites;
  PopUpKit kit(scene, sprites);

  engine::GameObject& canvasObject = scene.CreateGameObject("ProgressOverlays");
  canvasObject.AddComponent<engine::RectTransform>();
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = kOverlaySortingOrder;
  canvasObject.AddComponent<engine::CanvasScaler>();
  canvasObject.AddComponent<engine::GraphicRaycaster>();
  // The parts are passed along as well, so the overlay makers can add their own problems to the
  // same list.
  parts.awardOverlay = &MakeAwardOverlay(kit, canvasObject, parts);
  parts.rankUpOverlay = &MakeRankUpOverlay(kit, canvasObject, parts);

  engine::GameObject& controllerObject = scene.CreateGameObject("ProgressController");
  parts.controller = &controllerObject.AddComponent<ProgressController>();
  parts.controller->gameData = &gameData;
  parts.controller->clock = &clock;
  // A null table does not stop the build: the controller is still made and wired, and the lack of
  // a table is added to the problems.
  parts.controller->progressStatusConfig = LoadProgressStatusTable(gameFolder);
  if (!parts.controller->progressStatusConfig) Problem(parts, "the star total has no status table");
  parts.controller->awardProgressAnimation = parts.awardOverlay;
  parts.controller->newProgressStatusAnimation = parts.rankUpOverlay;

  parts.rewards = &scene.CreateGameObject("RewardsController").AddComponent<RewardsController>();
  parts.rewards->gameData = &gameData;
  parts.rewards->progressController = parts.controller;

  // Either link may be empty, the group or its top part. Returning here keeps the overlays and
  // controllers already built and leaves the menu bars unset.
  MainMenuViewRoot* group = menu.uiSettingsMainMenu.defaultMainMenuViewRoot.Get();
  engine::GameObject* top = group != nullptr ? group->topPart.Get() : nullptr;
  if (top == nullptr) {
    Problem(parts, "the menu has no default button group; the progress bars are left out");
    return parts;
  }
  engine::GameObject& barsObject = kit.Ui("ProgressBars", *top);
  // Top left, under the doll's name and level with the settings button.
  PopUpKit::Place(barsObject, {{0, 1}, {300, -350}, {520, 250}});
  // The two bars exactly fill the 250 of height: the reward bar takes the top 120 and the status
  // bar the bottom 130.
  parts.menuRewardBar = &MakeRewardBar(kit, barsObject, {{0.5f, 1}, {0, -60}, {520, 120}});
  // Set on the menu's bar alone; the award overlay's copy keeps the default.
  parts.menuRewardBar->opensInfo = true;
  parts.menuStatusBar = &MakeStatusBar(kit, barsObject, {{0.5f, 0}, {20, 65}, {440, 130}});
  parts.menuBars = &barsObject.AddComponent<ProgressViewController>();
  parts.menuBars->rewardProgressBar = parts.menuRewardBar;
  parts.menuBars->statusProgressBar = parts.menuStatusBar;
  parts.menuBars->progressController = parts.controller;
  return parts;
}

}  // namespace game
