#pragma once
// The face mask of a skin kit: invisible at first, painted on pixel by pixel by the brush and washed
// off by the shower through its painting surface. Once more than 70 % of it has been painted and it is
// washed down to nothing, it is gone and the doll blushes; while any of it is on, her eyes stay closed.

#include <memory>
#include <utility>
#include <vector>

#include "care/CareContracts.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class IMask : public virtual IGlobalSubscriber {
 public:
  virtual IMask* mask() = 0;
  virtual std::pair<int, int> TextureSize() const = 0;
  virtual bool isMaskActive() const = 0;
  virtual bool isAlreadyDestroy() const = 0;
  /// Whether pixel (i, j) is painted.
  virtual bool PixelMarked(int i, int j) const = 0;
  virtual const std::vector<float>& DefaultAlphaChanel() const = 0;
  virtual void MarkPixel(int i, int j) = 0;
  virtual void UnmarkPixel(int i, int j) = 0;
  virtual bool IsPosBehindMask(engine::Vec2 pos) const = 0;
  virtual void OnShowerOff() = 0;
  virtual bool IsInBounds(int i, int j) const = 0;
};
GAME_BUS_INTERFACE(IMask);

class IColoringRawImage : public virtual IGlobalSubscriber {
 public:
  virtual void ToVisibleState(engine::Vec2 pos) = 0;
  virtual void ToDefaultState(engine::Vec2 pos) = 0;
  virtual void SetPixelToDefaultState(std::pair<int, int> pos) = 0;
  virtual void OnAllPixelsInDefaultState() = 0;
};
GAME_BUS_INTERFACE(IColoringRawImage);

class Mask final : public engine::ComponentT<Mask, EntityBehaviour>,
                   public IBadOnFace,
                   public IMask,
                   public IEyesOpeningBlocker {
 public:
  Mask() = default;
  Mask(const Mask& other);

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::CapsuleCollider2D> capsuleCollider2D;

  /// Takes the kit's mask picture: the pixel copy starts fully transparent.
  void SetSprite(const std::shared_ptr<engine::Sprite>& newSprite, float pixelsPerUnit);

  BadType Type() const override { return BadType::Mask; }
  engine::Vec2 Position() const override;
  bool InArea(engine::Vec2 cursorPos) const override;
  bool InArea(const engine::Bounds& bounds) const override;
  void OnStruck() override {}
  void OnInteract(engine::Vec2 /*position*/) override {}

  IMask* mask() override { return this; }
  std::pair<int, int> TextureSize() const override { return {width_, height_}; }
  bool isMaskActive() const override { return isMaskActive_; }
  bool isAlreadyDestroy() const override { return isAlreadyDestroy_; }
  bool PixelMarked(int i, int j) const override;
  const std::vector<float>& DefaultAlphaChanel() const override { return defaultAlpha_; }
  void MarkPixel(int i, int j) override;
  void UnmarkPixel(int i, int j) override;
  bool IsPosBehindMask(engine::Vec2 pos) const override;
  void OnShowerOff() override;
  bool IsInBounds(int i, int j) const override { return i > 0 && j > 0 && i < width_ && j < height_; }

  int CountActivePixels() const { return _countActivePixels; }
  int HalfPixelsCount() const { return _halfPixelsCount; }
  bool IsHalfPixels() const { return _isHalfPixels; }
  /// The pixel copy the renderer shows (the painting surface writes into it).
  const std::shared_ptr<engine::Texture>& Picture() const { return picture_; }
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnEnable() override { EventBus::Subscribe(static_cast<IMask*>(this)); }
  void OnDisable() override { EventBus::Unsubscribe(static_cast<IMask*>(this)); }
  void OnDestroy() override;

 private:
  void RemoveMask();
  void TellEyes(bool blocked);
  bool isMaskActive_ = false;
  bool isAlreadyDestroy_ = false;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> marked_;
  std::vector<float> defaultAlpha_;
  int _countActivePixels = 0;
  int _halfPixelsCount = 0;
  bool _isHalfPixels = false;
  bool registered_ = false;
  bool eyesBlocked_ = false;
  std::shared_ptr<engine::Texture> picture_;
};

/// Paints discs onto the mask's pixel copy (the brush) and erases them (the shower).
class ColoringRawImage final : public engine::ComponentT<ColoringRawImage, EntityBehaviour>, public IColoringRawImage {
 public:
  ColoringRawImage() = default;
  ColoringRawImage(const ColoringRawImage& other)
      : IGlobalSubscriber(other),
        ComponentT(other),
        IColoringRawImage(other),
        maskSprite(other.maskSprite),
        standartBrushSize(other.standartBrushSize) {}

  engine::Ref<engine::SpriteRenderer> maskSprite;
  int32_t standartBrushSize = 80;

  void ToVisibleState(engine::Vec2 pos) override { SwapAlphaChanelInArea(pos, true, standartBrushSize); }
  void ToDefaultState(engine::Vec2 pos) override {
    SwapAlphaChanelInArea(pos, false, static_cast<int>(static_cast<float>(standartBrushSize) * 1.5f));
  }
  void SetPixelToDefaultState(std::pair<int, int> pos) override;
  void OnAllPixelsInDefaultState() override;
  /// One brush disc centred on a world point: painted to the mask's own alpha, or erased.
  void SwapAlphaChanelInArea(engine::Vec2 pos, bool paint, int brushSize);
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override { EventBus::Subscribe(static_cast<IColoringRawImage*>(this)); }
  void OnDisable() override { EventBus::Unsubscribe(static_cast<IColoringRawImage*>(this)); }

 private:
  IMask* Target();
  IMask* _mask = nullptr;
  engine::Ref<engine::Object> maskRef_;
};

}  // namespace game
