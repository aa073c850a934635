// The progression's pop-ups and the main menu's ready button, laid out with the pop-up kit: the reward
// pop-up with its gift, the points and status info pop-ups and the help of an item locked behind stars.
// They are live objects parked (inactive) under the main menu's holder; the manager reuses them.

#include "scene/ProgressPopUps.h"

#include "engine/core/Scene.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/MainMenuViewRoot.h"
#include "progression/DailyTasksManager.h"
#include "progression/ProgressController.h"
#include "progression/ProgressInfoPopUps.h"
#include "progression/ProgressRewardPopUp.h"
#include "progression/UIDailyTaskEffect.h"
#include "scene/PopUpKit.h"
#include "scene/ProgressArt.h"

namespace game {
namespace {

using Palette = PopUpPalette;

// Coordinates are fractions of `size`, so one drawing serves the 256 pixel gift in the pop-ups and
// the 192 pixel one on the ready button. Later shapes cover earlier ones: the lid (0.56 to 0.74)
// overlaps the top of the box (0.08 to 0.60) so no gap shows, and the ribbon runs from the bottom
// of the box to the top of the lid. The bow and its knot come last. Each call paints a new
// texture.
std::shared_ptr<engine::Sprite> GiftSprite(int size) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, "gift");
  engine::PixelPainter paint(*texture);
  const float s = static_cast<float>(size);
  const engine::Color box{0.64f, 0.5f, 0.9f, 1}, lid{0.74f, 0.6f, 0.96f, 1}, ribbon{0.98f, 0.45f, 0.68f, 1};
  paint.RoundedRect({s * 0.14f, s * 0.08f, s * 0.72f, s * 0.52f}, s * 0.05f, box);
  paint.RoundedRect({s * 0.08f, s * 0.56f, s * 0.84f, s * 0.18f}, s * 0.05f, lid);
  paint.RoundedRect({s * 0.44f, s * 0.08f, s * 0.12f, s * 0.66f}, s * 0.02f, ribbon);
  paint.Ellipse({s * 0.36f, s * 0.80f}, {s * 0.13f, s * 0.08f}, ribbon);
  paint.Ellipse({s * 0.64f, s * 0.80f}, {s * 0.13f, s * 0.08f}, ribbon);
  paint.Circle({s * 0.5f, s * 0.76f}, s * 0.06f, {1, 0.8f, 0.9f, 1});
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "gift");
}

// A ring made by laying a lighter disc over a darker one: radii 0.46 and 0.36 of the size leave a
// rim of 0.10, about 26 pixels at 256. The corners stay transparent.
std::shared_ptr<engine::Sprite> EmptyRewardSprite(int size) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, "empty_reward");
  engine::PixelPainter paint(*texture);
  const float s = static_cast<float>(size);
  paint.Circle({s / 2, s / 2}, s * 0.46f, {0.97f, 0.86f, 0.93f, 1});
  paint.Circle({s / 2, s / 2}, s * 0.36f, {1, 0.97f, 0.99f, 1});
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "empty_reward");
}

/// A pop-up root parked under the holder: full-size, with its own canvas and raycaster and the dimmed
/// backdrop as its first child.
engine::GameObject& LiveRoot(PopUpKit& kit, engine::GameObject& holder, const std::string& name) {
  engine::GameObject& root = kit.Ui(name, holder);
  engine::RectTransform& rect = *root.GetComponent<engine::RectTransform>();
  // Anchors at opposite corners with a zero size delta make the root exactly as large as the
  // holder, whatever size that has.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::GraphicRaycaster>();
  // Must stay the first child: later siblings are drawn over it, and MakeRewardPopUp finds the
  // backdrop's image by taking child 0 of the root.
  engine::GameObject& backdrop = kit.Ui("Backdrop", root);
  backdrop.GetComponent<engine::RectTransform>()->SetSizeDelta({4000, 4000});
  backdrop.AddComponent<engine::Image>().color = Palette::kBackdrop;
  return root;
}

