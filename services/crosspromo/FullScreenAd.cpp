/*
 * Runs a full-screen cross-promotion showing, with either a pre-cached video followed by a picture
 * or a picture alone. OnEnable clears old media, creates a cancellation source and starts two
 * independent tasks, one for the close button and one for the offer. Video playback waits for both
 * the prepared player and the overlay picture. OnDisable cancels the token and unloads everything,
 * and the tasks check that token after their waits so a late result does not touch a later
 * showing.
 */
#include "services/crosspromo/FullScreenAd.h"

#include "app/root/GManager.h"
#include "content/loaders/DownloadManager.h"
#include "engine/async/FrameWait.h"
#include "engine/async/OperationCanceledException.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/Platform.h"

namespace game::PopUps::AdMob {
namespace {

// Throws when the bus holds no manager or more than one, so the result is never null.
CrossPromo::ICrossPromoManager* Manager() {
  std::vector<CrossPromo::ICrossPromoManager*> managers =
      EventBus::GetSubscribers<CrossPromo::ICrossPromoManager>().ToList();
  if (managers.size() != 1)
    throw std::logic_error("FullScreenAd: one cross-promotion manager expected on the bus");
  return managers.front();
}

// Null when there is no root or no audio manager; callers then leave the music as it is.
IAudioManger* Audio() {
  GManager* root = GManager::Instance();
  if (root == nullptr || root->fields.audioManager == nullptr) return nullptr;
  return root->fields.audioManager;
}

void Enable(engine::Component* component, bool enabled) {
  if (component != nullptr) component->SetEnabled(enabled);
}

// The texture must not be null. One of 512 by 256 gives a rectangle of that size at 0, 0 with its
// pivot in the centre.
std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture>& texture) {
  return engine::Sprite::Create(
      texture,
      engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
      {0.5f, 0.5f});
}

// The loader's picture, or none when the showing was cut off meanwhile (a late picture is destroyed).
engine::Task<std::shared_ptr<engine::Texture>> LoadPicture(std::string url, engine::CancellationToken token) {
  ICrossPromoLoader* loader = DownloadManager::CrossPromoLoader();
  // A missing loader is an exception, while null as a result means the showing was cancelled or
  // the loader gave no texture.
  if (loader == nullptr) throw std::logic_error("FullScreenAd: no cross-promotion loader");
  std::shared_ptr<engine::Texture> texture;
  {
    auto load = loader->LoadCrossImage(std::move(url));
    texture = co_await std::move(load);
  }
  if (token.IsCancellationRequested()) {
    if (texture) texture->Destroy();
    co_return nullptr;
  }
  co_return texture;
}

}  // namespace

FullScreenAd::~FullScreenAd() = default;

void FullScreenAd::Awake() {
  // The button handlers hold this reference instead of this, so a tap that outlives the pop-up
  // does nothing.
  engine::Ref<FullScreenAd> self = this;
  if (ActionButton* button = close.Get()) {
    button->Init([self] {
      if (FullScreenAd* popUp = self.Get()) popUp->Close();
    });
  }
  if (ActionButton* tap = openOffer.Get()) {
    tap->Init([self] {
      if (FullScreenAd* popUp = self.Get()) popUp->OpenCrossPromoApplication();
    });
  }
}

void FullScreenAd::Show() {
  PopUp::Show();
  gameObject().SetActive(true);
}

void FullScreenAd::Close() {
  PopUp::Close();
  if (ActionButton* button = close.Get()) button->gameObject().SetActive(false);
  gameObject().SetActive(false);
}

void FullScreenAd::OpenCrossPromoApplication() {
  if (!_crossPromo) return;
  if (MarketSettings* market = MarketSettings::Instance()) {
    market->GetPlatform().LaunchOrInstallPackage(_crossPromo->PromoOffer.ForPlatform());
  }
}

void FullScreenAd::OnEnable() {
  // The button stays hidden until CloseButtonTimer shows it, also when the pop-up is opened again.
  if (ActionButton* button = close.Get()) button->gameObject().SetActive(false);
  UnloadPicture();
  UnloadVideo();
  // A cancelled source stays cancelled, so each showing needs its own. Tasks of an earlier showing
  // keep their old token and still see it as cancelled.
  loadingAndShowAdsToken = std::make_unique<engine::CancellationTokenSource>();
  if (IAudioManger* audio = Audio()) audio->TemporaryMuteMusic(true);
  // Started before ChooseOffer, which may switch the spinner off; the other order could leave it
  // turning over a finished picture.
  SpinnerOn();
  const engine::CancellationToken token = loadingAndShowAdsToken->Token();
  CloseButtonTimer(token).Forget();
  ChooseOffer(token).Forget();
}

void FullScreenAd::OnDisable() {
  // Cancelled before the media is unloaded, so a load that ends later discards its texture instead
  // of putting it back.
  if (loadingAndShowAdsToken) loadingAndShowAdsToken->Cancel();
  // During shutdown the root may already be gone, and then the music is left alone.
  if (!GManager::Destroyed()) {
    if (IAudioManger* audio = Audio()) audio->TemporaryMuteMusic(false);
  }
  SpinnerOff();
  UnloadPicture();
  UnloadVideo();
}

