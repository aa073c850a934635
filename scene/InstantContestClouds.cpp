/*
 * Builds the instant contest's message clouds and its two-bar timeline from plain UI objects, then
 * places them in the menu and on the dress-up canvas. The controllers are added to objects
 * switched off for the moment and get their texts, bars, fade group and clock before these are
 * switched on again. The clock is kept by address, so it must outlive everything built here.
 */
#include "scene/InstantContestClouds.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/MainMenuViewRoot.h"
#include "scene/PopUpKit.h"
#include "scene/PopUpParts.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using Palette = PopUpPalette;

// Creates a child pinned to a single anchor point, so `size` is its real size and `at` is the
// offset from the anchor to its centre, with negative y going down.
engine::GameObject& Ui(engine::Scene& scene, const std::string& name, engine::Transform& parent, Vec2 anchor,
                       Vec2 at, Vec2 size) {
  engine::GameObject& go = scene.CreateGameObject(name, &parent);
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return go;
}

// A line the cloud writes itself; only its font follows the language.
engine::Text& Line(engine::GameObject& go, int size, Color colour) {
  auto& text = go.AddComponent<engine::Text>();
  text.fontSize = size;
  text.color = colour;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  auto& localized = go.AddComponent<PopUpText>();
  localized.Text = &text;
  localized.textType = TextType::Header;
  return text;
}

engine::Slider& Bar(engine::Scene& scene, engine::Transform& parent, const std::string& name, Vec2 at,
                    Color colour) {
  engine::GameObject& go = Ui(scene, name, parent, {0.5f, 0.5f}, at, {380, 34});
  auto& back = go.AddComponent<engine::Image>();
  back.color = {1, 1, 1, 0.6f};
  back.raycastTarget = false;
  engine::GameObject& fill = scene.CreateGameObject("Fill", &go.transform());
  auto& fillRect = fill.AddComponent<engine::RectTransform>();
  // Anchors at opposite corners with a zero size delta stretch the fill over the whole bar,
  // whatever the bar's size; the slider is then handed this rect to show its value.
  fillRect.SetAnchors({0, 0}, {1, 1});
  fillRect.SetSizeDelta({0, 0});
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.color = colour;
  fillImage.raycastTarget = false;
  auto& slider = go.AddComponent<engine::Slider>();
  slider.fillRect = &fillRect;
  // The bars show the time; the player cannot move them.
  slider.SetInteractable(false);
  return slider;
}

}  // namespace

InstaContestMessageCloudTextsController& MakeInstaContestCloud(engine::Scene& scene,
                                                               engine::Transform& parent,
                                                               const engine::IClock& clock,
                                                               MessageCloudTextsPalce place, Vec2 anchor,
                                                               Vec2 at, Vec2 size, bool fades) {
  engine::GameObject& card = Ui(scene, "InstaContestMessageCloud", parent, anchor, at, size);
  auto& back = card.AddComponent<engine::Image>();
  back.color = {1, 0.97f, 0.99f, 0.92f};
  back.raycastTarget = false;
  engine::CanvasGroup* group = nullptr;
  // A fading cloud starts fully transparent and stays unseen until something raises the alpha.
  // Without fading the group stays null, and the controller receives that null, so the card is
  // visible whenever its parent is.
  if (fades) {
    group = &card.AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
  }
  // Each text box is half the card high, and the two overlap a little to bring the lines closer.
  // For a height of 200 the boxes are 100 high with centres at 40 and -48, so they cover -10 to 90
  // and -98 to 2, both inside the card's -100 to 100.
  const float line = size.y / 2;
  engine::Text& top =
      Line(Ui(scene, "LineTop", card.transform(), {0.5f, 0.5f}, {0, line * 0.4f}, {size.x - 40, line}), 52,
           Palette::kInk);
  engine::Text& bottom =
      Line(Ui(scene, "LineBottom", card.transform(), {0.5f, 0.5f}, {0, -line * 0.48f}, {size.x - 40, line}),
           60, Palette::kPink);
  // Switched off before the controller is added, so that it does not start while its texts, place
  // and clock are still unset.
  card.SetActive(false);
  auto& cloud = card.AddComponent<InstaContestMessageCloudTextsController>();
  cloud._canvasAlpha = group;
  cloud._lineTop = &top;
  cloud._lineBottom = &bottom;
  cloud._place = place;
  cloud.clock = &clock;
  card.SetActive(true);
  return cloud;
}

TimelinePopUp& MakeInstaContestTimeline(engine::Scene& scene, engine::Transform& parent,
                                        const engine::IClock& clock, Vec2 anchor, Vec2 at) {
  engine::GameObject& timelineObject = Ui(scene, "Timeline", parent, anchor, at, {820, 60});
  auto& group = timelineObject.AddComponent<engine::CanvasGroup>();
  group.blocksRaycasts = false;
  // The bars are 380 wide with centres 205 to either side, covering -395 to -15 and 15 to 395.
  // That leaves 30 between them and 15 at each end of the 820 wide timeline.
  engine::Slider& dressBar =
      Bar(scene, timelineObject.transform(), "TimelineDress", {-205, 0}, Palette::kPink);
  engine::Slider& voteBar =
      Bar(scene, timelineObject.transform(), "TimelineVote", {205, 0}, Palette::kViolet);
  timelineObject.SetActive(false);
  auto& timeline = timelineObject.AddComponent<TimelinePopUp>();
  timeline.timelineDress = &dressBar;
  timeline.timelineVote = &voteBar;
  timeline._canvasAlpha = &group;
  timeline.clock = &clock;
  timelineObject.SetActive(true);
  return timeline;
}

InstantContestClouds PlaceInstantContestClouds(engine::Scene& scene, const engine::IClock& clock,
                                               MainMenuViewRoot& instaContestGroup,
                                               engine::Transform& dressUpCanvas) {
  InstantContestClouds clouds;
  // In the menu the cloud is seen with the instant-contest group, that is while the player picks her doll;
  // it says the theme and asks her to choose.
  if (engine::GameObject* top = instaContestGroup.topPart.Get()) {
    // If the group has no top part, this cloud stays null while the dress-up cloud and timeline
    // are still built.
    clouds.menuCloud =
        &MakeInstaContestCloud(scene, top->transform(), clock, MessageCloudTextsPalce::MainMenu, {0.5f, 1},
                               {60, -440}, {760, 200}, false);
  }
  // In dress-up it sits under the top buttons, above the doll's head, with the timeline just below.
  clouds.dressUpCloud = &MakeInstaContestCloud(scene, dressUpCanvas, clock, MessageCloudTextsPalce::Dressup,
                                               {0.5f, 1}, {0, -320}, {760, 190}, true);
  // The cloud above is 190 high and centred 320 below the top edge, so it ends at 415. This
  // timeline is 60 high and centred at 455, so it starts at 425, leaving a gap of 10; moving or
  // resizing one means adjusting the other.
  clouds.dressUpTimeline = &MakeInstaContestTimeline(scene, dressUpCanvas, clock, {0.5f, 1}, {0, -455});
  return clouds;
}

}  // namespace game