// Puts the animated part on the same object as the button, so both live and are hidden together.
// The id stays empty unless a caller gives one, as the ready button does with "progress_reward".
DefaultAnimatedButton& Animated(engine::Button& button, const std::string& id = {}) {
  auto& animated = button.gameObject().AddComponent<DefaultAnimatedButton>();
  animated.eventButtonId = id;
  return animated;
}

// The sprite may be null: the reward images start without one. With the aspect kept, a sprite of
// another shape fits inside the place instead of being stretched, and with the raycast target off
// the picture does not catch taps meant for what lies beneath it.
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

/// A round pink badge with a count.
engine::Text& Badge(PopUpKit& kit, engine::GameObject& parent, const PopUpPlace& place) {
  // The caller gets the count's text, not the badge object. To hide a whole badge, switch off the
  // text's parent; hiding the text alone would leave the pink disc on screen.
  engine::GameObject& go = kit.Ui("Badge", parent);
  PopUpKit::Place(go, place);
  engine::Image& disc = go.AddComponent<engine::Image>();
  disc.sprite = kit.Sprites().disc;
  disc.color = Palette::kPink;
  disc.raycastTarget = false;
  PopUpText& count = kit.Label(go, "Count", {{0.5f, 0.5f}, {0, 0}, {place.size.x, place.size.y}}, "", "", 40,
                               Palette::kWhite, engine::TextAnchor::MiddleCenter, TextType::Header);
  return *count.Text.Get();
}

// Builds two stages under one root: the gift, left active, and the block with the reward and its
// buttons, switched off at the end. `parts.rewards` is copied here, so it has to be set before
// this runs; a controller put into `parts` later would not reach the pop-up.
ProgressRewardPopUp& MakeRewardPopUp(PopUpKit& kit, engine::GameObject& holder, ProgressParts& parts) {
  engine::GameObject& root = LiveRoot(kit, holder, "ProgressRewardPopUp");
  auto& group = root.AddComponent<engine::CanvasGroup>();
  group.alpha = 0;
  auto& popUp = root.AddComponent<ProgressRewardPopUp>();
  popUp.canvasGroup = &group;
  popUp.backgroundImage = root.transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
  popUp.rewardsController = parts.rewards;
  popUp.emptyRewardIcon = EmptyRewardSprite(256);

  engine::GameObject& gift = kit.Ui("Gift", root);
  PopUpKit::Place(gift, {{0.5f, 0.5f}, {0, 120}, {460, 460}});
  popUp.giftAnimation = &gift.AddComponent<GiftAnimation>();
  // The picture is a child of the gift beside the badge, so it can be hidden without taking the
  // count or the animation's object with it.
  engine::Image& giftPicture =
      Picture(kit, gift, "GiftPicture", {{0.5f, 0.5f}, {0, 0}, {460, 460}}, GiftSprite(256));
  popUp.giftPicture = &giftPicture.gameObject();
  engine::Text& giftBadge = Badge(kit, gift, {{1, 1}, {-40, -40}, {110, 110}});
  giftBadge.transform().parent()->gameObject().SetActive(false);
  popUp.rewardsCountTextOnGift = &giftBadge;

  engine::GameObject& block = kit.Panel(root, {820, 980}, 0);
  // The kit hands back the inner block, while the object to show or hide is its parent. The pop-up
  // therefore gets the parent as `baseBlock`, and the same parent is switched off below.
  engine::GameObject& blockRoot = block.transform().parent()->gameObject();
  popUp.baseBlock = &blockRoot;
  kit.TitleBand(block, "key.reward_ready", "Your reward is ready!");
  // Shares its centre with the reward image below, so the reward appears where the preloader was.
  engine::Image& preloader =
      Picture(kit, block, "Preloader", {{0.5f, 0.5f}, {0, 100}, {160, 160}}, kit.Sprites().disc);
  preloader.color = Palette::kSoft;
  popUp.rewardPreloader = &preloader.gameObject();
  engine::Image& reward = Picture(kit, block, "RewardImage", {{0.5f, 0.5f}, {0, 100}, {360, 360}}, nullptr);
  popUp.rewardImage = &reward;
  engine::GameObject& lockObject = kit.Ui("Lock", block);
  popUp.lockAnimation = &lockObject.AddComponent<LockAnimation>();
  PopUpText& newItem =
      kit.Label(block, "NewItemText", {{0.5f, 0.5f}, {0, -150}, {700, 80}}, "key.progress.new_item",
                "New animation!", 50, Palette::kPink, engine::TextAnchor::MiddleCenter, TextType::Header);
  popUp.newItemText = &newItem.gameObject();
  // The two buttons are 320 wide with centres 360 apart (-180 and 180), which leaves a gap of 40
  // between them. Widening either one means moving both.
  engine::Button& ok = kit.PillButton(block, "OkButton", {{0.5f, 0.5f}, {-180, -340}, {320, 130}}, "key.ok",
                                      "OK", Palette::kPink);
  popUp.okButton = &Animated(ok);
  engine::Button& all = kit.PillButton(block, "CollectAllButton", {{0.5f, 0.5f}, {180, -340}, {320, 130}},
                                       "key.progress.collect_all", "Collect all", Palette::kViolet);
  engine::Text& allCount = Badge(kit, all.gameObject(), {{1, 1}, {-10, -10}, {84, 84}});
  popUp.rewardsCountText = &allCount;
  popUp.collectAllButton = &Animated(all);
  // The block has its own inactive flag, so switching the root on later does not reveal it: the
  // gift stage is seen first.
  blockRoot.SetActive(false);
  root.SetActive(false);
  return popUp;
}

