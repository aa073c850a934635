/*
 * Runs the date pop-up and the waiting pop-up, and builds the coloured message text for the first.
 * Showing the date pop-up starts a detached Fill, which takes a snapshot from the manager, waits
 * for the date and then sets pictures, spine boy and texts. The waiting pop-up listens on the
 * event bus from Show to Close, and a status other than waiting closes it, opening the date pop-up
 * if a date is ready. Both bind their buttons once, and their coroutines look the pop-up up again
 * after a wait.
 */
#include "contests/dating/DatingPopUps.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "contests/dating/DailyChallengeManager.h"
#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/ILocalizationManager.h"

namespace DailyChallenge {
namespace {

// The first localization manager to answer supplies the text and later ones are ignored. If none
// is listening, the key itself is returned.
std::string Localized(const std::string& key) {
  std::string text = key;
  bool asked = false;
  game::EventBus::RaiseEvent<game::ILocalizationManager>([&](game::ILocalizationManager* l) {
    if (asked) return;
    asked = true;
    text = l->GetText(key);
  });
  return text;
}

// The search resumes behind each replaced spot in the source text, so a placeholder inside value
// is not expanded. The placeholder must not be empty, since the search would then never advance.
std::string ReplaceLiterally(std::string text, const std::string& placeholder, const std::string& value) {
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, from)) {
    out.append(text, from, at - from);
    out += value;
    from = at + placeholder.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

int Channel(float value) {
  // Clamping first keeps the result within 0 to 255, so ColorHex gets exactly two digits per
  // channel. For example, 0.5 gives 127.5, which rounds to 128 and prints as 80; 1.7 is cut to 1
  // and prints as FF.
  const float clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
  return static_cast<int>(std::lround(clamped * 255.0f));
}

}  // namespace

std::string ColorHex(engine::Color color) {
  // Six digits and the closing zero take seven of the eight bytes. Alpha is not written.
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b));
  return text;
}

std::string FormatDateMessage(const std::string& message, const std::string& opening,
                              const std::string& closing) {
  // One pass over the message, so a tag that itself holds "{1}" is not replaced again.
  std::string out;
  // With "[" and "]" as tags, "At {0}park{1}!" becomes "At [park]!". An unfinished "{0" at the end
  // matches nothing and is copied as it stands.
  for (size_t i = 0; i < message.size(); ++i) {
    if (message.compare(i, 3, "{0}") == 0) {
      out += opening;
      // Together with the loop's own step this passes the three characters of the placeholder.
      i += 2;
    } else if (message.compare(i, 3, "{1}") == 0) {
      out += closing;
      i += 2;
    } else {
      out += message[i];
    }
  }
  return out;
}

// --- the date pop-up ---

DatingChallengePopUp::DatingChallengePopUp(const DatingChallengePopUp& other)
    : ComponentT(other),
      game::IClosable(other),
      buttonClose(other.buttonClose),
      boyIcon(other.boyIcon),
      boyBackground(other.boyBackground),
      messageText(other.messageText),
      spineBoy(other.spineBoy),
      buttonStartDating(other.buttonStartDating),
      openingPlaceTag(other.openingPlaceTag),
      closingPlaceTag(other.closingPlaceTag),
      placeTextColor(other.placeTextColor),
      buttonText(other.buttonText) {}

void DatingChallengePopUp::Start() {
  Bind();
}

void DatingChallengePopUp::Bind() {
  // Both Start and Show come here, whichever runs first; without the flag a click would call its
  // handler twice.
  if (bound_) return;
  bound_ = true;
  // The listeners hold a reference, not this, so a click that comes after the pop-up is destroyed
  // does nothing.
  engine::Ref<DatingChallengePopUp> self(this);
  if (game::DefaultAnimatedButton* start = buttonStartDating.Get()) {
    start->onClick().AddListener([self] {
      if (DatingChallengePopUp* popUp = self.Get()) popUp->OnStartDatingButtonClick();
    });
  }
  if (game::DefaultAnimatedButton* close = buttonClose.Get()) {
    close->onClick().AddListener([self] {
      if (DatingChallengePopUp* popUp = self.Get()) popUp->Close();
    });
  }
}

