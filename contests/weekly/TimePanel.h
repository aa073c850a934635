#pragma once
// The time left until the weekly contest's next phase, in localised days, hours and minutes, written
// anew every 10 seconds while the panel is enabled.

#include <memory>
#include <string>

#include "contests/weekly/IContestManager.h"
#include "engine/async/CancellationTokenSource.h"
#include "foundation/localization/TMPProText.h"

namespace game {

class TimePanel : public engine::ComponentT<TimePanel, EntityBehaviour> {
 public:
  static constexpr double kRefreshSeconds = 10.0;

  engine::Ref<TMPProWithFont> timeText;
  contests::IContestManager* contestManager = nullptr;

  /// The signs of the current language ("key.d", "key.h", "key.min").
  void OnChangeLanguage();
  void StartGetTime();
  void EndGetTime();
  void SetReverseSettlementValue(float timeInSeconds);
  /// The text for that many seconds with these signs: "1d 1h 1 min " (seconds are never shown).
  static std::string Format(float timeInSeconds, const std::string& day, const std::string& hour,
                            const std::string& minute);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Task<void> Loop(engine::Ref<TimePanel> self,
                                 std::shared_ptr<engine::CancellationTokenSource> token);
  std::shared_ptr<engine::CancellationTokenSource> gettingTime_;
  std::string daySign_;
  std::string hourSign_;
  std::string minuteSign_;
};

/// The countdown with a clock beside it that spins while the panel shows.
class TimePanelWithRotatingClock final : public engine::ComponentT<TimePanelWithRotatingClock, TimePanel> {
 public:
  /// The clock's picture; the rotation waits until it is set.
  engine::Ref<engine::GameObject> spriteRenderer;
  /// Degrees added every frame.
  float rotationSpeed = -3.0f;

  void StartRotate();
  void StopRotate();
  bool Rotating() const { return rotateTask_ != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Task<void> Rotate(engine::Ref<TimePanelWithRotatingClock> self,
                                   std::shared_ptr<engine::CancellationTokenSource> token);
  std::shared_ptr<engine::CancellationTokenSource> rotateTask_;
};

}  // namespace game