// The known reward, the surprise and the preloader are stacked around the same spot. Both variants
// start switched off and the preloader is left on, so a freshly opened pop-up shows neither answer
// before one is chosen. As with the reward pop-up, `parts.rewards` must already be set.
ProgressPointsInfoPopUp& MakePointsInfo(PopUpKit& kit, engine::GameObject& holder, ProgressParts& parts) {
  engine::GameObject& root = LiveRoot(kit, holder, "ProgressPointsInfoPopUp");
  auto& popUp = root.AddComponent<ProgressPointsInfoPopUp>();
  popUp.rewardsController = parts.rewards;
  engine::GameObject& panel = kit.Panel(root, {880, 900});
  kit.TitleBand(panel, "key.progress.next_reward", "Your next reward");
  kit.Label(panel, "Explanation", {{0.5f, 0.5f}, {0, 200}, {780, 180}}, "key.progress.points_info",
            "Earn stars in every game. Every few stars bring a reward!", 42, Palette::kInk);
  engine::GameObject& known = kit.Ui("PresavedReward", panel);
  PopUpKit::Place(known, {{0.5f, 0.5f}, {0, -120}, {400, 400}});
  popUp.rewardItemImage = &Picture(kit, known, "RewardItem", {{0.5f, 0.5f}, {0, 0}, {340, 340}}, nullptr);
  known.SetActive(false);
  popUp.presavedRewardVariant = &known;
  engine::GameObject& unknown = kit.Ui("UnknownReward", panel);
  PopUpKit::Place(unknown, {{0.5f, 0.5f}, {0, -120}, {600, 400}});
  Picture(kit, unknown, "Gift", {{0.5f, 0.5f}, {0, 40}, {260, 260}}, GiftSprite(256));
  kit.Label(unknown, "Surprise", {{0.5f, 0.5f}, {0, -150}, {600, 80}}, "key.progress.unknown_reward",
            "A surprise awaits you!", 44, Palette::kPink);
  unknown.SetActive(false);
  popUp.unknownRewardVariant = &unknown;
  engine::Image& preloader =
      Picture(kit, panel, "Preloader", {{0.5f, 0.5f}, {0, -120}, {140, 140}}, kit.Sprites().disc);
  preloader.color = Palette::kSoft;
  popUp.preloader = &preloader.gameObject();
  root.SetActive(false);
  return popUp;
}