// Counts apart from the media, so the button appears even if no offer is found or its picture is
// slow.
engine::Task<void> FullScreenAd::CloseButtonTimer(engine::CancellationToken token) {
  engine::Ref<FullScreenAd> self = this;
  try {
    co_await engine::Delay(kCloseButtonDelaySeconds, token);
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  FullScreenAd* popUp = self.Get();
  // Checked again after the delay, because the pop-up may have been closed or destroyed by then.
  if (popUp == nullptr || token.IsCancellationRequested()) co_return;
  if (ActionButton* button = popUp->close.Get()) button->gameObject().SetActive(true);
}

// Prefers a video whose files are cached and otherwise takes an image offer. With neither, the
// spinner keeps turning until the pop-up is disabled.
engine::Task<void> FullScreenAd::ChooseOffer(engine::CancellationToken token) {
  engine::Ref<FullScreenAd> self = this;
  CrossPromo::ICrossPromoManager* manager = Manager();
  if (CrossPromo::OfferPtr video = manager->GetRandomPreloadedVideoOffer()) {
    // Stored before PlayVideo, which reads the path, the colour and the addresses from it.
    _crossPromo = video;
    PlayVideo(token);
    co_return;
  }
  _crossPromo = manager->GetRandomOffer();
  if (!_crossPromo) co_return;
  {
    auto load = LoadingTextureAsync(token);
    co_await std::move(load);
  }
  FullScreenAd* popUp = self.Get();
  // Without a texture there is nothing to show, so the spinner stays on.
  if (popUp == nullptr || token.IsCancellationRequested() || !popUp->_texture2D) co_return;
  popUp->SpinnerOff();
}

// Needs _crossPromo to be set. On success the picture is shown at once; for a video,
// LoadingTextureAndHide hides it again.
engine::Task<void> FullScreenAd::LoadingTextureAsync(engine::CancellationToken token) {
  engine::Ref<FullScreenAd> self = this;
  const std::string url = _crossPromo->PromoOffer.fullscreenImg;
  std::shared_ptr<engine::Texture> texture;
  {
    auto load = LoadPicture(url, token);
    texture = co_await std::move(load);
  }
  FullScreenAd* popUp = self.Get();
  // Ownership of the texture passes to the pop-up just below; until then this task must destroy
  // what it cannot use.
  if (!texture || popUp == nullptr || token.IsCancellationRequested()) {
    if (texture) texture->Destroy();
    co_return;
  }
  popUp->_texture2D = texture;
  if (engine::Image* place = popUp->crossPromoPlace.Get()) {
    place->sprite = WholeSprite(texture);
    place->SetEnabled(true);
  }
}

// Loads the picture that follows the video. A failure is logged here, so it does not stop the
// video.
engine::Task<void> FullScreenAd::LoadingTextureAndHide(engine::CancellationToken token) {
  engine::Ref<FullScreenAd> self = this;
  try {
    auto load = LoadingTextureAsync(token);
    co_await std::move(load);
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("FullScreenAd: ") + e.what());
  }
  FullScreenAd* popUp = self.Get();
  if (popUp == nullptr || token.IsCancellationRequested()) co_return;
  // Ready, but hidden until the video ends (a picture that comes only after the end stays hidden).
  Enable(popUp->crossPromoPlace.Get(), false);
}

engine::Task<void> FullScreenAd::LoadingTextureOvelayAsync(engine::CancellationToken token) {
  engine::Ref<FullScreenAd> self = this;
  const std::string url = _crossPromo->PromoOffer.video.overlayUrl;
  std::shared_ptr<engine::Texture> texture;
  try {
    auto load = LoadPicture(url, token);
    texture = co_await std::move(load);
  } catch (const std::exception& e) {
    DebugLog::LogError(std::string("FullScreenAd: ") + e.what());
    co_return;
  }
  FullScreenAd* popUp = self.Get();
  if (!texture || popUp == nullptr || token.IsCancellationRequested()) {
    if (texture) texture->Destroy();
    co_return;
  }
  popUp->_texture2DOverlay = texture;
  if (engine::Image* overlay = popUp->crossPromoVideoOverlay.Get()) {
    overlay->sprite = WholeSprite(texture);
    // Kept hidden although ready, since it belongs over the moving video and is shown when
    // playback starts.
    overlay->SetEnabled(false);
  }
  // Set after the sprite is in place, so playback cannot begin with an overlay that has no
  // picture.
  popUp->_isVideoOverlayReady = true;
  popUp->TryPlay();
}

