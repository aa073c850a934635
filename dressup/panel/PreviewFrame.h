#pragma once
// One frame of the item strip: the item's picture, its border (plain or worn), the lock and new marks,
// and the palette button of a colourable item. A tap is told to the item panel over the bus.

#include <memory>

#include "content/parsers/PreviewItem.h"
#include "dressup/panel/PaletteButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

/// Why a frame's item cannot be worn yet.
enum class LockType : int32_t { Unlock = 0, Contest = 2, Progress = 3 };

class PreviewFrame : public engine::ComponentT<PreviewFrame, EntityBehaviour> {
 public:
  PreviewFrame() = default;
  PreviewFrame(const PreviewFrame& other);

  engine::Ref<engine::Image> frame;
  engine::Ref<game::PaletteButton> paletteButton;
  engine::Ref<engine::Image> previewBehaviour;
  engine::Ref<engine::Button> button;
  std::shared_ptr<engine::Sprite> defaultSprite;
  std::shared_ptr<engine::Sprite> activeSprite;
  engine::Ref<engine::Image> defaultLock;
  engine::Ref<engine::GameObject> newStatus;

  void Init(const PreviewItem& item, bool isColorable);
  void ToActiveState();
  void ToDefaultState();
  void SetLockType(game::LockType lockType);
  void SetNewStatus(bool isNew);
  void ActivatePaletteButton();
  void DeactivatePaletteButton();
  game::PaletteButton* PaletteButton() const { return paletteButton.Get(); }
  const std::shared_ptr<game::PreviewItem>& Item() const { return item_; }
  int ID() const { return item_ ? item_->ID() : -1; }
  game::LockType LockType() const { return lockType_; }
  bool IsActiveNow() const { return _isActiveNow; }
  bool IsNewShown() const;
  /// What a tap does (the button's click is bound to it): tells the panel.
  void OnTap();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<game::PreviewItem> item_;
  game::LockType lockType_ = game::LockType::Unlock;
  bool _isActiveNow = false;
  bool bound_ = false;
};

}  // namespace game
