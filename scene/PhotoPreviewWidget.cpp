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

namespace game {
namespace {

engine::GameObject& Part(engine::GameObject& parent, const char* name, engine::Vec2 size) {
  engine::GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetSizeDelta(size);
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
  engine::GameObject& categorySpine = Part(categoryObject, "CategorySpine", size * 0.9f);
  auto& categoryLayer = categoryObject.AddComponent<CategoryUIPlaceholder>();
  categoryLayer.spineObject = &categorySpine;

  engine::GameObject& dollObject = Part(root, "DollUIPlaceholder", size);
  auto& skeleton = dollObject.AddComponent<engine::SkeletonGraphic>();
  skeleton.raycastTarget = false;
  skeleton.SetEnabled(false);
  auto& doll = dollObject.AddComponent<DollDressUp>();
  auto& dollLayer = dollObject.AddComponent<DollUIPlaceholder>();
  dollLayer.dollDressUp = &doll;
  dollLayer.skeletonGraphic = &skeleton;

  engine::GameObject& petObject = Part(root, "PetUIPlaceholder", size * 0.32f);
  petObject.GetComponent<engine::RectTransform>()->SetAnchoredPosition({size.x * 0.3f, -size.y * 0.32f});
  auto& petSkeleton = petObject.AddComponent<engine::SkeletonGraphic>();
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