void FullScreenAd::PlayVideo(engine::CancellationToken token) {
  const std::string path = _crossPromo->Video.CachedPath;
  if (path.empty() || token.IsCancellationRequested()) return;
  // Cleared before the overlay load and the player's preparation begin, since either may finish
  // first and call TryPlay.
  _isVideoReady = false;
  _isVideoOverlayReady = false;
  LoadingTextureAndHide(token).Forget();
  Enable(crossPromoVideoOverlay.Get(), false);
  LoadingTextureOvelayAsync(token).Forget();
  if (engine::Image* background = backgroundImage.Get())
    background->color = _crossPromo->PromoOffer.video.BackgroundColor;
  engine::VideoPlayer* player = crossPromoVideoPlace.Get();
  if (player == nullptr) return;
  player->url = "file://" + path;
  engine::Ref<FullScreenAd> self = this;
  player->prepareCompleted = [self](engine::VideoPlayer& p) {
    p.prepareCompleted = nullptr;
    if (FullScreenAd* popUp = self.Get()) {
      popUp->_isVideoReady = true;
      popUp->TryPlay();
    }
  };
  player->started = [self](engine::VideoPlayer& p) {
    p.started = nullptr;
    FullScreenAd* popUp = self.Get();
    if (popUp == nullptr) return;
    // The player's texture is taken once playback has started; surface and overlay then appear
    // together and the spinner goes.
    if (engine::RawImage* surface = popUp->crossPromoVideoRender.Get()) {
      surface->texture = p.texture();
      surface->SetEnabled(true);
    }
    Enable(popUp->crossPromoVideoOverlay.Get(), true);
    popUp->SpinnerOff();
  };
  player->loopPointReached = [self](engine::VideoPlayer& p) {
    p.loopPointReached = nullptr;
    FullScreenAd* popUp = self.Get();
    if (popUp == nullptr) return;
    // At the end of the video the full-screen picture takes the place of the surface and the
    // overlay.
    Enable(popUp->crossPromoVideoRender.Get(), false);
    Enable(popUp->crossPromoPlace.Get(), true);
    Enable(popUp->crossPromoVideoOverlay.Get(), false);
  };
  // Comes last, so the handlers are in place however quickly the preparation completes.
  player->Prepare();
}

// Called once from each side, the prepared player and the loaded overlay. The first call finds one
// flag unset and returns; the second starts playback.
void FullScreenAd::TryPlay() {
  if (!_isVideoReady || !_isVideoOverlayReady) return;
  if (engine::VideoPlayer* player = crossPromoVideoPlace.Get()) player->Play();
}

// Works with nothing loaded too, as on a first showing. The image is disabled so that it does not
// draw without a sprite.
void FullScreenAd::UnloadPicture() {
  if (_texture2D) _texture2D->Destroy();
  _texture2D.reset();
  if (engine::Image* place = crossPromoPlace.Get()) {
    place->sprite.reset();
    place->SetEnabled(false);
  }
}

void FullScreenAd::UnloadVideo() {
  // PlayVideo may have tinted the background; an image offer does not set a colour, so white is
  // restored here.
  if (engine::Image* background = backgroundImage.Get()) background->color = engine::Color{1, 1, 1, 1};
  if (_texture2DOverlay) _texture2DOverlay->Destroy();
  _texture2DOverlay.reset();
  if (engine::Image* overlay = crossPromoVideoOverlay.Get()) {
    overlay->sprite.reset();
    overlay->SetEnabled(false);
  }
  if (engine::VideoPlayer* player = crossPromoVideoPlace.Get()) {
    player->Stop();
    player->url.clear();
    // Dropped so that an event of the stopped video cannot act on the next showing.
    player->prepareCompleted = nullptr;
    player->started = nullptr;
    player->loopPointReached = nullptr;
  }
  if (engine::RawImage* surface = crossPromoVideoRender.Get()) {
    surface->texture.reset();
    surface->SetEnabled(false);
  }
}

void FullScreenAd::SpinnerOn() {
  // A second call while the spinner turns would otherwise start another tween on the same angle.
  if (_tween.IsActive()) return;
  engine::Image* spinner = loadingCircle.Get();
  if (spinner == nullptr) return;
  spinner->SetEnabled(true);
  engine::Transform* t = &spinner->transform();
  t->SetLocalEulerAngles({0, 0, 0});
  engine::Ref<engine::Image> circle = spinner;
  // One full turn takes 1.0 second at even speed and repeats until SpinnerOff kills the tween.
  // Beyond360 is needed because -360 is the same orientation as 0, so a shortest-way rotation
  // would not move. The two functions check the image each time, as it may be destroyed while the
  // tween runs.
  _tween =
      engine::Tweens::Rotate(
          [circle] {
            return circle.Get() != nullptr ? circle.Get()->transform().rawLocalEulerAngles() : engine::Vec3{};
          },
          [circle](engine::Vec3 e) {
            if (circle.Get() != nullptr) circle.Get()->transform().SetLocalEulerAngles(e);
          },
          {0, 0, -360}, 1.0f, engine::RotateMode::Beyond360)
          .SetEase(engine::Ease::Linear)
          .SetLoops(-1, engine::LoopType::Restart);
}

// May be called with no tween running, as when OnDisable follows a finished load. The angle is
// reset so that the circle does not keep a half-turned position.
void FullScreenAd::SpinnerOff() {
  if (_tween.IsActive()) _tween.Kill();
  _tween = engine::TweenHandle();
  if (engine::Image* spinner = loadingCircle.Get()) {
    spinner->SetEnabled(false);
    spinner->transform().SetLocalEulerAngles({0, 0, 0});
  }
}

}  // namespace game::PopUps::AdMob
