#pragma once
// A small in-screen view of one image offer: its picture (a preloader shows while it loads) and its
// name; a tap hands the offer to the platform's launch-or-install call. A later offer's picture always
// wins over an earlier one that arrives late.

#include <memory>
#include <optional>

#include "engine/async/Task.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/TMPProText.h"
#include "services/crosspromo/CrossPromoRecords.h"

namespace engine {
class Sprite;
class Texture;
}  // namespace engine

namespace game {
class ICrossPromoLoader;
}

namespace game::CrossPromo::UI {

class CrossPromoOfferView final : public engine::ComponentT<CrossPromoOfferView, EntityBehaviour>,
                                  public engine::IPointerClickHandler {
 public:
  CrossPromoOfferView() = default;
  CrossPromoOfferView(const CrossPromoOfferView& other)
      : engine::ComponentT<CrossPromoOfferView, EntityBehaviour>(other),
        engine::IPointerClickHandler(other),
        crossImage(other.crossImage),
        preloader(other.preloader),
        crossName(other.crossName),
        loader(other.loader) {}
  ~CrossPromoOfferView() override;

  /// Shows an image offer (a video offer or none changes nothing); the same picture is not loaded again.
  void ShowOffer(const std::optional<CrossPromoOffer>& offer);
  void HideOffer();
  void OnPointerClick(engine::PointerEventData& eventData) override;

  engine::Ref<engine::Image> crossImage;
  engine::Ref<engine::Image> preloader;
  engine::Ref<TMPProWithFont> crossName;
  /// Where pictures come from; null: the download manager's cross-promotion loader.
  ICrossPromoLoader* loader = nullptr;

  const std::optional<CrossPromoOffer>& Offer() const { return crossOffer; }
  const std::shared_ptr<engine::Texture>& OfferTexture() const { return offerTexture; }

 protected:
  void OnDestroy() override;

 private:
  engine::Task<void> LoadPicture(std::string url);
  void ReleasePicture();

  std::shared_ptr<engine::Texture> offerTexture;
  std::shared_ptr<engine::Sprite> offerSprite;
  int loadId = 0;
  std::optional<CrossPromoOffer> crossOffer;
};

}  // namespace game::CrossPromo::UI
