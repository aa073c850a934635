#pragma once
// Where the online instant contest stands, shown to the player: the message cloud with the theme, the
// status messages and a countdown (in the main menu, in dress-up and on the podium), and the timeline
// with the dressing and the voting bars.

#include <memory>
#include <optional>
#include <string>

#include "app/root/IInstaContestInfoUpdateListener.h"
#include "contests/instant/IInstaContestManager.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/platform/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

enum class MessageCloudTextsPalce : int { MainMenu = 0, Dressup = 1, Podium = 2 };

class InstaContestMessageCloudTextsController final
    : public engine::ComponentT<InstaContestMessageCloudTextsController, EntityBehaviour>,
      public IInstaContestStatusUpdateListener,
      public IInstaContestInfoUpdateListener {
 public:
  static constexpr const char* KEY_THEME_FORMAT = "key.IC_ThemeTemplate";
  static constexpr const char* KEY_STYLE = "key.choose_your_style";
  static constexpr const char* KEY_WAITING = "key.IC_WaitingOthers";
  static constexpr const char* KEY_RESULTING_STATE = "key.IC_ResultingStateMessage";
  static constexpr double WAITING_STEP = 0.2;

  InstaContestMessageCloudTextsController() = default;
  InstaContestMessageCloudTextsController(const InstaContestMessageCloudTextsController& other)
      : ComponentT(other),
        _canvasAlpha(other._canvasAlpha),
        _lineTop(other._lineTop),
        _lineBottom(other._lineBottom),
        _includeThemeWord(other._includeThemeWord),
        _place(other._place),
        clock(other.clock) {}

  engine::Ref<engine::CanvasGroup> _canvasAlpha;
  engine::Ref<engine::Text> _lineTop;
  engine::Ref<engine::Text> _lineBottom;
  bool _includeThemeWord = true;
  MessageCloudTextsPalce _place = MessageCloudTextsPalce::MainMenu;
  /// The device's UTC clock of the countdowns; borrowed.
  const engine::IClock* clock = nullptr;

  void OnInstaContestPrepareResponce(const InstaContestTimeInfo& prepeareResponse) override;
  void OnInstaContestStatusUpdate(InstaContestMode mode, InstaContestStatus newStatus) override;
  /// Sets the theme line again in the new language.
  void OnChangeLanguage() { SetTheme(); }

  /// "mm:ss" of what is left within the hour; "..." once the time has passed.
  static std::string CountdownText(engine::TimeSpan remaining);
  /// The key of a theme's name: key.IC_Theme001 .. key.IC_Theme039.
  static std::string ThemeKey(int themeId);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetAlpha(float alpha);
  void SetTheme();
  void StartTimer(engine::DateTime to);
  void StopTimer();
  static engine::Task<void> TimerDown(engine::Ref<InstaContestMessageCloudTextsController> self,
                                      engine::DateTime to, engine::CancellationToken token);

  InstaContestStatus icStatus = InstaContestStatus::Off;
  std::optional<InstaContestTimeInfo> prepeareResponse;
  std::unique_ptr<engine::CancellationTokenSource> timerDownCorotine;
  bool subscribed_ = false;
};

class TimelinePopUp final : public engine::ComponentT<TimelinePopUp, EntityBehaviour>,
                            public IInstaContestStatusUpdateListener {
 public:
  static constexpr double WAITING_STEP = 0.2;

  TimelinePopUp() = default;
  TimelinePopUp(const TimelinePopUp& other)
      : ComponentT(other),
        timelineDress(other.timelineDress),
        timelineVote(other.timelineVote),
        _canvasAlpha(other._canvasAlpha),
        clock(other.clock) {}

  engine::Ref<engine::Slider> timelineDress;
  engine::Ref<engine::Slider> timelineVote;
  engine::Ref<engine::CanvasGroup> _canvasAlpha;
  const engine::IClock* clock = nullptr;

  void OnInstaContestStatusUpdate(InstaContestMode mode, InstaContestStatus newStatus) override;
  /// The time of day of a UTC date-time in seconds.
  static float SecondsOfDay(engine::DateTime value);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetAlpha(float alpha);
  void StartTimer(engine::DateTime from, engine::DateTime to);
  void StopTimer();
  static engine::Task<void> Run(engine::Ref<TimelinePopUp> self, engine::CancellationToken token);

  engine::Ref<engine::Slider> currentTimeline;
  std::unique_ptr<engine::CancellationTokenSource> timerDownCorotine;
  bool subscribed_ = false;
};

}  // namespace game
