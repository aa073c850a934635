#pragma once
// The hand of the nail game and what it carries: the nails painted with polish through a reveal mask,
// the broken nails the clippers trim, and the clippers and polish brush that treat them.

#include <memory>
#include <vector>

#include "care/BadOnFace.h"
#include "care/CreamTools.h"
#include "engine/render/Texture.h"

namespace game {

/// A nail: the kit's nail picture shown through a reveal mask that the polish paints red.
class Nail final : public engine::ComponentT<Nail, BadOnFace> {
 public:
  int32_t maskResolution = 128;
  int32_t brushSize = 24;
  float fullPaintThreshold = 0.95f;
  /// The glow of a finished nail (the brightness pass of its renderer).
  float highlightBrightness = 0.35f;
  float paintedPercentage = 0;
  bool isFullyPainted = false;

  BadType Type() const override { return BadType::Nail; }
  void OnStruck() override {}
  /// Paints a polish disc at the point (the polish brush over the nail).
  void OnInteract(engine::Vec2 point) override;
  /// Shows the kit's nail picture and builds its reveal mask.
  void SetNailSprite(const std::shared_ptr<engine::Sprite>& sprite);

  const std::shared_ptr<engine::Texture>& RevealMask() const { return revealMask_; }
  int MaskWidth() const { return maskWidth_; }
  int MaskHeight() const { return maskHeight_; }
  int PaintableTotal() const { return paintableTotal_; }
  int PaintedCount() const { return paintedCount_; }
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnDisable() override;

 private:
  void BuildRevealMask(const engine::Sprite& sprite);
  std::shared_ptr<engine::Texture> revealMask_;
  std::vector<uint8_t> isPaintablePixel_, isPaintedPixel_;
  int paintableTotal_ = 0, paintedCount_ = 0;
  engine::Vec2 spriteWorldMin_{}, spriteWorldSize_{};
  int maskWidth_ = 0, maskHeight_ = 0;
};

/// A broken nail: each cut shows the next shorter part, the last one removes it.
class BrokenNail final : public engine::ComponentT<BrokenNail, BadOnFace> {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> nailParts;
  BadType Type() const override { return BadType::BrokenNail; }
  void OnStruck() override;
  void Reflect(engine::FieldVisitor& v) override;
};

class Hand final : public engine::ComponentT<Hand, EntityBehaviour> {
 public:
  std::vector<engine::Ref<Nail>> nails;
  /// The same picture on every nail, in list order.
  void SetNailSprites(const std::shared_ptr<engine::Sprite>& sprite);
  void Reflect(engine::FieldVisitor& v) override { v.References("nails", nails); }
};

/// The nail clippers: frames forward, one cut, frames back, then the rest picture and their sound.
class NailsCuttersActive final : public engine::ComponentT<NailsCuttersActive, ToolActiveAppearingOnDrag> {
 public:
  std::shared_ptr<engine::Sprite> defaultSprite;
  std::vector<std::shared_ptr<engine::Sprite>> cuttersStateSprite;
  float timeInOnSpriteState = 0.5f;
  engine::Ref<engine::GameObject> pointForOffset;
  void FightAgainst(engine::Vec2 againstPos) override;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnFirstEnable() override;
  static engine::Task<void> Cut(engine::Ref<NailsCuttersActive> self);
};

class PolishActive final : public engine::ComponentT<PolishActive, ToolActiveAppearingOnDrag> {
 public:
  engine::Ref<engine::GameObject> pointForOffset;
  void FightAgainst(engine::Vec2 againstPos) override;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnFirstEnable() override;
};

class NailsCuttersOnTable final : public engine::ComponentT<NailsCuttersOnTable, ToolVanishingOnDrag> {
 public:
  BadType Against() const override { return BadType::BrokenNail; }
};

class PolishOnTable final : public engine::ComponentT<PolishOnTable, ToolVanishingOnDrag> {
 public:
  BadType Against() const override { return BadType::Nail; }
};

}  // namespace game