// Takes the progress controller rather than the rewards controller, so `parts.controller` has to
// be filled before this call.
ProgressStatusInfoPopUp& MakeStatusInfo(PopUpKit& kit, engine::GameObject& holder, ProgressParts& parts) {
  engine::GameObject& root = LiveRoot(kit, holder, "ProgressStatusInfoPopUp");
  auto& popUp = root.AddComponent<ProgressStatusInfoPopUp>();
  popUp.progressController = parts.controller;
  engine::GameObject& panel = kit.Panel(root, {880, 1240});
  kit.TitleBand(panel, "key.progress.statuses", "Ranks");
  PopUpText& condition =
      kit.Label(panel, "ConditionText", {{0.5f, 1}, {0, -220}, {780, 120}}, "", "", 42, Palette::kInk);
  popUp.conditionText = &condition;
  engine::GameObject& list = kit.Ui("AllStatusesList", panel);
  PopUpKit::Place(list, {{0.5f, 0.5f}, {0, -80}, {760, 800}});
  popUp.allStatusesList = &list;
  // The row template: the reached mark, the rank's name and its start value with a star.
  engine::GameObject& row = kit.Ui("Row", list);
  PopUpKit::Place(row, {{0.5f, 1}, {0, -60}, {760, 110}});
  auto& element = row.AddComponent<NextStarAndStatusElement>();
  // The gold and the pale star lie on exactly the same spot, so one of the two should be active at
  // a time. The row element holds both objects to switch between them.
  engine::Image& done = Picture(kit, row, "Completed", {{0, 0.5f}, {60, 0}, {70, 70}},
                                StarSprite(96, {1.0f, 0.78f, 0.2f, 1}, "reached"));
  element.completed = &done.gameObject();
  engine::Image& notDone = Picture(kit, row, "Incompleted", {{0, 0.5f}, {60, 0}, {70, 70}},
                                   StarSprite(96, {0.85f, 0.8f, 0.85f, 1}, "not_reached"));
  element.incompleted = &notDone.gameObject();
  engine::GameObject& nameObject = kit.Ui("Status", row);
  PopUpKit::Place(nameObject, {{0.5f, 0.5f}, {-20, 0}, {420, 90}});
  // Built by hand instead of with the kit's label, because the row element needs a
  // ProgressStatusText here and the label gives a PopUpText.
  engine::Text& name = nameObject.AddComponent<engine::Text>();
  name.fontSize = 46;
  name.color = Palette::kInk;
  name.alignment = engine::TextAnchor::MiddleCenter;
  name.raycastTarget = false;
  auto& statusText = nameObject.AddComponent<ProgressStatusText>();
  statusText.Text = &name;
  statusText.textType = TextType::Header;
  element.status = &statusText;
  PopUpText& count =
      kit.Label(row, "StarsCount", {{1, 0.5f}, {-80, 0}, {140, 90}}, "", "", 44, Palette::kPink);
  element.starsCount = count.Text.Get();
  // Rows stack from the top: each copy moves down by its index.
  auto* layout = &list.AddComponent<ProgressStatusRows>();
  // A row is 110 high, so a step of 130 leaves 20 between rows. With the first centre at -60, six
  // rows fit in the list's height of 800: the sixth is centred at -710.
  layout->rowHeight = 130;
  root.SetActive(false);
  return popUp;
}

