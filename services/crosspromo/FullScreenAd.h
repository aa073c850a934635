#pragma once
// The full-screen cross-promotion pop-up: it plays the next fully pre-cached video offer (then shows its
// full-screen picture), or shows the full-screen picture of the next image offer; it mutes the music
// while open, turns a spinner until something is on screen, and offers its close button after 2 s. A
// tap on the offer hands it to the platform's launch-or-install.

#include <memory>

#include "engine/async/CancellationTokenSource.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/buttons/ActionButton.h"
#include "foundation/popups/PopUp.h"
#include "services/crosspromo/CrossPromoManager.h"

namespace engine {
class Texture;
}

namespace game::PopUps::AdMob {

class FullScreenAd final : public engine::ComponentT<FullScreenAd, PopUp> {
 public:
  static constexpr double kCloseButtonDelaySeconds = 2;

  FullScreenAd() { popUpName = PopUpName::FullScreenAd; }
  FullScreenAd(const FullScreenAd& other)
      : engine::ComponentT<FullScreenAd, PopUp>(other),
        close(other.close),
        backgroundImage(other.backgroundImage),
        crossPromoPlace(other.crossPromoPlace),
        crossPromoVideoPlace(other.crossPromoVideoPlace),
        crossPromoVideoRender(other.crossPromoVideoRender),
        crossPromoVideoOverlay(other.crossPromoVideoOverlay),
        loadingCircle(other.loadingCircle),
        openOffer(other.openOffer) {}
  ~FullScreenAd() override;

  engine::Ref<ActionButton> close;
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::Image> crossPromoPlace;
  engine::Ref<engine::VideoPlayer> crossPromoVideoPlace;
  engine::Ref<engine::RawImage> crossPromoVideoRender;
  engine::Ref<engine::Image> crossPromoVideoOverlay;
  engine::Ref<engine::Image> loadingCircle;
  /// The tap area over the offer.
  engine::Ref<ActionButton> openOffer;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;
  /// Hands the offer on show to the platform's launch-or-install; the pop-up stays open.
  void OpenCrossPromoApplication();

  const CrossPromo::OfferPtr& crossPromo() const { return _crossPromo; }
  bool isSpinning() const { return _tween.IsActive(); }
  bool isVideoReady() const { return _isVideoReady; }
  bool isVideoOverlayReady() const { return _isVideoOverlayReady; }

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("close", close);
    v.Reference("backgroundImage", backgroundImage);
    v.Reference("crossPromoPlace", crossPromoPlace);
    v.Reference("crossPromoVideoPlace", crossPromoVideoPlace);
    v.Reference("crossPromoVideoRender", crossPromoVideoRender);
    v.Reference("crossPromoVideoOverlay", crossPromoVideoOverlay);
    v.Reference("loadingCircle", loadingCircle);
    v.Reference("openOffer", openOffer);
  }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Task<void> CloseButtonTimer(engine::CancellationToken token);
  engine::Task<void> ChooseOffer(engine::CancellationToken token);
  engine::Task<void> LoadingTextureAsync(engine::CancellationToken token);
  engine::Task<void> LoadingTextureAndHide(engine::CancellationToken token);
  engine::Task<void> LoadingTextureOvelayAsync(engine::CancellationToken token);
  void PlayVideo(engine::CancellationToken token);
  void TryPlay();
  void UnloadPicture();
  void UnloadVideo();
  void SpinnerOn();
  void SpinnerOff();

  CrossPromo::OfferPtr _crossPromo;
  std::shared_ptr<engine::Texture> _texture2D;
  std::shared_ptr<engine::Texture> _texture2DOverlay;
  engine::TweenHandle _tween;
  bool _isVideoReady = false;
  bool _isVideoOverlayReady = false;
  std::unique_ptr<engine::CancellationTokenSource> loadingAndShowAdsToken;
};

}  // namespace game::PopUps::AdMob
