#pragma once
// The star rating of the doll on the podium: one object, reused for every doll.

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/popups/PopUp.h"

namespace game {

class EvaluateDollPopUp final : public engine::ComponentT<EvaluateDollPopUp, PopUp> {
 public:
  EvaluateDollPopUp() { popUpName = PopUpName::ICEvaluateDoll; }
  EvaluateDollPopUp(const EvaluateDollPopUp& other)
      : ComponentT(other), starButtons(other.starButtons), selectedStarSprite(other.selectedStarSprite) {}

  /// The star buttons in order.
  std::vector<engine::Ref<DefaultAnimatedButton>> starButtons;
  /// The lit star.
  std::shared_ptr<engine::Sprite> selectedStarSprite;

  /// The rating; set only by the pop-up itself.
  int SelectedStars = 0;
  /// The rating shown when the pop-up opens; set by the podium.
  int DefaultStars = 0;
  /// Raised on every star tap with the new rating.
  engine::UiEvent<int> OnSelectedStars;

  bool IsDestroyOnClose() const override { return false; }
  void Reflect(engine::FieldVisitor& v) override { v.References("starButtons", starButtons); }
  void Show() override;
  void Close() override;
  void OnStarButtonClick(int index);
  /// Lights the first `count` stars.
  void SetSelectedStars(int count);

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<engine::Image>> starButtonImages;
};

}  // namespace game
