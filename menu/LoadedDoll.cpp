/*
 * Runs a loading placeholder's spinner by its distance from the centre and supplies its title.
 * EnableDisableAnim compares the position, using the width read in Start, with the spinner's state
 * and calls StartRotate or StopRotateAndHide only when the two disagree.
 */
#include "menu/LoadedDoll.h"

#include "engine/core/Scene.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/ILocalizationManager.h"
#include "menu/MainMenuSettings.h"

namespace game {
namespace {
constexpr const char* kLoadingKey = "key.loading";
}  // namespace

// The spinner and the width are not copied: the copy gets its own spinner bound to itself and
// reads the width in its own Start.
LoadedDoll::LoadedDoll(const LoadedDoll& other)
    : ComponentT(other),
      spriteRenderer(other.spriteRenderer),
      boxCollider2D(other.boxCollider2D),
      uniqueName_(other.uniqueName_),
      LocalId_(other.LocalId_) {}

void LoadedDoll::Start() {
  if (auto* settings = gameObject().scene().FindFirstObjectOfType<Settings::MainMenuSettings>(true)) {
    _screenWight = settings->Layout().screenWight;
  }
}

std::string LoadedDoll::GetLocalizationName() {
  // Stays "-" when no manager is subscribed or the key is missing.
  std::string title = "-";
  EventBus::RaiseEvent<ILocalizationManager>([&title](ILocalizationManager* localization) {
    if (localization->HasKey(kLoadingKey)) title = localization->GetText(kLoadingKey);
  });
  return title;
}

void LoadedDoll::EnableDisableAnim() {
  const bool near = IsNearCentre(transform().position().x, _screenWight);
  if (near && !spinner_.activeNow()) {
    StartRotate();
  } else if (!near && spinner_.activeNow()) {
    StopRotateAndHide();
  }
}

void LoadedDoll::StartRotate() {
  // Both are tested so that a spinner marked active whose tween has ended can start again.
  if (spinner_.activeNow() && spinner_.tweenActive()) return;
  engine::SpriteRenderer* picture = spriteRenderer.Get();
  if (picture == nullptr) return;
  picture->SetEnabled(true);
  spinner_.Start(picture->transform());
}

void LoadedDoll::StopRotateAndHide() {
  engine::SpriteRenderer* picture = spriteRenderer.Get();
  if (picture != nullptr) picture->SetEnabled(false);
  // The spinner is stopped even when the picture is already gone.
  spinner_.Stop(picture != nullptr ? &picture->transform() : nullptr);
}

void LoadedDoll::Reflect(engine::FieldVisitor& v) {
  v.Field("uniqueName", uniqueName_);
  v.Field("LocalId", LocalId_);
  v.Reference("spriteRenderer", spriteRenderer);
  v.Reference("boxCollider2D", boxCollider2D);
}

}  // namespace game