void DatingChallengePopUp::Show() {
  Bind();
  gameObject().SetActive(true);
  // Not awaited, so the pop-up can be on screen with its earlier contents until the date has
  // loaded.
  UpdateView().Forget();
  PopUp::Show();
}

void DatingChallengePopUp::Close() {
  // The spine boy is removed on closing; the next completed fill spawns one again, while the
  // pop-up itself is kept.
  if (BoyOnDateSpineAnimation* boy = spineBoy.Get()) boy->DestroySpineBoy();
  const engine::Vec3 at = transform().localPosition();
  transform().SetLocalPosition({100, 0, at.z});
  PopUp::Close();
  gameObject().SetActive(false);
}

void DatingChallengePopUp::OnStartDatingButtonClick() {
  // The manager enters the date before the pop-up closes; in a scene without a manager the click
  // only closes it.
  if (DailyChallengeManager* manager = DailyChallengeManager::Existing()) manager->DatingChallengeEnter();
  Close();
}

engine::Task<void> DatingChallengePopUp::UpdateView() {
  return Fill(this);
}

engine::Task<void> DatingChallengePopUp::Fill(engine::Ref<DatingChallengePopUp> self) {
  DailyChallengeManager* manager = DailyChallengeManager::Existing();
  if (manager == nullptr) throw std::logic_error("DatingChallengePopUp: no dating challenge in the scene");
  std::shared_ptr<game::DatingInfoResponse> info = manager->GetCurrentDatingChallengeStateInfo();
  // Only CurrentDateReady and OnDate have a current date to show, so any other status is treated
  // as a caller's error.
  if (info->DatingStatus == DatingStatus::NotDefined ||
      info->DatingStatus == DatingStatus::WaitingForNextDate) {
    throw std::logic_error("You are trying to watch current dating info, but current status not supported");
  }
  std::shared_ptr<game::DatingInfoHolder> holder = info->CurrentDatingInfo;
  std::shared_ptr<const game::DatingChallengeInfo> date = co_await holder->GetDatingChallengeInfo();
  DatingChallengePopUp* popUp = self.Get();
  // Destroyed during the wait: the task ends as cancelled, and no view is touched.
  if (popUp == nullptr) throw engine::OperationCanceledException();
  // Without a date the views keep what they had, and the fill is not counted.
  if (!date) co_return;
  if (engine::Image* icon = popUp->boyIcon.Get()) icon->sprite = game::BoySprite(*date);
  if (engine::Image* background = popUp->boyBackground.Get()) background->sprite = game::BoyBackground(*date);
  if (BoyOnDateSpineAnimation* boy = popUp->spineBoy.Get()) boy->SpawnSpineBoy(game::BoySpine(*date));
  // The status comes from the snapshot taken before the wait. A date already under way gets the
  // plain confirmation label, a ready one the dress-up label.
  const std::string buttonKey = info->DatingStatus == DatingStatus::OnDate ? "key.ok" : "key.dressUpBtn";
  // The key is built from the date's id: an id of "park" asks for "key.park_date_message".
  const std::string message = Localized("key." + game::DatingChallengeId(*date) + "_date_message");
  const std::string buttonLabel = Localized(buttonKey);
  // Two rounds of replacement: {0} inside the opening tag stands for the colour, and only then
  // does the finished tag replace {0} in the message.
  const std::string opening =
      ReplaceLiterally(popUp->openingPlaceTag, "{0}", ColorHex(popUp->placeTextColor));
  if (game::TMPProWithFont* text = popUp->messageText.Get()) {
    text->SetText(FormatDateMessage(message, opening, popUp->closingPlaceTag));
  }
  if (game::TMPProWithFont* text = popUp->buttonText.Get()) text->SetText(buttonLabel);
  ++popUp->filled_;
}

// --- the waiting pop-up ---

DatingChallengeTimerPopUp::DatingChallengeTimerPopUp(const DatingChallengeTimerPopUp& other)
    : ComponentT(other),
      game::IClosable(other),
      game::IDatingChallengeUpdateListener(other),
      buttonClose(other.buttonClose),
      buttonOk(other.buttonOk),
      timer(other.timer),
      rotationAnimationSpeed(other.rotationAnimationSpeed),
      rotationAnimationTarget(other.rotationAnimationTarget) {}

