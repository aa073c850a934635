/*
 * Builds the dating challenge's scene objects in two steps: BuildDatingChallenge makes the
 * manager, and PlaceDatingViews hangs the pop-ups, buttons and photo boy on the places the caller
 * passes in. Each group of views is skipped when its place is missing, and its pointers in
 * DatingParts then stay as they were. Discs, marks and the clock are painted in code from
 * fractions of the texture size. Pop-ups and date buttons are handed over inactive, while their
 * button controllers sit on a separate object that is never switched off here.
 */
#include "scene/DatingAssembly.h"

#include "contests/dating/DailyChallengeManager.h"
#include "contests/dating/DatingButtons.h"
#include "contests/dating/DatingPopUps.h"
#include "dressup/flow/UpButtonsController.h"
#include "engine/core/Scene.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/PopUpManager.h"
#include "foundation/screens/GameScreen.h"
#include "menu/MainMenuSettings.h"
#include "menu/MainMenuViewRoot.h"
#include "menu/photo/PhotoButtons.h"
#include "menu/screen/ScreenShotScreenController.h"
#include "scene/PopUpKit.h"

namespace game {
namespace {

using Palette = PopUpPalette;

// Side of the square main-menu buttons, shared by both date buttons and the quit button. The game
// screens' date button uses its own 160.
constexpr float kButtonSize = 190;

// The callback gets the side as a float, so shapes are written as fractions and keep their look at
// any size. At 192 a rim of 0.46 has a radius of 88.3 pixels and an inner disc of 0.40 has 76.8,
// which leaves a rim about 11.5 pixels wide. The texture starts transparent, so whatever isn't
// painted stays see-through.
std::shared_ptr<engine::Sprite> Painted(int size, const std::string& name,
                                        const std::function<void(engine::PixelPainter&, float)>& paint) {
  auto texture = engine::Texture::Create(size, size, {0, 0, 0, 0}, name);
  engine::PixelPainter painter(*texture);
  paint(painter, static_cast<float>(size));
  // Applied only after the callback has returned, so that every shape is in the texture when the
  // sprite is made from it.
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, name);
}

// A round button's face: a disc in the game's rose with a light rim, the boy's picture goes on top.
std::shared_ptr<engine::Sprite> DateDisc(int size) {
  return Painted(size, "button_dating", [](engine::PixelPainter& p, float s) {
    // The shadow goes first and sits 3% lower, so the rim painted over it leaves just a thin
    // crescent showing at the bottom.
    p.Circle({s / 2, s / 2 - s * 0.03f}, s * 0.46f, {0.45f, 0.05f, 0.25f, 0.30f});
    p.Circle({s / 2, s / 2}, s * 0.46f, {1.0f, 0.80f, 0.90f, 1});
    p.Circle({s / 2, s / 2}, s * 0.40f, {0.98f, 0.55f, 0.62f, 1});
  });
}

// Heights grow upwards: the body spans 0.22 to 0.78, and the two flap lines start near its top
// corners at 0.74 and meet in the middle at 0.46, forming a V.
std::shared_ptr<engine::Sprite> Envelope(int size) {
  return Painted(size, "dating_mail", [](engine::PixelPainter& p, float s) {
    p.RoundedRect({s * 0.1f, s * 0.22f, s * 0.8f, s * 0.56f}, s * 0.06f, {1, 1, 1, 1});
    p.Line({s * 0.14f, s * 0.74f}, {s * 0.5f, s * 0.46f}, s * 0.06f, {0.93f, 0.42f, 0.66f, 1});
    p.Line({s * 0.86f, s * 0.74f}, {s * 0.5f, s * 0.46f}, s * 0.06f, {0.93f, 0.42f, 0.66f, 1});
  });
}

// An exclamation mark on a red disc: the stroke runs from 0.75 down to 0.42 and the dot lies under
// it at 0.25.
std::shared_ptr<engine::Sprite> Mark(int size) {
  return Painted(size, "dating_notification", [](engine::PixelPainter& p, float s) {
    p.Circle({s / 2, s / 2}, s * 0.46f, {0.9f, 0.15f, 0.25f, 1});
    p.Line({s / 2, s * 0.75f}, {s / 2, s * 0.42f}, s * 0.14f, {1, 1, 1, 1});
    p.Circle({s / 2, s * 0.25f}, s * 0.08f, {1, 1, 1, 1});
  });
}

// The quit button: a broken heart on a violet disc.
std::shared_ptr<engine::Sprite> QuitDisc(int size) {
  return Painted(size, "button_quit_dating", [](engine::PixelPainter& p, float s) {
    p.Circle({s / 2, s / 2 - s * 0.03f}, s * 0.46f, {0.45f, 0.05f, 0.25f, 0.30f});
    p.Circle({s / 2, s / 2}, s * 0.46f, {1.0f, 0.80f, 0.90f, 1});
    p.Circle({s / 2, s / 2}, s * 0.40f, {0.64f, 0.5f, 0.9f, 1});
    // The heart is two round lobes and two thick lines that meet in its tip at 0.28.
    p.Circle({s * 0.4f, s * 0.56f}, s * 0.12f, {1, 1, 1, 1});
    p.Circle({s * 0.6f, s * 0.56f}, s * 0.12f, {1, 1, 1, 1});
    p.Line({s * 0.3f, s * 0.5f}, {s * 0.5f, s * 0.28f}, s * 0.13f, {1, 1, 1, 1});
    p.Line({s * 0.7f, s * 0.5f}, {s * 0.5f, s * 0.28f}, s * 0.13f, {1, 1, 1, 1});
    // The crack is a line in the disc's own violet, so it has to come after the white shapes it
    // cuts through.
    p.Line({s * 0.5f, s * 0.7f}, {s * 0.46f, s * 0.3f}, s * 0.04f, {0.64f, 0.5f, 0.9f, 1});
  });
}

std::shared_ptr<engine::Sprite> ClockFace(int size) {
  return Painted(size, "dating_clock", [](engine::PixelPainter& p, float s) {
    p.Circle({s / 2, s / 2}, s * 0.46f, {0.78f, 0.58f, 0.88f, 1});
    p.Circle({s / 2, s / 2}, s * 0.40f, {1, 0.97f, 0.99f, 1});
    p.Circle({s / 2, s / 2}, s * 0.05f, {0.42f, 0.16f, 0.38f, 1});
  });
}

// The hand starts at the texture's centre, which is also the sprite's pivot. Shown at the same
// size as the clock face, the whole picture can be turned and the hand swings around the hub.
std::shared_ptr<engine::Sprite> ClockHand(int size) {
  return Painted(size, "dating_clock_hand", [](engine::PixelPainter& p, float s) {
    p.Line({s / 2, s / 2}, {s / 2, s * 0.86f}, s * 0.05f, {0.93f, 0.42f, 0.66f, 1});
  });
}

// Adds a picture that ignores taps, so one laid over a button doesn't swallow the button's taps.
// The sprite may be null when the picture is only known later, as with the boy's.
engine::Image& Picture(PopUpKit& kit, engine::GameObject& parent, const std::string& name,
                       const PopUpPlace& place, std::shared_ptr<engine::Sprite> sprite,
                       bool preserveAspect = true) {
  engine::GameObject& go = kit.Ui(name, parent);
  PopUpKit::Place(go, place);
  engine::Image& image = go.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.preserveAspect = preserveAspect;
  image.raycastTarget = false;
  return image;
}

// Root of a pop-up with its own canvas and raycaster. Anchors from corner to corner with a zero
// size delta make it follow the holder's size.
engine::GameObject& LiveRoot(PopUpKit& kit, engine::GameObject& holder, const std::string& name) {
  engine::GameObject& root = kit.Ui(name, holder);
  engine::RectTransform& rect = *root.GetComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  root.AddComponent<engine::Canvas>();
  root.AddComponent<engine::GraphicRaycaster>();
  // The backdrop is made before the caller adds its panel, so it comes first among the root's
  // children and lies behind the panel.
  engine::GameObject& backdrop = kit.Ui("Backdrop", root);
  backdrop.GetComponent<engine::RectTransform>()->SetSizeDelta({4000, 4000});
  backdrop.AddComponent<engine::Image>().color = Palette::kBackdrop;
  return root;
}

// Adds a new component on each call, so call it once per button. The id stays empty unless the
// caller names one, as the start button does.
DefaultAnimatedButton& Animated(engine::Button& button, const std::string& id = {}) {
  auto& animated = button.gameObject().AddComponent<DefaultAnimatedButton>();
  animated.eventButtonId = id;
  return animated;
}

DatingChallengePopUp& MakeDatePopUp(PopUpKit& kit, engine::GameObject& holder) {
  engine::GameObject& root = LiveRoot(kit, holder, "DatingChallengePopUp");
  auto& popUp = root.AddComponent<DatingChallengePopUp>();
  engine::GameObject& panel = kit.Panel(root, {900, 1400});
  kit.TitleBand(panel, "key.dating_title", "Dating challenge");
  // The date's place with the boy waiting in it, his small picture in the corner.
  engine::Image& background =
      Picture(kit, panel, "BoyBackground", {{0.5f, 0.5f}, {0, 120}, {760, 760}}, nullptr, false);
  // The place picture fills its 760 by 760 square without keeping its proportions. The boy and his
  // framed icon are its children, so they move along with it.
  popUp.boyBackground = &background;
  engine::GameObject& boyPlace = kit.Ui("SpineBoy", background.gameObject());
  PopUpKit::Place(boyPlace, {{0.5f, 0.5f}, {0, -20}, {420, 700}});
  auto& boy = boyPlace.AddComponent<BoyOnDateSpineAnimation>();
  boy.inUi = true;
  popUp.spineBoy = &boy;
  // His picture in a frame in the place's top left corner.
  engine::Image& frame =
      kit.Rounded(background.gameObject(), "BoyIconFrame", {{0, 1}, {85, -85}, {140, 140}}, Palette::kSoft);
  // Frames from the kit don't go through Picture, so their tap target has to be switched off by
  // hand.
  frame.raycastTarget = false;
  popUp.boyIcon = &Picture(kit, frame.gameObject(), "BoyIcon", {{0.5f, 0.5f}, {0, 0}, {120, 120}}, nullptr);
  PopUpText& message =
      kit.Label(panel, "MessageText", {{0.5f, 0}, {0, 330}, {800, 190}}, "", "", 40, Palette::kInk);
  popUp.messageText = &message;
  // The place is set apart in quotes: our texts show no colour tags.
  popUp.openingPlaceTag = "\u201C";
  popUp.closingPlaceTag = "\u201D";
  popUp.placeTextColor = Palette::kPink;
  engine::Button& start =
      kit.PillButton(panel, "ButtonStartDating", {{0.5f, 0}, {0, 140}, {460, 140}}, "", "", Palette::kPink);
  popUp.buttonStartDating = &Animated(start, "start_dating");
  // The pill is made with an empty key and text. Its label is looked up among the children so that
  // the pop-up can write the caption itself.
  popUp.buttonText = start.gameObject().GetComponentInChildren<PopUpText>(true);
  engine::Button& close = kit.IconButton(panel, "ButtonClose", {{1, 1}, {-60, -60}, {110, 110}},
                                         kit.Sprites().cross, Palette::kViolet);
  popUp.buttonClose = &Animated(close);
  // Hidden last, once every field the pop-up relies on has been set.
  root.SetActive(false);
  return popUp;
}

DatingChallengeTimerPopUp& MakeTimerPopUp(PopUpKit& kit, engine::GameObject& holder) {
  engine::GameObject& root = LiveRoot(kit, holder, "DatingChallengeTimerPopUp");
  auto& popUp = root.AddComponent<DatingChallengeTimerPopUp>();
  engine::GameObject& panel = kit.Panel(root, {820, 820});
  kit.TitleBand(panel, "key.dating_next", "Next date in");
  engine::Image& clock = Picture(kit, panel, "Clock", {{0.5f, 0.5f}, {0, 90}, {300, 300}}, ClockFace(256));
  engine::Image& hand =
      Picture(kit, clock.gameObject(), "Hand", {{0.5f, 0.5f}, {0, 0}, {300, 300}}, ClockHand(256));
  popUp.rotationAnimationTarget = &hand.gameObject();
  popUp.rotationAnimationSpeed = -2;
  PopUpText& time =
      kit.Label(panel, "Timer", {{0.5f, 0.5f}, {0, -130}, {600, 100}}, "", "", 64, Palette::kPink);
  // The countdown sits on the label's own object, so it is active exactly when the text it writes
  // is.
  auto& timer = time.gameObject().AddComponent<NewDatingChallengeTimer>();
  timer.timerText = &time;
  popUp.timer = &timer;
  engine::Button& ok =
      kit.PillButton(panel, "ButtonOk", {{0.5f, 0}, {0, 120}, {360, 130}}, "key.ok", "OK", Palette::kPink);
  popUp.buttonOk = &Animated(ok);
  engine::Button& close = kit.IconButton(panel, "ButtonClose", {{1, 1}, {-60, -60}, {110, 110}},
                                         kit.Sprites().cross, Palette::kViolet);
  popUp.buttonClose = &Animated(close);
  root.SetActive(false);
  return popUp;
}

// Puts T on the same object as the engine button, so T can find that button among its own object's
// components.
template <class T>
T& RoundButton(PopUpKit& kit, engine::GameObject& parent, const std::string& name, const PopUpPlace& place,
               std::shared_ptr<engine::Sprite> face) {
  engine::Button& button = kit.PictureButton(parent, name, place, std::move(face));
  return button.gameObject().AddComponent<T>();
}

// The date button: the disc, the boy's picture on it, the marks of a waiting letter and the countdown.
// It sits at the bottom between the corner buttons, clear of the doll and of the pop-ups' buttons.
MainMenuOpenDatingWindowButton& MenuDateButton(PopUpKit& kit, engine::GameObject& bottomPart,
                                               const std::string& name) {
  // Used for both main-menu button groups, so the two date buttons look the same and stand in the
  // same spot of their bottom parts.
  auto& button = RoundButton<MainMenuOpenDatingWindowButton>(
      kit, bottomPart, name, {{0.5f, 0}, {0, 150}, {kButtonSize, kButtonSize}}, DateDisc(192));
  engine::GameObject& object = button.gameObject();
  // The inner disc is 0.8 of the button's 190, or 152 across, so a picture of 140 stays inside the
  // rim.
  button.boyPreview = &Picture(kit, object, "BoyPreview", {{0.5f, 0.5f}, {0, 4}, {140, 140}}, nullptr);
  engine::Image& mail = Picture(kit, object, "MailIcon", {{0, 0}, {30, 30}, {80, 80}}, Envelope(96));
  button.mailIcon = &mail.gameObject();
  engine::Image& mark = Picture(kit, object, "NotificationIcon", {{1, 1}, {-24, -24}, {64, 64}}, Mark(64));
  button.notificationIcon = &mark.gameObject();
  engine::Image& band = kit.Rounded(object, "DatingTimer", {{0.5f, 0}, {0, -30}, {230, 60}}, Palette::kInk);
  band.raycastTarget = false;
  PopUpText& text =
      kit.Label(band.gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, {220, 56}}, "", "", 34, Palette::kWhite);
  auto& timer = band.gameObject().AddComponent<NewDatingChallengeTimer>();
  timer.timerText = &text;
  button.datingTimer = &timer;
  // Must follow the assignments above, since the elements it resets are the ones just wired in,
  // and comes before the button is hidden.
  button.ResetElementsCondition();
  object.SetActive(false);
  return button;
}

}  // namespace

