#include "menu/gallery/DollPlaceInGallery.h"

#include <algorithm>
#include <span>

#include "app/saves/SaveManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventBus.h"
#include "foundation/IAudioManger.h"

namespace game {
namespace {

// A cell shows its 1024 x 1024 preview a few hundred units wide: the picture is halved (each pixel the
// mean of four, colours weighted by their coverage so transparent edges stay clean) while it is still
// at least twice the size it is shown at, which keeps a full gallery light to open and to draw.
std::shared_ptr<engine::Texture> ShrinkForCell(std::shared_ptr<engine::Texture> picture, float shownSize) {
  const int floor = std::max(2, static_cast<int>(shownSize * 2));
  while (picture->Width() >= floor * 2 && picture->Height() >= floor * 2 && picture->Width() % 2 == 0 &&
         picture->Height() % 2 == 0) {
    const int w = picture->Width() / 2;
    const int h = picture->Height() / 2;
    std::span<const engine::Color32> from = picture->Data();
    const int stride = picture->Width();
    std::vector<engine::Color32> half(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      const engine::Color32* row0 = &from[static_cast<size_t>(2 * y) * stride];
      const engine::Color32* row1 = row0 + stride;
      for (int x = 0; x < w; ++x) {
        const engine::Color32 q[4] = {row0[2 * x], row0[2 * x + 1], row1[2 * x], row1[2 * x + 1]};
        uint32_t a = 0, r = 0, g = 0, b = 0;
        for (const engine::Color32& c : q) {
          a += c.a;
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
        }
        engine::Color32& out = half[static_cast<size_t>(y) * w + x];
        out.a = static_cast<uint8_t>((a + 2) / 4);
        if (a > 0) {
          out.r = static_cast<uint8_t>((r + a / 2) / a);
          out.g = static_cast<uint8_t>((g + a / 2) / a);
          out.b = static_cast<uint8_t>((b + a / 2) / a);
        }
      }
    }
    auto smaller = engine::Texture::Create(w, h, {0, 0, 0, 0}, picture->Name());
    smaller->SetPixels32(half);
    smaller->Apply();
    picture->Destroy();
    picture = std::move(smaller);
  }
  return picture;
}

}  // namespace

void DollPlaceInGallery::Awake() {
  animatedButtons.clear();
  if (DefaultAnimatedButton* edit = editButton.Get()) {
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

void DollPlaceInGallery::LoadPreview() {
  FreePreview();
  Saves::SaveManager* saves = Saves::SaveManager::Instance();
  // The previews folder answers only for the names the game writes itself: a record's own path, or a
  // name like "../x", never reaches the file system.
  const std::string path =
      saves != nullptr && saves->IsInitialized() ? saves->GetPreviewPath(previewFilename) : "";
  if (path.empty()) {
    engine::PlatformLog::Warning("Gallery: doll " + std::to_string(id) +
                                 " has no preview the game can read ('" + previewFilename + "')");
    return;
  }
  std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(path);
  if (!bytes) {
    engine::PlatformLog::Warning("Gallery: the preview of doll " + std::to_string(id) +
                                 " is missing: " + path);
    return;
  }
  std::string error;
  std::shared_ptr<engine::Texture> texture = engine::Texture::Create(2, 2);
  if (!texture->LoadImage(*bytes, &error)) {
    engine::PlatformLog::Warning("Gallery: the preview of doll " + std::to_string(id) + " does not decode (" +
                                 error + "): " + path);
    return;
  }
  texture->SetName(previewFilename);
  if (engine::Image* image = dollImage.Get()) {
    const engine::Rect shown = image->rectTransform().rect();
    texture = ShrinkForCell(std::move(texture), std::max(shown.width, shown.height));
  }
  dollPreviewTexture = std::move(texture);
  dollPreviewSprite = engine::Sprite::Create(dollPreviewTexture, {}, {0.5f, 0.5f}, 100.0f, previewFilename);
  if (engine::Image* image = dollImage.Get()) {
    image->sprite = dollPreviewSprite;
    image->SetEnabled(true);
  }
}

void DollPlaceInGallery::ActivateButtons() {
  buttonSequence.Kill();
  engine::SequenceHandle sequence = engine::Tweens::Sequence();
  for (const engine::Ref<engine::GameObject>& ref : animatedButtons) {
    engine::GameObject* button = ref.Get();
    if (button == nullptr) continue;
    button->SetActive(true);
    button->transform().SetLocalScale(initialScale);
    sequence.Append(engine::UiTweens::Scale(button->transform(), defaultScale, animDuration)
                        .SetEase(engine::Ease::OutBack));
    sequence.AppendInterval(delayBetween);
  }
  sequence.SetLink(gameObject().LifetimeToken());
  sequence.OnComplete([this] { buttonSequence = {}; });
  buttonSequence = sequence;
}

void DollPlaceInGallery::HideButtons() {
  buttonSequence.Kill();
  buttonSequence = {};
  for (const engine::Ref<engine::GameObject>& ref : animatedButtons) {
    if (engine::GameObject* button = ref.Get()) button->SetActive(false);
  }
}

void DollPlaceInGallery::FreePreview() {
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