DatingChallengeTimerPopUp::~DatingChallengeTimerPopUp() = default;

void DatingChallengeTimerPopUp::Start() {
  Bind();
}

void DatingChallengeTimerPopUp::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Ref<DatingChallengeTimerPopUp> self(this);
  // Both buttons do the same thing, and either may be absent.
  for (game::DefaultAnimatedButton* button : {buttonClose.Get(), buttonOk.Get()}) {
    if (button == nullptr) continue;
    button->onClick().AddListener([self] {
      if (DatingChallengeTimerPopUp* popUp = self.Get()) popUp->Close();
    });
  }
}

void DatingChallengeTimerPopUp::Show() {
  Bind();
  // The pop-up is reused, so Show may be called while it is already listening; the flag prevents a
  // second subscription.
  if (!subscribed_) {
    game::EventBus::Subscribe(this);
    subscribed_ = true;
  }
  gameObject().SetActive(true);
  StartTimer();
  PopUp::Show();
}

void DatingChallengeTimerPopUp::Close() {
  const engine::Vec3 at = transform().localPosition();
  transform().SetLocalPosition({100, 0, at.z});
  PopUp::Close();
  gameObject().SetActive(false);
  // From here on status changes no longer reach the pop-up, until Show subscribes it again.
  Unsubscribe();
}

void DatingChallengeTimerPopUp::Unsubscribe() {
  if (!subscribed_) return;
  game::EventBus::Unsubscribe(this);
  subscribed_ = false;
}

// Covers destruction without a prior Close: the bus must not keep a pointer to a dead listener,
// and the rotation is told to stop.
void DatingChallengeTimerPopUp::OnDestroy() {
  Unsubscribe();
  if (_animationCancellationTokenSource) _animationCancellationTokenSource->Cancel();
}

void DatingChallengeTimerPopUp::OnDatingChallengeStatusUpdate(
    std::shared_ptr<game::DatingInfoResponse> datingChallengeInfo) {
  // Still waiting, or nothing known: the pop-up stays open.
  if (!datingChallengeInfo || datingChallengeInfo->DatingStatus == DatingStatus::WaitingForNextDate) return;
  // Closing comes before the request for the date pop-up, so the two do not overlap. For OnDate or
  // NotDefined it closes and nothing follows.
  Close();
  if (datingChallengeInfo->DatingStatus == DatingStatus::CurrentDateReady) {
    game::EventBus::RaiseEvent<game::IPopUpManager>(
        [](game::IPopUpManager* m) { m->OnCallPopUp(game::PopUpName::DailyDatingChallenge); });
  }
}

void DatingChallengeTimerPopUp::StartTimer() {
  // The old rotation must be cancelled before its source is replaced; otherwise two loops would
  // turn the same target and double its speed.
  if (_animationCancellationTokenSource) _animationCancellationTokenSource->Cancel();
  _animationCancellationTokenSource = std::make_unique<engine::CancellationTokenSource>();
  Rotate(this, _animationCancellationTokenSource->Token()).Forget();
}

engine::Task<void> DatingChallengeTimerPopUp::Rotate(engine::Ref<DatingChallengeTimerPopUp> self,
                                                     engine::CancellationToken token) {
  while (!token.IsCancellationRequested()) {
    // Looked up again on each pass, since the pop-up may have been destroyed while waiting for the
    // frame.
    DatingChallengeTimerPopUp* popUp = self.Get();
    if (popUp == nullptr) co_return;
    if (engine::GameObject* target = popUp->rotationAnimationTarget.Get()) {
      const engine::Vec3 euler = target->transform().localEulerAngles();
      // The step is per frame, not per second: the default of 2 makes a full turn in 180 frames,
      // about three seconds at 60 frames a second. Tilt around x and y is reset to zero.
      target->transform().SetLocalEulerAngles({0, 0, euler.z + popUp->rotationAnimationSpeed});
    }
    co_await engine::NextFrame(token);
  }
}

}  // namespace DailyChallenge
