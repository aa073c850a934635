#pragma once
// Taps on the carousel: the tap area turns a running glide toward the front doll; a tap on a doll glides
// it to the centre, or picks it when it is already the front doll.

#include "engine/async/Task.h"
#include "engine/input/PointerEvents.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/IDollInMainMenu.h"

namespace game {

/// On the carousel's tap area.
class PointerClickHandler : public engine::ComponentT<PointerClickHandler, EntityBehaviour>,
                            public engine::IPointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

/// On each carousel doll and placeholder.
class PointerClickHandlerWithDoll : public engine::ComponentT<PointerClickHandlerWithDoll, EntityBehaviour>,
                                    public engine::IPointerClickHandler {
 public:
  /// Taps on the same doll closer together than this are one tap.
  static constexpr double kDebounceSeconds = 0.4;
  /// A picked doll ignores taps for this long.
  static constexpr double kBlockAfterPickSeconds = 1.0;

  PointerClickHandlerWithDoll() = default;
  PointerClickHandlerWithDoll(const PointerClickHandlerWithDoll& other) : ComponentT(other) {}

  void OnPointerClick(engine::PointerEventData& eventData) override;
  bool isMainDoll() const { return _isMainDoll; }

 protected:
  void Awake() override;

 private:
  static engine::Task<void> HandleClick(engine::Ref<PointerClickHandlerWithDoll> self);

  IDollInMainMenu* _doll = nullptr;
  double _lastClickTime = -1e9;
  bool _isMainDoll = false;
};

}  // namespace game
