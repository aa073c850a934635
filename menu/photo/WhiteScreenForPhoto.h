#pragma once
// The white flash over the photo screen: the white cover fades in and out again when a photo is taken.

#include "engine/async/Task.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "menu/photo/IWhiteScreenForPhoto.h"

namespace game {

class WhiteScreenForPhoto : public engine::ComponentT<WhiteScreenForPhoto, EntityBehaviour>,
                            public IWhiteScreenForPhoto {
 public:
  WhiteScreenForPhoto() = default;
  WhiteScreenForPhoto(const WhiteScreenForPhoto& other)
      : IGlobalSubscriber(other),
        ComponentT(other),
        IWhiteScreenForPhoto(other),
        whiteScreenTime(other.whiteScreenTime) {}

  /// Seconds of each half of the flash.
  float whiteScreenTime = 0.2f;

  void TakeScreenShot() override;
  engine::Image* Cover() const { return _spriteRenderer.Get(); }

  void Reflect(engine::FieldVisitor& v) override { v.Field("whiteScreenTime", whiteScreenTime); }

 protected:
  void Awake() override { _spriteRenderer = gameObject().GetComponent<engine::Image>(); }
  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }

 private:
  static engine::Task<void> Flash(engine::Ref<WhiteScreenForPhoto> self);
  engine::Ref<engine::Image> _spriteRenderer;
};

}  // namespace game
