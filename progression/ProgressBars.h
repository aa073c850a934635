#pragma once
// The star progress on screen: the reward bar (points toward the next progress reward, "{0}/{1}"), the
// status bar (the way to the next status, with the status name) and the one widget that shows a
// status name. ProgressViewController keeps the main menu's two bars in step with the controller.

#include <memory>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/TMPProText.h"
#include "foundation/screens/IScreenBus.h"
#include "progression/IProgressController.h"

namespace game {

class ProgressController;

/// Shows a status's localised name with the status's colour as its glow.
class ProgressStatusText final : public engine::ComponentT<ProgressStatusText, TMPProWithFont>,
                                 public IGettingEventThenLanguageChanged {
 public:
  ProgressStatus status;
  bool hasStatus = false;

  /// Stores the status (a copy) and shows it; null leaves the text as it is.
  void SetStatus(const ProgressStatus* value);
  /// Shows the stored status; nothing without one.
  void SetText();
  void OnChangeLanguage() override { SetText(); }
  using TMPProWithFont::SetText;
};

/// Points gathered toward the next progress reward.
class RewardProgressBar final : public engine::ComponentT<RewardProgressBar, EntityBehaviour>,
                                public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::Text> progressPointsText;
  int previousProgressValue = 0;
  int previousProgressBarValue = 0;
  /// A tap opens the points info pop-up; the overlay's bar leaves it off.
  bool opensInfo = false;

  void SetProgress(int progress, int startBase, int shiftBase, int threshold);
  /// Animates to the new state over 1 s; a cancelled token ends the wait only (the fill runs on).
  engine::Task<void> UpdateProgress(int progress, int startBase, int shiftBase, int threshold,
                                    engine::CancellationToken token);
  void OnPointerClick(engine::PointerEventData& eventData) override;

 private:
  void ShowLabel(int value, int threshold);
};

/// How far the total is toward the next status, with the current status's name.
class StatusProgressBar final : public engine::ComponentT<StatusProgressBar, EntityBehaviour>,
                                public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<ProgressStatusText> progressStatusText;

  void SetProgress(int progress, int progressToNextStatus);
  void SetProgressStatus(const ProgressStatus* status);
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

/// The main menu's two bars. Changes are applied only while the main menu is on screen and its last
/// switch allowed progress changes.
class ProgressViewController final : public engine::ComponentT<ProgressViewController, EntityBehaviour>,
                                     public IScreenSwitchListener {
 public:
  engine::Ref<RewardProgressBar> rewardProgressBar;
  engine::Ref<StatusProgressBar> statusProgressBar;
  engine::Ref<ProgressController> progressController;
  ScreenNames currentScreen = ScreenNames::MainMenu;
  bool isAllowActionOnCurrentScreen = false;
  bool isFirstRun = true;

  void OnScreenSwitched(ScreenNames screenName, SreenSwitchAllowAction allowAction) override;
  void OnProgressChanged(IProgressController& pc);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> ApplyStatus(engine::Ref<ProgressViewController> self, ProgressStatus status);
  static engine::Task<void> ApplyBars(engine::Ref<ProgressViewController> self, int progress,
                                      ProgressStatus status, int nextStart);
  int handlerId_ = 0;
  bool subscribed_ = false;
};

}  // namespace game
