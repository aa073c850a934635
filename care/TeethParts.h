#pragma once
// The bad things of the teeth game: the diseased teeth that come with the jaw (caries for the brush,
// yellow teeth for the lamp), the jaw that gives them their atlas pictures, and the food stuck between
// two teeth, which pulses when the toothpick is picked up and jumps out on its last pick.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "care/BadOnFace.h"
#include "engine/async/Task.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace game {

enum class ToothDiseaseType : int32_t { Brown = 0, Yellow = 1 };

/// The number in the first "(n)" of a name ("tooth (7)" gives 7); none without one.
std::optional<int32_t> ToothNumberFromName(const std::string& name);

/// A bad thing that pulses (brightness and scale) when the tool that treats it is picked up.
class AnimatedWhenSetAgainstBadOnFace : public BadOnFace, public IAnimatable {
 public:
  int32_t animateCount = 3;
  float effectDuration = 1.0f;
  float maxBrightness = 2.0f;
  float minBrightness = 1.0f;
  engine::Vec3 scaleUpSize{1.2f, 1.2f, 1.2f};

  /// Starts the pulses unless they already run; returns at once.
  void Animate() override;
  bool IsAnimating() const { return _isAnimating; }
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  AnimatedWhenSetAgainstBadOnFace() = default;
  AnimatedWhenSetAgainstBadOnFace(const AnimatedWhenSetAgainstBadOnFace& other);
  void Awake() override;
  void OnDestroy() override;

  engine::Vec3 _originalScale{1, 1, 1};
  bool _isAnimating = false;

 private:
  static engine::Task<void> Pulses(engine::Ref<AnimatedWhenSetAgainstBadOnFace> self);
  static engine::Task<void> Ramp(engine::Ref<AnimatedWhenSetAgainstBadOnFace> self, float from, float to,
                                 float seconds);
  void ScalePulse();
  engine::TweenHandle scaleUp_, scaleDown_;
};

/// A diseased tooth: its number comes from its parent's name, its box is fixed when it is made.
class BadTooth : public BadOnFace {
 public:
  int32_t ToothNumber = 0;
  ToothDiseaseType toothDiseaseType = ToothDiseaseType::Brown;
  engine::Ref<engine::BoxCollider2D> boxCollider;

  /// Shows the atlas's "tooth_{brown|yellow}_{number}" when the atlas has it.
  void SetSprite(const engine::SpriteAtlas* atlas);
  /// The atlas name of this tooth's picture.
  std::string SpriteNameInAtlas() const;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  BadTooth() = default;
  BadTooth(const BadTooth&) = default;
  void Awake() override;
  void Start() override {}
};

class Caries final : public engine::ComponentT<Caries, BadTooth> {
 public:
  BadType Type() const override { return BadType::Caries; }
};

class YellowTooth final : public engine::ComponentT<YellowTooth, BadTooth> {
 public:
  BadType Type() const override { return BadType::YellowTooth; }
};

/// The open jaw of the teeth game: its picture and the diseased teeth it carries.
class Jaw final : public engine::ComponentT<Jaw, EntityBehaviour> {
 public:
  std::shared_ptr<engine::SpriteAtlas> spriteAtlas;
  std::vector<engine::Ref<BadTooth>> badTeeth;
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

/// A bit of food between two teeth: shakes on each pick and jumps out with a pop on the last.
class FoodInTooth final : public engine::ComponentT<FoodInTooth, AnimatedWhenSetAgainstBadOnFace> {
 public:
  float durationFall = 1.0f;
  float fallHeight = 5.0f;
  float jumpPower = 4.0f;
  int32_t numJumps = 1;
  float durationShake = 0.25f;
  float rotationAmount = 15.0f;
  std::vector<std::shared_ptr<engine::Sprite>> foodSprites;

  BadType Type() const override { return BadType::FoodInTooth; }
  void OnStruck() override;
  /// Popped and on its way out: no tool meets it any more.
  bool IsPopped() const { return popped_; }
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void FormBounds() override { SetBoxFromSprite({0, 0}, 2.0f); }
  void OnDestroy() override;

 private:
  engine::SequenceHandle shake_;
  engine::TweenHandle jump_;
  bool popped_ = false;
};

}  // namespace game