// The object is inactive while the manager is added and given its services, so it first goes live
// with preferences and clock already set. Both are kept as plain pointers and must outlive the
// manager.
DatingParts BuildDatingChallenge(engine::Scene& scene, const DatingServices& services) {
  DatingParts parts;
  engine::GameObject& managerObject = scene.CreateGameObject("DailyChallengeManager");
  managerObject.SetActive(false);
  parts.manager = &managerObject.AddComponent<DailyChallengeManager>();
  parts.manager->preferences = services.preferences;
  parts.manager->clock = services.clock;
  managerObject.SetActive(true);
  return parts;
}

// Call it once: a second call would build and register another full set of views. The blocks don't
// depend on one another, so any place may be null.
void PlaceDatingViews(engine::Scene& scene, const DatingViewPlaces& places, DatingParts& parts) {
  PopUpSprites sprites;
  PopUpKit kit(scene, sprites);
  // The pop-ups need both a holder to hang under and a manager to register with; without either
  // one, neither pop-up is built.
  if (places.popUps != nullptr && places.popUpHolder != nullptr) {
    parts.datePopUp = &MakeDatePopUp(kit, places.popUpHolder->gameObject());
    parts.timerPopUp = &MakeTimerPopUp(kit, places.popUpHolder->gameObject());
    places.popUps->AddPopUp(*parts.datePopUp);
    places.popUps->AddPopUp(*parts.timerPopUp);
  }
  // The controllers stay enabled whichever button group is shown, so they hear every status.
  engine::GameObject& controllers = scene.CreateGameObject("DatingButtonControllers");
  if (places.menu != nullptr) {
    UISettingsMainMenu& groups = places.menu->uiSettingsMainMenu;
    MainMenuViewRoot* main = groups.defaultMainMenuViewRoot.Get();
    MainMenuViewRoot* dating = groups.datingMainMenuViewRoot.Get();
    if (main != nullptr && main->bottomPart.Get() != nullptr) {
      parts.menuButton = &MenuDateButton(kit, *main->bottomPart.Get(), "DatingButton");
      auto& controller = controllers.AddComponent<MainMenuOpenDatingWindowButtonController>();
      controller.datingButton = parts.menuButton;
    }
    // The date button goes into the bottom part and the quit button into the top one. If either
    // part is missing, neither is built, so this mode never gets a date button without a way to
    // quit.
    if (dating != nullptr && dating->topPart.Get() != nullptr && dating->bottomPart.Get() != nullptr) {
      engine::GameObject& top = *dating->topPart.Get();
      parts.datingModeButton = &MenuDateButton(kit, *dating->bottomPart.Get(), "DatingButtonOnDate");
      auto& controller = controllers.AddComponent<MainMenuOpenDatingWindowButtonController>();
      controller.datingButton = parts.datingModeButton;
      // Unlike the date buttons, this one isn't hidden here: it shows and hides with the group it
      // hangs in.
      parts.quitButton = &RoundButton<MainMenuButtonQuitDatingMode>(
          kit, top, "MainMenuButtonQuitDatingMode", {{0, 1}, {120, -260}, {kButtonSize, kButtonSize}},
          QuitDisc(192));
    }
  }
  if (places.upButtons != nullptr && places.upButtons->homeButton.Get() != nullptr) {
    // The home button's parent is the shared place of the top buttons, so the date button lands
    // beside them.
    engine::Transform* row = places.upButtons->homeButton.Get()->transform().parent();
    if (row != nullptr) {
      // In the top right corner, where Complete stands on the last page: the date button never shows there.
      auto& button = RoundButton<GameOpenDatingWindowButton>(
          kit, row->gameObject(), "GameDatingButton", {{1, 1}, {-130, -130}, {160, 160}}, DateDisc(160));
      button.boyPreview =
          &Picture(kit, button.gameObject(), "BoyPreview", {{0.5f, 0.5f}, {0, 4}, {118, 118}}, nullptr);
      // Its controller lives on the other object and so can still reach the button while it is
      // inactive.
      button.gameObject().SetActive(false);
      places.upButtons->datingButton = &button;
      auto& controller = controllers.AddComponent<GameOpenDatingWindowButtonController>();
      controller.datingButton = &button;
      parts.gameButton = &button;
    }
  }
  if (places.photo != nullptr) {
    engine::GameObject* dollPlace = places.photo->screenShotScreenSettings.dollOnDateParent.Get();
    engine::Transform* set = dollPlace != nullptr ? dollPlace->transform().parent() : nullptr;
    if (set != nullptr) {
      // The boy stands facing the doll on the other side of the set, at her size.
      engine::GameObject& boyObject = scene.CreateGameObject("BoyOnDate", set);
      const engine::Vec3 doll = dollPlace->transform().localPosition();
      // Mirrored across the set's middle: a doll at x = -1.5 puts the boy at 1.5, at the same
      // height. Position and scale are copied once, so later moves of the doll's place don't carry
      // him along.
      boyObject.transform().SetLocalPosition({-doll.x, doll.y, 0});
      boyObject.transform().SetLocalScale(dollPlace->transform().localScale());
      auto& boy = boyObject.AddComponent<BoyOnDateSpineAnimationInPhotoScreen>();
      boy.sortingOrder = 10;
      places.photo->boyOnDate = &boy;
      parts.photoBoy = &boy;
      // The boy answers taps on his collider: the photo screen's camera must see colliders.
      GameScreen* screen = places.photo->screenSettings.Get();
      engine::Camera* camera = screen != nullptr ? screen->cameraRender.Get() : nullptr;
      // A raycaster the screen already has is kept. The screen can be read here because a camera
      // is only found when the screen isn't null.
      if (camera != nullptr && screen->physicsRaycaster.Get() == nullptr) {
        screen->physicsRaycaster = &camera->gameObject().AddComponent<engine::Physics2DRaycaster>();
      }
    }
    // The date's photo catches the boy in his photo pose.
    ScreenShotButton* shot = places.photo->screenShotButtonOnDate.Get();
    engine::Button* button = shot != nullptr ? shot->gameObject().GetComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
      // The tap goes out over the bus and the listener captures nothing, so it holds no pointer to
      // the boy and can be added even when no boy was placed above.
      button->onClick.AddListener([] {
        EventBus::RaiseEvent<DailyChallenge::IBoyOnDateSpineAnimationInPhotoScreen>(
            [](DailyChallenge::IBoyOnDateSpineAnimationInPhotoScreen* boy) { boy->OnMakePhoto(); });
      });
    }
  }
}

}  // namespace game
