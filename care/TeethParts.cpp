/*
 * Runs the life of the teeth game's bad things, from their set-up in Awake to their end. A tooth
 * reads its number from its parent's name, and that number later picks its atlas picture when the
 * jaw starts. The pulse is a coroutine that ramps brightness while tweens drive the scale, and
 * food adds a shake per strike and a final jump that ends in its destruction. Coroutines and
 * completion callbacks hold a Ref and look the object up again, since it can be destroyed while
 * they wait.
 */
#include "care/TeethParts.h"

#include <algorithm>
#include <regex>

#include "care/ToolsBase.h"
#include "engine/async/FrameWait.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Random.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/helpers/DebugLog.h"

namespace game {

// Searches for digits enclosed in parentheses and converts the first match, so "tooth (12) (3)"
// gives 12 and "tooth 12" gives nothing.
std::optional<int32_t> ToothNumberFromName(const std::string& name) {
  static const std::regex kNumber(R"(\((\d+)\))");
  std::smatch match;
  if (!std::regex_search(name, match, kNumber)) return std::nullopt;
  // The pattern admits a digit string of unlimited length, and std::stol throws when the value
  // does not fit a long; that counts as no number.
  try {
    return static_cast<int32_t>(std::stol(match[1].str()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// ---- the pulse

AnimatedWhenSetAgainstBadOnFace::AnimatedWhenSetAgainstBadOnFace(const AnimatedWhenSetAgainstBadOnFace& other)
    : BadOnFace(other),
      IAnimatable(other),
      animateCount(other.animateCount),
      effectDuration(other.effectDuration),
      maxBrightness(other.maxBrightness),
      minBrightness(other.minBrightness),
      scaleUpSize(other.scaleUpSize) {}

void AnimatedWhenSetAgainstBadOnFace::Reflect(engine::FieldVisitor& v) {
  BadOnFace::Reflect(v);
  v.Field("animateCount", animateCount);
  v.Field("effectDuration", effectDuration);
  v.Field("maxBrightness", maxBrightness);
  v.Field("minBrightness", minBrightness);
  v.Field("scaleUpSize", scaleUpSize);
}

// Remembers the resting scale before a pulse can change it; ScalePulse returns to this value, so
// repeated pulses do not make the picture grow.
void AnimatedWhenSetAgainstBadOnFace::Awake() {
  BadOnFace::Awake();
  _originalScale = transform().localScale();
}

void AnimatedWhenSetAgainstBadOnFace::OnDestroy() {
  scaleUp_.Kill();
  scaleDown_.Kill();
  BadOnFace::OnDestroy();
}

// The flag goes up before the coroutine starts, so a second call during the pulses does nothing.
// Pulses lowers it at the end.
void AnimatedWhenSetAgainstBadOnFace::Animate() {
  if (_isAnimating) return;
  _isAnimating = true;
  Pulses(this).Forget();
}

// Plays the pulses one after another, with a ramp up and a ramp down in each. The defaults give 3
// pulses of 1 second, each 0.5 up and 0.5 down.
engine::Task<void> AnimatedWhenSetAgainstBadOnFace::Pulses(engine::Ref<AnimatedWhenSetAgainstBadOnFace> self) {
  const int count = self->animateCount;
  for (int i = 0; i < count && self; ++i) {
    self->ScalePulse();
    const float half = self->effectDuration / 2;
    const float low = self->minBrightness, high = self->maxBrightness;
    co_await Ramp(self, low, high, half);
    // The object may have gone during the first ramp, and the next call must not start from a dead
    // Ref.
    if (!self) co_return;
    co_await Ramp(self, high, low, half);
  }
  if (AnimatedWhenSetAgainstBadOnFace* bad = self.Get()) bad->_isAnimating = false;
}

engine::Task<void> AnimatedWhenSetAgainstBadOnFace::Ramp(engine::Ref<AnimatedWhenSetAgainstBadOnFace> self,
                                                         float from, float to, float seconds) {
  float elapsed = 0;
  while (elapsed < seconds) {
    AnimatedWhenSetAgainstBadOnFace* bad = self.Get();
    engine::SpriteRenderer* r = bad != nullptr ? bad->spriteRenderer.Get() : nullptr;
    // Looked up anew on each frame: when the object or its renderer is gone, the ramp ends early.
    if (r == nullptr) co_return;
    elapsed += engine::Time::deltaTime();
    // The clamp makes a long last frame land on the end value instead of past it. Going from 1 to
    // 2 in 0.5 seconds, at 0.25 t is 0.5 and the brightness written below is 1 + 0.5 - 1 = 0.5.
    const float t = seconds > 0 ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    // Brightness 1 is the plain picture; the renderer's extra pass adds what is above it.
    r->material.brightness = std::max(0.0f, from + (to - from) * t - 1.0f);
    co_await engine::NextFrame();
  }
}

// Grows to scaleUpSize in half the effect time, then shrinks back in the other half, in step with
// the two brightness ramps.
void AnimatedWhenSetAgainstBadOnFace::ScalePulse() {
  engine::Transform& t = transform();
  const float half = effectDuration / 2;
  const engine::Vec3 original = _originalScale;
  engine::Ref<AnimatedWhenSetAgainstBadOnFace> self(this);
  scaleUp_ = engine::Tweens::To([&t] { return t.localScale(); }, [&t](engine::Vec3 s) { t.SetLocalScale(s); },
                                scaleUpSize, half);
  scaleUp_.SetEase(engine::Ease::OutQuad).SetLink(LifetimeToken());
  // The way back is created only when the way up completes, so the two tweens of one pulse do not
  // write the scale together.
  scaleUp_.OnComplete([self, original, half] {
    AnimatedWhenSetAgainstBadOnFace* bad = self.Get();
    if (bad == nullptr) return;
    engine::Transform& tr = bad->transform();
    bad->scaleDown_ = engine::Tweens::To([&tr] { return tr.localScale(); },
                                         [&tr](engine::Vec3 s) { tr.SetLocalScale(s); }, original, half);
    bad->scaleDown_.SetEase(engine::Ease::InQuad).SetLink(bad->LifetimeToken());
  });
}

// ---- teeth

void BadTooth::Reflect(engine::FieldVisitor& v) {
  BadOnFace::Reflect(v);
  v.Enum("toothDiseaseType", toothDiseaseType);
  v.Reference("boxCollider", boxCollider);
}

// Without a number it returns early, and the box, the event and CurrentHealth are left unset.
void BadTooth::Awake() {
  const engine::Transform* parent = transform().parent();
  const std::optional<int32_t> number =
      parent != nullptr ? ToothNumberFromName(parent->gameObject().name()) : std::nullopt;
  if (!number) {
    // A content error: the tooth stays out of the live list, so nothing waits for it.
    DebugLog::LogError("BadTooth: the parent '" + (parent != nullptr ? parent->gameObject().name() : std::string()) +
                       "' holds no tooth number in parentheses");
    return;
  }
  ToothNumber = *number;
  // The box is the template picture's, formed here before the tooth joins the list.
  boundsFormed_ = true;
  FormBounds();
  RiseEvent();
  CurrentHealth = hitsToDestroy;
}

// Yellow with number 7 gives "tooth_yellow_7"; a type other than Yellow is named brown.
std::string BadTooth::SpriteNameInAtlas() const {
  const char* disease = toothDiseaseType == ToothDiseaseType::Yellow ? "yellow" : "brown";
  return std::string("tooth_") + disease + "_" + std::to_string(ToothNumber);
}

// With no atlas, or no picture of that name in it, the renderer keeps the picture it has.
void BadTooth::SetSprite(const engine::SpriteAtlas* atlas) {
  if (atlas == nullptr) return;
  std::shared_ptr<engine::Sprite> sprite = atlas->GetSprite(SpriteNameInAtlas());
  if (engine::SpriteRenderer* r = spriteRenderer.Get(); r != nullptr && sprite) r->sprite = std::move(sprite);
}

void Jaw::Reflect(engine::FieldVisitor& v) {
  v.AssetField("spriteAtlas", spriteAtlas);
  v.References("badTeeth", badTeeth);
}

// The picture names depend on ToothNumber, which BadTooth::Awake fills in, so the teeth must have
// been through Awake by now.
void Jaw::Start() {
  if (badTeeth.empty()) DebugLog::LogError("Jaw: the jaw holds no diseased tooth");
  for (const engine::Ref<BadTooth>& tooth : badTeeth) {
    if (BadTooth* t = tooth.Get()) t->SetSprite(spriteAtlas.get());
  }
}

// ---- food

void FoodInTooth::Reflect(engine::FieldVisitor& v) {
  AnimatedWhenSetAgainstBadOnFace::Reflect(v);
  v.Field("durationFall", durationFall);
  v.Field("fallHeight", fallHeight);
  v.Field("jumpPower", jumpPower);
  v.Field("numJumps", numJumps);
  v.Field("durationShake", durationShake);
  v.Field("rotationAmount", rotationAmount);
  SpriteListField(v, "foodSprites", foodSprites);
}

void FoodInTooth::Awake() {
  AnimatedWhenSetAgainstBadOnFace::Awake();
  // An empty list leaves the renderer's own picture in place.
  if (!foodSprites.empty()) {
    const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(foodSprites.size())));
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->sprite = foodSprites[pick];
  }
}

void FoodInTooth::OnDestroy() {
  shake_.Kill();
  jump_.Kill();
  AnimatedWhenSetAgainstBadOnFace::OnDestroy();
}

// Takes one health point and restarts the shake; the strike that brings health to 0 also starts
// the jump. From 2 points, the first strike only shakes and the second pops.
void FoodInTooth::OnStruck() {
  if (!IsAlive() || gameObject().destroyQueued()) return;
  --CurrentHealth;
  engine::Transform& t = transform();
  auto get = [&t] { return t.localEulerAngles(); };
  auto set = [&t](engine::Vec3 e) { t.SetLocalEulerAngles(e); };
  // The former shake is stopped first, since both would write the same angles. The new one starts
  // from the present angle and by default goes to -15, 15 and 0 degrees in 0.75 seconds.
  shake_.Kill();
  shake_ = engine::Tweens::Sequence();
  shake_.Append(engine::Tweens::Rotate(get, set, {0, 0, -rotationAmount}, durationShake).SetEase(engine::Ease::Linear))
      .Append(engine::Tweens::Rotate(get, set, {0, 0, rotationAmount}, durationShake).SetEase(engine::Ease::Linear))
      .Append(engine::Tweens::Rotate(get, set, {0, 0, 0}, durationShake).SetEase(engine::Ease::Linear));
  shake_.SetLink(LifetimeToken());
  // The popped flag keeps the sound and the jump to a single time.
  if (CurrentHealth != 0 || popped_) return;
  popped_ = true;
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* audio) { audio->PlaySound(SoundName::food_pop); });
  const engine::Vec3 from = t.position();
  // The landing point is fallHeight below the present place: from y 1 with the default 5 it is y
  // -4.
  jump_ = engine::Tweens::Jump([&t] { return t.position(); }, [&t](engine::Vec3 p) { t.SetPosition(p); },
                               {from.x, from.y - fallHeight, from.z}, jumpPower, numJumps, durationFall);
  jump_.SetEase(engine::Ease::InQuad).SetLink(LifetimeToken());
  engine::Ref<FoodInTooth> self(this);
  // The food is destroyed only after the jump has ended, so it stays visible on its way out.
  jump_.OnComplete([self] {
    if (FoodInTooth* food = self.Get()) food->DestroySelf();
  });
}

}  // namespace game
