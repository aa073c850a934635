/*
 * Loads, shows and frees the preview picture of one gallery cell, and pops its buttons in and out.
 * Loading has three steps: the path and the size are taken from the cell, a static function
 * decodes the file from plain values, and ShowPreview makes a texture and a sprite of the result.
 * LoadPreview runs them in a row, while a caller with many cells can run the decoding elsewhere.
 * Taps on the cell and its buttons raise events that carry the doll's id, and listeners act on
 * them.
 */
#include "menu/gallery/DollPlaceInGallery.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "app/saves/SaveManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "foundation/audio/IAudioManger.h"
#include "foundation/bus/EventBus.h"

namespace game {

void DollPlaceInGallery::Awake() {
  // The order of this list is the order in which ActivateButtons pops the buttons in.
  animatedButtons.clear();
  if (DefaultAnimatedButton* edit = editButton.Get()) {
    // The id is read at the press and not when the listener is added, so an id set after Awake is
    // the one sent.
    edit->onClick().AddListener([this] { OpenDollRequested.Invoke(id); });
    animatedButtons.emplace_back(&edit->gameObject());
  }
  if (DefaultAnimatedButton* remove = deleteButton.Get()) {
    remove->onClick().AddListener([this] { DeleteDollRequested.Invoke(id); });
    animatedButtons.emplace_back(&remove->gameObject());
  }
}

void DollPlaceInGallery::SetDollData(int dollId, std::string filename) {
  id = dollId;
  previewFilename = std::move(filename);
  LoadPreview();
}

void DollPlaceInGallery::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  EventBus::RaiseEvent<IAudioManger>([](IAudioManger* a) { a->PlaySound(SoundName::button); });
  Clicked.Invoke(id);
}

std::string DollPlaceInGallery::PreviewPath() const {
  Saves::SaveManager* saves = Saves::SaveManager::Instance();
  // The previews folder answers only for the names the game writes itself: a record's own path, or a
  // name like "../x", never reaches the file system.
  return saves != nullptr && saves->IsInitialized() ? saves->GetPreviewPath(previewFilename) : "";
}

float DollPlaceInGallery::ShownSize() const {
  if (engine::Image* image = dollImage.Get()) {
    // The rect is in canvas units, so the scale of the root canvas turns it into screen pixels: a
    // 200 x 150 picture at scale 1.5 gives 200 * 1.5 = 300. Without a canvas the scale counts as
    // 1.
    const engine::Rect shown = image->rectTransform().rect();
    engine::Canvas* canvas = image->canvas();
    const float scale = canvas != nullptr ? canvas->rootCanvas().scaleFactor() : 1.0f;
    return std::max(shown.width, shown.height) * scale;
  }
  return 0;
}

// A failure comes back as text and is logged by ShowPreview, so this function needs nothing but
// its arguments. The size is rounded up, 300.2 to 301, so that the requested size is not below the
// shown one. A size of 0 means it is unknown, and the file is then decoded in full.
DollPlaceInGallery::DecodedPreview DollPlaceInGallery::DecodePreview(int dollId, const std::string& path,
                                                                     float shownSize) {
  DecodedPreview decoded;
  std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(path);
  if (!bytes) {
    decoded.problem = "Gallery: the preview of doll " + std::to_string(dollId) + " is missing: " + path;
    return decoded;
  }
  std::string error;
  // A cell shows its 1024 x 1024 preview a few hundred pixels wide: read at full size, a full gallery's
  // pictures would be a hundred megabytes to hold, upload and draw.
  decoded.image =
      shownSize > 0 ? engine::ImageCodec::DecodeShrunk(*bytes, static_cast<int>(std::ceil(shownSize)), &error)
                    : engine::ImageCodec::Decode(*bytes, &error);
  if (!decoded.image) {
    decoded.problem = "Gallery: the preview of doll " + std::to_string(dollId) + " does not decode (" +
                      error + "): " + path;
  }
  return decoded;
}

void DollPlaceInGallery::LoadPreview() {
  // Freed before the path is checked, so that a cell whose new name has no path does not go on
  // showing the former doll.
  FreePreview();
  const std::string path = PreviewPath();
  if (path.empty()) {
    engine::PlatformLog::Warning("Gallery: doll " + std::to_string(id) +
                                 " has no preview the game can read ('" + previewFilename + "')");
    return;
  }
  ShowPreview(DecodePreview(id, path, ShownSize()));
}

void DollPlaceInGallery::ShowPreview(DecodedPreview preview) {
  // Needed for callers that come here without LoadPreview; after LoadPreview there is nothing left
  // to free.
  FreePreview();
  if (!preview.image) {
    engine::PlatformLog::Warning(preview.problem);
    return;
  }
  engine::ImageCodec::Image& image = *preview.image;
  std::shared_ptr<engine::Texture> texture = engine::Texture::Create(image.width, image.height);
  texture->SetPixels32(image.pixels);
  texture->Apply();
  texture->SetName(previewFilename);
  dollPreviewTexture = std::move(texture);
  dollPreviewSprite = engine::Sprite::Create(dollPreviewTexture, {}, {0.5f, 0.5f}, 100.0f, previewFilename);
  if (engine::Image* shown = dollImage.Get()) {
    shown->sprite = dollPreviewSprite;
    shown->SetEnabled(true);
  }
}

void DollPlaceInGallery::ActivateButtons() {
  // A sequence still running from an earlier call would go on scaling the same buttons against the
  // new one.
  buttonSequence.Kill();
  engine::SequenceHandle sequence = engine::Tweens::Sequence();
  for (const engine::Ref<engine::GameObject>& ref : animatedButtons) {
    engine::GameObject* button = ref.Get();
    if (button == nullptr) continue;
    button->SetActive(true);
    // Both buttons are set to zero scale now, while their tweens run in turn: the first takes 0.2
    // s, a pause of 0.01 s follows, and the second starts at 0.21 s.
    button->transform().SetLocalScale(initialScale);
    sequence.Append(engine::UiTweens::Scale(button->transform(), defaultScale, animDuration)
                        .SetEase(engine::Ease::OutBack));
    sequence.AppendInterval(delayBetween);
  }
  // The completion callback captures this, so the sequence must not outlive the cell; OnDestroy
  // kills it as well.
  sequence.SetLink(gameObject().LifetimeToken());
  sequence.OnComplete([this] { buttonSequence = {}; });
  buttonSequence = sequence;
}

void DollPlaceInGallery::HideButtons() {
  // The kill may leave a button at some scale between zero and one, which does no harm because
  // ActivateButtons starts again from zero.
  buttonSequence.Kill();
  buttonSequence = {};
  for (const engine::Ref<engine::GameObject>& ref : animatedButtons) {
    if (engine::GameObject* button = ref.Get()) button->SetActive(false);
  }
}

void DollPlaceInGallery::FreePreview() {
  // Released from the user down to the resource: the image drops the sprite, then the sprite goes,
  // then the texture. The texture is destroyed explicitly because a copy of the pointer handed out
  // by PreviewTexture could otherwise keep it alive.
  if (engine::Image* image = dollImage.Get()) image->sprite = nullptr;
  dollPreviewSprite.reset();
  if (dollPreviewTexture) dollPreviewTexture->Destroy();
  dollPreviewTexture.reset();
}

void DollPlaceInGallery::OnDestroy() {
  buttonSequence.Kill();
  FreePreview();
}

}  // namespace game
