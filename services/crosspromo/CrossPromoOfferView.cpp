/*
 * Shows one image offer and loads its picture asynchronously. ShowOffer stores the offer and
 * starts LoadPicture, which swaps the preloader for the picture when the texture arrives. Each
 * load takes a new loadId, and a result whose number is no longer current is destroyed instead of
 * shown. OnPointerClick uses the stored offer, whether or not its picture has arrived.
 */
#include "services/crosspromo/CrossPromoOfferView.h"

#include <exception>

#include "content/configs/ICrossPromoLoader.h"
#include "content/loaders/DownloadManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/helpers/DebugLog.h"
#include "foundation/platform/Platform.h"

namespace game::CrossPromo::UI {
namespace {

void Enable(engine::Component* component, bool enabled) {
  if (component != nullptr) component->SetEnabled(enabled);
}

}  // namespace

CrossPromoOfferView::~CrossPromoOfferView() = default;

void CrossPromoOfferView::ShowOffer(const std::optional<CrossPromoOffer>& offer) {
  if (!offer || offer->IsVideo()) return;
  // Activated before the comparison, so a view hidden by HideOffer comes back even when its
  // picture is unchanged.
  gameObject().SetActive(true);
  if (crossOffer && crossOffer->crossImg == offer->crossImg) return;
  crossOffer = offer;
  if (TMPProWithFont* name = crossName.Get()) name->SetText(offer->name);
  LoadPicture(offer->crossImg).Forget();
}

void CrossPromoOfferView::HideOffer() {
  gameObject().SetActive(false);
}

void CrossPromoOfferView::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (!crossOffer) return;
  if (MarketSettings* market = MarketSettings::Instance()) {
    market->GetPlatform().LaunchOrInstallPackage(crossOffer->ForPlatform());
  }
}

void CrossPromoOfferView::ReleasePicture() {
  // The image lets go of the sprite before the texture under it is destroyed.
  if (engine::Image* image = crossImage.Get()) image->sprite = nullptr;
  if (offerTexture) offerTexture->Destroy();
  offerTexture.reset();
  offerSprite.reset();
}

engine::Task<void> CrossPromoOfferView::LoadPicture(std::string url) {
  Enable(crossImage.Get(), false);
  Enable(preloader.Get(), true);
  ReleasePicture();
  // Raising the number makes loads still under way stale: if load 1 finishes after load 2 has
  // begun, it finds 2 here and discards its texture.
  const int myLoad = ++loadId;
  ICrossPromoLoader* source = loader != nullptr ? loader : DownloadManager::CrossPromoLoader();
  if (source == nullptr) {
    DebugLog::LogWarning("CrossPromoOfferView: no cross-promotion loader; the preloader stays");
    co_return;
  }
  // The view may be destroyed during the wait, so it is reached through this reference afterwards
  // and not through this.
  engine::Ref<CrossPromoOfferView> self = this;
  std::shared_ptr<engine::Texture> texture;
  try {
    auto load = source->LoadCrossImage(std::move(url));
    texture = co_await std::move(load);
  } catch (const std::exception& e) {
    // The preloader stays on and the image off.
    DebugLog::LogWarning(std::string("CrossPromoOfferView: the offer's picture did not load: ") + e.what());
    co_return;
  }
  CrossPromoOfferView* view = self.Get();
  if (!texture || view == nullptr || view->loadId != myLoad) {
    // A later load has taken over (or the view is gone): a stale picture never replaces a newer one.
    if (texture) texture->Destroy();
    co_return;
  }
  view->offerTexture = texture;
  // The rectangle covers the whole texture, and 0.5, 0.5 puts the pivot at its centre.
  view->offerSprite = engine::Sprite::Create(
      texture,
      engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
      {0.5f, 0.5f});
  if (engine::Image* image = view->crossImage.Get()) {
    image->sprite = view->offerSprite;
    image->SetEnabled(true);
  }
  Enable(view->preloader.Get(), false);
}

void CrossPromoOfferView::OnDestroy() {
  // Makes a load still in flight stale, so its texture is destroyed on arrival.
  ++loadId;
  ReleasePicture();
}

}  // namespace game::CrossPromo::UI