// Needs no `parts`, since this pop-up borrows neither controller.
ProgressRewardHelpPopUp& MakeRewardHelp(PopUpKit& kit, engine::GameObject& holder) {
  engine::GameObject& root = LiveRoot(kit, holder, "ProgressRewardHelpPopUp");
  auto& popUp = root.AddComponent<ProgressRewardHelpPopUp>();
  engine::GameObject& panel = kit.Panel(root, {860, 640}, -500);
  kit.Label(panel, "Help", {{0.5f, 0.5f}, {0, 80}, {760, 240}}, "key.progress.help",
            "This item is a reward: collect stars to win it!", 46, Palette::kInk);
  engine::Button& close = kit.PillButton(panel, "CloseButton", {{0.5f, 0.5f}, {0, -200}, {360, 130}},
                                         "key.ok", "OK", Palette::kPink);
  popUp.closeButton = &Animated(close);
  root.SetActive(false);
  return popUp;
}

}  // namespace

// Placing the rows again late in the frame picks up those added, hidden or shown during it, so no
// other code has to ask for a new layout.
void ProgressStatusRows::LateUpdate() {
  engine::Transform& list = transform();
  int shown = 0;
  for (int i = 0; i < list.childCount(); ++i) {
    engine::GameObject& row = list.GetChild(i)->gameObject();
    // A hidden row takes no slot. With children hidden, shown, hidden, shown and a row height of
    // 130, the two shown rows land at -60 and -190.
    if (!row.activeSelf()) continue;
    if (auto* rect = row.GetComponent<engine::RectTransform>()) {
      // The offsets below count down from the top middle of the list, so the anchors are set to
      // that point first, whatever the row had before.
      rect->SetAnchors({0.5f, 1}, {0.5f, 1});
      rect->SetAnchoredPosition({0, -60 - rowHeight * static_cast<float>(shown)});
    }
    // Counts every active child, even one without a RectTransform, which would leave an empty
    // slot.
    ++shown;
  }
}

// Expects `parts.controller` and `parts.rewards` to be set, because the makers copy them into the
// pop-ups. The pop-ups are made and registered first and do not depend on the menu; without a
// default group or its top part, `readyButton` and `rewardView` stay null.
void PlaceProgressPopUps(engine::Scene& scene, PopUpManager& manager, PopUpHolder& holder,
                         Settings::MainMenuSettings& menu, ProgressParts& parts) {
  PopUpSprites sprites;
  PopUpKit kit(scene, sprites);
  engine::GameObject& holderObject = holder.gameObject();
  parts.rewardPopUp = &MakeRewardPopUp(kit, holderObject, parts);
  parts.pointsInfo = &MakePointsInfo(kit, holderObject, parts);
  parts.statusInfo = &MakeStatusInfo(kit, holderObject, parts);
  parts.rewardHelp = &MakeRewardHelp(kit, holderObject);
  for (PopUp* p : std::initializer_list<PopUp*>{parts.rewardPopUp, parts.pointsInfo, parts.statusInfo,
                                                parts.rewardHelp}) {
    manager.AddPopUp(*p);
  }

  MainMenuViewRoot* group = menu.uiSettingsMainMenu.defaultMainMenuViewRoot.Get();
  engine::GameObject* top = group != nullptr ? group->topPart.Get() : nullptr;
  if (top == nullptr) return;
  // The ready button: the gift with the number of waiting rewards, beside the bars.
  engine::Button& button =
      kit.PictureButton(*top, "RewardReadyButton", {{0, 1}, {660, -300}, {150, 150}}, GiftSprite(192));
  auto& ready = button.gameObject().AddComponent<RewardReadyButton>();
  ready.button = &Animated(button, "progress_reward");
  ready.notificationCount = &Badge(kit, button.gameObject(), {{1, 1}, {-20, -20}, {72, 72}});
  button.gameObject().SetActive(false);
  parts.readyButton = &ready;
  // Sits on the menu's top part and not on the button, so hiding the button does not switch off
  // the controller that refers to it.
  parts.rewardView = &top->AddComponent<RewardViewController>();
  parts.rewardView->readyButton = &ready;
}

}  // namespace game

