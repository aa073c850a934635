// The pop-ups that stay in the scene once made and are parked or hidden between uses (the loading bar,
// the connection notice, the start-over question), and the game scene's placing of every template.

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Slider.h"
#include "foundation/buttons/ActionButton.h"
#include "foundation/platform/Resources.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/FailConnectionPopUp.h"
#include "menu/LoadingProgressPopUp.h"
#include "menu/StartOverPopUp.h"
#include "scene/PopUpKit.h"
#include "scene/PopUpTemplates.h"

namespace game {
namespace {

using Palette = PopUpPalette;

/// Parked pop-ups are moved aside rather than hidden; this makes the move take them off the screen.
void ParkWhenAside(engine::GameObject& root) {
  auto& parking = root.AddComponent<PopUpParking>();
  parking.group = &root.AddComponent<engine::CanvasGroup>();
}

}  // namespace

namespace popup_templates {

LoadingProgressPopUp& MakeLoadingProgress(PopUpKit& kit) {
  engine::GameObject& root = kit.Root("LoadingProgressPopUp");
  engine::GameObject& panel = kit.Panel(root, {820, 420});
  kit.Label(panel, "Loading", {{0.5f, 0.5f}, {0, 80}, {700, 100}}, "key.loading", "Loading...", 60,
            Palette::kInk, engine::TextAnchor::MiddleCenter, TextType::Header);
  engine::Image& track =
      kit.Rounded(panel, "ProgressBar", {{0.5f, 0.5f}, {0, -60}, {640, 56}}, Palette::kSoft);
  track.pixelsPerUnitMultiplier = 1.6f;
  // The fill runs inside an area inset by half the bar's height at each end and reaches that far past
  // its own ends, so it starts as a round dot and ends flush with the track.
  constexpr float kBarHeight = 56;
  engine::GameObject& area = kit.Ui("FillArea", track.gameObject());
  engine::RectTransform& areaRect = *area.GetComponent<engine::RectTransform>();
  areaRect.SetAnchors({0, 0}, {1, 1});
  areaRect.SetSizeDelta({-kBarHeight, 0});
  engine::GameObject& fill = kit.Ui("Fill", area);
  engine::RectTransform& fillRect = *fill.GetComponent<engine::RectTransform>();
  fillRect.SetAnchors({0, 0}, {0, 1});
  fillRect.SetSizeDelta({kBarHeight, 0});
  engine::Image& fillImage = fill.AddComponent<engine::Image>();
  fillImage.sprite = kit.Sprites().rounded;
  fillImage.type = engine::ImageType::Sliced;
  fillImage.pixelsPerUnitMultiplier = 1.6f;
  fillImage.color = Palette::kPink;
  fillImage.raycastTarget = false;
  engine::Slider& bar = track.gameObject().AddComponent<engine::Slider>();
  bar.fillRect = &fillRect;
  // Only the loads move the bar.
  bar.transition = engine::SelectionTransition::None;
  bar.SetInteractable(false);
  auto& popUp = root.AddComponent<LoadingProgressPopUp>();
  popUp.progressBar = &bar;
  return popUp;
}

FailConnectionPopUp& MakeFailConnection(PopUpKit& kit) {
  engine::GameObject& root = kit.Root("FailConnectionPopUp");
  engine::GameObject& panel = kit.Panel(root, {880, 680});
  kit.TitleBand(panel, "key.no_connection_title", "Oops!");
  engine::Button& retry = kit.IconButton(panel, "RetryButton", {{0.5f, 0.5f}, {0, 60}, {190, 190}},
                                         kit.Sprites().retry, Palette::kViolet);
  kit.Label(panel, "Message", {{0.5f, 0.5f}, {0, -170}, {780, 200}}, "key.no_connection",
            "No connection. Check your internet and try again.", 46, Palette::kInk);
  auto& popUp = root.AddComponent<FailConnectionPopUp>();
  popUp.actionButton = &retry.gameObject().AddComponent<ActionButton>();
  ParkWhenAside(root);
  return popUp;
}

StartOverPopUp& MakeStartOver(PopUpKit& kit) {
  engine::GameObject& root = kit.Root("StartOverPopUp");
  engine::GameObject& panel = kit.Panel(root, {880, 640});
  kit.Label(panel, "Question", {{0.5f, 0.5f}, {0, 120}, {760, 220}}, "key.start_over",
            "Go back to the main menu?", 58, Palette::kInk, engine::TextAnchor::MiddleCenter,
            TextType::Header);
  engine::Button& yes = kit.PillButton(panel, "AcceptButton", {{0.5f, 0.5f}, {-200, -170}, {350, 140}},
                                       "key.yes", "Yes", Palette::kPink);
  engine::Button& no = kit.PillButton(panel, "NoButton", {{0.5f, 0.5f}, {200, -170}, {350, 140}}, "key.no",
                                      "No", Palette::kViolet);
  engine::GameObject& rim = panel.transform().parent()->gameObject();
  engine::Button& close = kit.IconButton(rim, "CloseButton", {{1, 1}, {-30, -30}, {120, 120}},
                                         kit.Sprites().cross, Palette::kViolet);
  auto& popUp = root.AddComponent<StartOverPopUp>();
  popUp.acceptButton = &yes.gameObject().AddComponent<ActionButton>();
  popUp.noButton = &no.gameObject().AddComponent<ActionButton>();
  popUp.closeButton = &close.gameObject().AddComponent<ActionButton>();
  // A tap on the dimmed area around the question declines it.
  engine::GameObject* backdrop = nullptr;
  for (engine::Transform* child : root.transform().children()) {
    if (child->gameObject().name() == "Backdrop") backdrop = &child->gameObject();
  }
  if (backdrop != nullptr) backdrop->AddComponent<StartOverSquare>().popUp = &popUp;
  ParkWhenAside(root);
  return popUp;
}

}  // namespace popup_templates

PopUpTemplateSet PlaceGamePopUps(engine::Scene& scene, PopUpManager& manager, PopUpHolder& holder,
                                 const MenuPopUpServices& services, const std::string& version) {
  // The settings pop-up shows the build's version with the player's id under it.
  if (!version.empty()) Resources::RegisterText("version", "v" + version);
  // Drawn after the screen's own UI (later siblings draw on top), so an open pop-up covers it.
  holder.transform().SetAsLastSibling();
  // The buttons that open pop-ups (the menu's settings gear) sit on the holder's canvas, which needs a
  // raycaster to take their taps; the pop-ups bring their own.
  if (engine::Canvas* canvas = holder.gameObject().GetComponentInParent<engine::Canvas>()) {
    engine::GameObject& root = canvas->rootCanvas().gameObject();
    if (root.GetComponent<engine::GraphicRaycaster>() == nullptr) root.AddComponent<engine::GraphicRaycaster>();
  }
  return PlacePopUpTemplates(scene, manager, services);
}

}  // namespace game
