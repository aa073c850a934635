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
void ShrinkForCell(engine::ImageCodec::Image& picture, float shownSize) {
  const int floor = std::max(2, static_cast<int>(shownSize * 2));
  while (picture.width >= floor * 2 && picture.height >= floor * 2 && picture.width % 2 == 0 &&
         picture.height % 2 == 0) {
    const int w = picture.width / 2;
    const int h = picture.height / 2;
    const std::vector<engine::Color32>& from = picture.pixels;
    const int stride = picture.width;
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
    picture.width = w;
    picture.height = h;
    picture.pixels = std::move(half);
  }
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

std::string DollPlaceInGallery::PreviewPath() const {
  Saves::SaveManager* saves = Saves::SaveManager::Instance();
  // The previews folder answers only for the names the game writes itself: a record's own path, or a
  // name like "../x", never reaches the file system.
  return saves != nullptr && saves->IsInitialized() ? saves->GetPreviewPath(previewFilename) : "";
}

float DollPlaceInGallery::ShownSize() const {
  if (engine::Image* image = dollImage.Get()) {
    const engine::Rect shown = image->rectTransform().rect();
    return std::max(shown.width, shown.height);
  }
  return 0;
}

DollPlaceInGallery::DecodedPreview DollPlaceInGallery::DecodePreview(int dollId, const std::string& path,
                                                                     float shownSize) {
  DecodedPreview decoded;
  std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(path);
  if (!bytes) {
    decoded.problem = "Gallery: the preview of doll " + std::to_string(dollId) + " is missing: " + path;
    return decoded;
  }
  std::string error;
  decoded.image = engine::ImageCodec::Decode(*bytes, &error);
  if (!decoded.image) {
    decoded.problem = "Gallery: the preview of doll " + std::to_string(dollId) + " does not decode (" +
                      error + "): " + path;
    return decoded;
  }
  if (shownSize > 0) ShrinkForCell(*decoded.image, shownSize);
  return decoded;
}

void DollPlaceInGallery::LoadPreview() {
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