namespace game {

// The manager is made in any case. Without a default group or its top part the function returns
// early, and the caller must expect `contestTaskView` and `contestTaskEffect` to be null.
DailyTasksParts PlaceDailyTasks(engine::Scene& scene, GameDataManager& gameData, const engine::IClock& clock,
                                Settings::MainMenuSettings& menu,
                                std::function<std::string()> sendedDollUrl) {
  DailyTasksParts parts;
  engine::GameObject& object = scene.CreateGameObject("DailyTasksManager");
  // Kept inactive until the priorities, game data, clock and callback are set, so the manager does
  // not become active half configured.
  object.SetActive(false);
  parts.manager = &object.AddComponent<DailyTasksManager>();
  // The weekly contest first, then a date, the instant contest and dress like the winner.
  parts.manager->priorityList = {DailyTasksEnum::ContestCreatingOrVoting, DailyTasksEnum::DailyChallenge,
                                 DailyTasksEnum::InstaContest, DailyTasksEnum::DressLikeWinner};
  // The game data and the clock are borrowed by address and must outlive the manager.
  parts.manager->gameData = &gameData;
  parts.manager->clock = &clock;
  parts.manager->sendedDollUrl = std::move(sendedDollUrl);
  object.SetActive(true);

  MainMenuViewRoot* group = menu.uiSettingsMainMenu.defaultMainMenuViewRoot.Get();
  engine::GameObject* top = group != nullptr ? group->topPart.Get() : nullptr;
  if (top == nullptr) return parts;
  PopUpSprites sprites;
  PopUpKit kit(scene, sprites);
  // A chip under the bars: the day's contest task while it is active, a tick once it is done.
  engine::GameObject& chip = kit.Ui("DailyTaskContest", *top);
  // Same order as for the manager: the chip is switched on at the end, once its view has its task,
  // objects, manager and actions.
  chip.SetActive(false);
  PopUpKit::Place(chip, {{0, 1}, {300, -520}, {520, 80}});
  // The outline behind the chip pulses while the task waits for the player: it rests clear and hidden,
  // and fades in and out from there.
  engine::Image& outline =
      kit.Rounded(chip, "Outline", {{0.5f, 0.5f}, {0, 0}, {536, 96}}, {1, 1, 1, 0});
  outline.SetEnabled(false);
  auto& effect = chip.AddComponent<UIDailyTaskEffect>();
  effect.outlineImage = &outline;
  engine::Image& active = kit.Rounded(chip, "Active", {{0.5f, 0.5f}, {0, 0}, {520, 80}}, Palette::kTitleBand);
  kit.Label(active.gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, {500, 70}}, "key.daily_task_contest",
            "Today: vote or enter the contest", 34, Palette::kWhite);
  // Has the same place and size as the active face and would cover it, so the view gets each face
  // in a separate list, one for the open task and one for the finished task.
  engine::Image& done = kit.Rounded(chip, "Done", {{0.5f, 0.5f}, {0, 0}, {520, 80}}, Palette::kSoft);
  kit.Label(done.gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, {500, 70}}, "key.daily_task_done",
            "Daily task done!", 34, Palette::kInk);
  auto& view = chip.AddComponent<UIDailyTasksCompleteAction>();
  view.taskType = DailyTasksEnum::ContestCreatingOrVoting;
  view.whenUncompletedTask = {&active.gameObject()};
  view.whenCompletedTask = {&done.gameObject()};
  view.dailyTasksManager = parts.manager;
  // The actions hold this reference by value and check it on each call, so an action that runs
  // after the effect is gone does nothing instead of touching a dead component.
  engine::Ref<UIDailyTaskEffect> pulse(&effect);
  view.whenUncompletedTaskAction = [pulse] {
    if (UIDailyTaskEffect* e = pulse.Get()) e->StartActiveAnimation();
  };
  view.whenCompleteTaskAction = [pulse] {
    if (UIDailyTaskEffect* e = pulse.Get()) e->StopActiveAnimation();
  };
  chip.SetActive(true);
  parts.contestTaskView = &view;
  parts.contestTaskEffect = &effect;
  return parts;
}

}  // namespace game
