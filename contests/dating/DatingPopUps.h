#pragma once
// The two pop-ups of the daily date: the date pop-up shows the boy of the current date with his
// message and the button that starts the date; the waiting pop-up shows the countdown to the next date
// and hands over to the date pop-up when that date becomes ready. Both stay after closing and are
// reused.

#include <memory>
#include <string>

#include "content/services/DatingChallenge.h"
#include "contests/dating/BoyOnDateSpineAnimation.h"
#include "contests/dating/NewDatingChallengeTimer.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/ui/Image.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/localization/TMPProText.h"
#include "foundation/popups/IClosable.h"
#include "foundation/popups/PopUp.h"

namespace DailyChallenge {

using game::DatingStatus;

/// The message with {0} and {1} replaced, literally and nothing else: other braces stay as they are.
std::string FormatDateMessage(const std::string& message, const std::string& opening,
                              const std::string& closing);
/// The colour as six upper-case hexadecimal digits RRGGBB.
std::string ColorHex(engine::Color color);

class DatingChallengePopUp final : public engine::ComponentT<DatingChallengePopUp, game::PopUp>,
                                   public game::IClosable {
 public:
  DatingChallengePopUp() { popUpName = game::PopUpName::DailyDatingChallenge; }
  DatingChallengePopUp(const DatingChallengePopUp& other);

  engine::Ref<game::DefaultAnimatedButton> buttonClose;
  engine::Ref<engine::Image> boyIcon;
  engine::Ref<engine::Image> boyBackground;
  engine::Ref<game::TMPProWithFont> messageText;
  engine::Ref<BoyOnDateSpineAnimation> spineBoy;
  engine::Ref<game::DefaultAnimatedButton> buttonStartDating;
  std::string openingPlaceTag;
  std::string closingPlaceTag;
  engine::Color placeTextColor{1, 1, 1, 1};
  engine::Ref<game::TMPProWithFont> buttonText;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;
  void OnStartDatingButtonClick();
  /// Fills the pop-up from the current date (started by Show without waiting).
  engine::Task<void> UpdateView();
  /// The last fill that ran to its end.
  int FilledViews() const { return filled_; }

 protected:
  void Start() override;

 private:
  static engine::Task<void> Fill(engine::Ref<DatingChallengePopUp> self);
  void Bind();
  bool bound_ = false;
  int filled_ = 0;
};

class DatingChallengeTimerPopUp final : public engine::ComponentT<DatingChallengeTimerPopUp, game::PopUp>,
                                        public game::IClosable,
                                        public game::IDatingChallengeUpdateListener {
 public:
  DatingChallengeTimerPopUp() { popUpName = game::PopUpName::DailyDatingChallengeTimer; }
  DatingChallengeTimerPopUp(const DatingChallengeTimerPopUp& other);
  ~DatingChallengeTimerPopUp() override;

  engine::Ref<game::DefaultAnimatedButton> buttonClose;
  engine::Ref<game::DefaultAnimatedButton> buttonOk;
  engine::Ref<NewDatingChallengeTimer> timer;
  /// Degrees per frame.
  float rotationAnimationSpeed = 2;
  engine::Ref<engine::GameObject> rotationAnimationTarget;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;
  void OnDatingChallengeStatusUpdate(std::shared_ptr<game::DatingInfoResponse> datingChallengeInfo) override;
  void StartTimer();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> Rotate(engine::Ref<DatingChallengeTimerPopUp> self,
                                   engine::CancellationToken token);
  void Bind();
  void Unsubscribe();
  std::unique_ptr<engine::CancellationTokenSource> _animationCancellationTokenSource;
  bool bound_ = false;
  bool subscribed_ = false;
};

}  // namespace DailyChallenge

namespace game {
using DailyChallenge::DatingChallengePopUp;
using DailyChallenge::DatingChallengeTimerPopUp;
}  // namespace game
