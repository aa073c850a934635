#include "scene/PhotoPreviewWidget.h"

#include <cmath>

#include "dressup/doll/DollDressUp.h"
#include "dressup/pets/Pet.h"
#include "engine/core/Scene.h"
#include "engine/render/PixelPainter.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/preview/DollPreviewImageAndSpine.h"
#include "menu/preview/DollUIPlaceholders.h"
#include "menu/preview/SpineScaler.h"

namespace game {
namespace {

engine::GameObject& Part(engine::GameObject& parent, const char* name, engine::Vec2 size) {
  engine::GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetSizeDelta(size);
  return go;
}

// The live layers are drawn one skeleton unit per canvas unit and sized by their scalers: a doll of
// kDesignSize hundred units (the sample dolls stand up to six hundred and fifty tall, hair included) fills
// the frame's height less the padding. The pet and the animation take the same scale and stand where the
// dress-up screen puts them beside the doll, so the three keep her proportions.
constexpr float kDesignSize = 6.4f;
constexpr float kPaddingShare = 0.02f;  // of the frame's height, above her head and below her feet
constexpr engine::Vec2 kPetOrigin{160, 0};
constexpr engine::Vec2 kAnimationOrigin{0, 300};

// A layer's object stretched over its parent, with its pivot (the skeleton's origin) at `origin`
// skeleton units from the doll's feet, and a scaler that fits it to the frame.
engine::GameObject& SkeletonLayer(engine::GameObject& parent, const char* name, engine::Vec2 size,
                                  engine::Vec2 origin) {
  engine::GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
  auto& rect = go.AddComponent<engine::RectTransform>();
  const float padding = size.y * kPaddingShare;
  const float scale = SpineScaler::ScaleFor(size.y, padding, kDesignSize);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetPivot({0.5f + origin.x * scale / size.x, (padding + origin.y * scale) / size.y});
  rect.SetAnchoredPosition({0, 0});
  auto& scaler = go.AddComponent<SpineScaler>();
  scaler.fitByWidth = false;
  scaler.padding = padding;
  scaler.designSize = kDesignSize;
  return go;
}

// Three quarters of a pink ring: turning, it reads as "loading".
std::shared_ptr<engine::Sprite> RingSprite() {
  constexpr int kSize = 128;
  auto texture = engine::Texture::Create(kSize, kSize, {0, 0, 0, 0}, "preview_loading");
  engine::PixelPainter paint(*texture);
  const float c = kSize / 2.0f;
  for (int i = 0; i < 48; ++i) {
    const float a = 3.14159265f * 1.5f * static_cast<float>(i) / 47;
    paint.Circle({c + std::cos(a) * 46, c + std::sin(a) * 46}, 9,
                 {0.93f, 0.36f, 0.62f, 0.35f + 0.65f * i / 47.0f});
  }
  texture->Apply();
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100, "preview_loading");
}

}  // namespace

DollPreviewImageAndSpine& MakeDollPreviewWidget(engine::GameObject& parent, engine::Vec2 position,
                                                engine::Vec2 size) {
  engine::GameObject& root = Part(parent, "DollPreviewImageAndSpine", size);
  root.GetComponent<engine::RectTransform>()->SetAnchoredPosition(position);
  root.SetActive(false);

  engine::GameObject& picture = Part(root, "ImageDollPreview", size);
  auto& image = picture.AddComponent<engine::Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  image.SetEnabled(false);

  // The category animation plays behind the doll; her pet sits at her feet on her right.
  engine::GameObject& categoryObject = Part(root, "CategoryUIPlaceholder", size);
  // Stretched with the widget, so the animation's scaler hears of the widget's size changes.
  categoryObject.GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
  categoryObject.GetComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
  engine::GameObject& categorySpine = SkeletonLayer(categoryObject, "CategorySpine", size, kAnimationOrigin);
  auto& categoryLayer = categoryObject.AddComponent<CategoryUIPlaceholder>();
  categoryLayer.spineObject = &categorySpine;

  engine::GameObject& dollObject = SkeletonLayer(root, "DollUIPlaceholder", size, {0, 0});
  auto& skeleton = dollObject.AddComponent<engine::SkeletonGraphic>();
  skeleton.fitToRect = false;
  skeleton.raycastTarget = false;
  skeleton.SetEnabled(false);
  auto& doll = dollObject.AddComponent<DollDressUp>();
  auto& dollLayer = dollObject.AddComponent<DollUIPlaceholder>();
  dollLayer.dollDressUp = &doll;
  dollLayer.skeletonGraphic = &skeleton;

  engine::GameObject& petObject = SkeletonLayer(root, "PetUIPlaceholder", size, kPetOrigin);
  auto& petSkeleton = petObject.AddComponent<engine::SkeletonGraphic>();
  petSkeleton.fitToRect = false;
  petSkeleton.raycastTarget = false;
  petSkeleton.SetEnabled(false);
  auto& pet = petObject.AddComponent<Pet>();
  auto& petLayer = petObject.AddComponent<PetUIPlaceholder>();
  petLayer.pet = &pet;
  petLayer.skeletonGraphic = &petSkeleton;

  engine::GameObject& circleObject = Part(root, "LoadingCircle", {size.x * 0.3f, size.x * 0.3f});
  auto& circle = circleObject.AddComponent<engine::Image>();
  circle.sprite = RingSprite();
  circle.raycastTarget = false;
  circleObject.SetActive(false);

  auto& widget = root.AddComponent<DollPreviewImageAndSpine>();
  widget.imageDollPreview = &image;
  widget.loadingCircle = &circle;
  widget.dollUIPlaceholder = &dollLayer;
  widget.petUIPlaceholder = &petLayer;
  widget.categoryUIPlaceholder = &categoryLayer;
  root.SetActive(true);
  return widget;
}

}  // namespace game
