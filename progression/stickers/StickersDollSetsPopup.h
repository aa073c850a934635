#pragma once
// The visible side of the sticker doll sets: the pop-up listing every set as a sticker with its stars
// (handing over a sticker that became ready, one per opening), one sticker of that list, and the main-menu
// button that shows the doll of the first set whose sticker is not yet got.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dressup/copylook/CopyLookViews.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/async/Task.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/bus/IStickersDollSetsProgressChanged.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/popups/PopUp.h"
#include "foundation/screens/IScreenBus.h"
#include "foundation/screens/ScreenPageChanger.h"
#include "progression/stickers/StickerDollSet.h"

namespace game {

class StickersDollSetsManager;

/// How a sticker's coloured face is drawn: greyed while the sticker is not got, in full colour once it is.
enum class StickerMaterial { Grayscale, Highlight };

class StickerDollSetElement final : public engine::ComponentT<StickerDollSetElement, EntityBehaviour> {
 public:
  static constexpr float ANIM_GETSTICKER_DURATION = 0.35f;
  static constexpr float ANIM_GETSTICKER_SCALE = 3.0f;

  engine::Ref<engine::Image> whiteBackgroundSticker;
  engine::Ref<engine::Image> colorSticker;
  /// Tint of a sticker not yet got.
  engine::Color notBegining{0.62f, 0.6f, 0.66f, 0.85f};
  engine::Ref<engine::Button> stickerButton;
  engine::Ref<engine::GameObject> starsRootContainer;
  std::vector<engine::Ref<ResultStar>> stars;
  std::string Id;
  GameEvent<StickerDollSetElement*> OnClick;

  StickerDollSetElement() = default;
  StickerDollSetElement(const StickerDollSetElement& other);

  void Setup(const std::string& id, const StickerDollSet& asset);
  void SetCompletedStars(int value, bool isGetted);
  /// The hand-over: the white backing shrinks from three times its size onto the sticker.
  engine::Task<void> PlayGetStickerAnimation();
  StickerMaterial Material() const { return material_; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  StickerMaterial material_ = StickerMaterial::Grayscale;
  engine::TweenHandle animation_;
  int clickListener_ = -1;
};

class StickersDollSetsPopup final : public engine::ComponentT<StickersDollSetsPopup, PopUp> {
 public:
  static constexpr const char* EVENT_ACTION_BEGIN = "stickersdollset_begin";

  StickersDollSetsPopup() { popUpName = PopUpName::StickersDollSets; }
  StickersDollSetsPopup(const StickersDollSetsPopup& other);

  engine::Ref<DefaultAnimatedButton> closeButton;
  engine::Ref<engine::ScrollRect> scrollRect;
  /// The list's container; its first child is the element template.
  engine::Ref<engine::GameObject> content;
  engine::Ref<StickersDollSetsManager> manager;
  /// Where the sets come from; shared with the main-menu button.
  std::shared_ptr<IStickerDollSetSource> source;
  /// The loaded sets in list order, each holding one handle of its bundle; empty while closed.
  std::vector<std::pair<std::string, std::shared_ptr<const StickerDollSet>>> loadedAssets;

  bool IsDestroyOnClose() const override { return false; }
  void Show() override;
  void Close() override;

  /// The elements shown, in list order.
  std::vector<StickerDollSetElement*> Elements() const;
  /// The element whose hand-over runs; null when none.
  StickerDollSetElement* HandingOver() const { return handingOver_.Get(); }
  bool Loading() const { return loading_; }
  void OnStickerClickedHandler(StickerDollSetElement& element);

 protected:
  void Awake() override;

 private:
  static engine::Task<void> LoadingAndSetupStickers(engine::Ref<StickersDollSetsPopup> self,
                                                    std::vector<std::string> names,
                                                    engine::CancellationToken token);
  static engine::Task<void> PlayGetStikerAnimation(engine::Ref<StickersDollSetsPopup> self,
                                                   engine::Ref<StickerDollSetElement> element);
  void ReleaseLoaded();
  void CloseLoadingPopUp();

  std::shared_ptr<engine::CancellationTokenSource> loadingCts_;
  /// Sets asked of the source and not yet given back (loaded or not).
  std::vector<std::string> held_;
  engine::Ref<StickerDollSetElement> handingOver_;
  engine::Ref<PopUp> loadingPopUp_;
  bool loading_ = false;
  int closeListener_ = -1;
};

class StickerDollSetsMainMenuButton final
    : public engine::ComponentT<StickerDollSetsMainMenuButton, AnimatedButton> {
 public:
  engine::Ref<engine::Image> dollImage;
  engine::Ref<engine::Image> dollHaloImage;
  GameEvent<> ButtonClicked;

  std::string ButtonID() const override { return "stickersets_popup"; }
  void SetDollImage(std::shared_ptr<engine::Sprite> dollIcon, std::shared_ptr<engine::Sprite> dollHalo);
  /// Stops showing the icon and halo. Their pictures belong to the set's bundle and stay alive.
  void ReleaseIconResource();

 protected:
  void OnClick() override { ButtonClicked.Invoke(); }
};

class StickerDollSetsMainMenuButtonController final
    : public engine::ComponentT<StickerDollSetsMainMenuButtonController, EntityBehaviour>,
      public IStickersDollSetsProgressChanged,
      public IScreenSwitchListener {
 public:
  engine::Ref<StickerDollSetsMainMenuButton> button;
  engine::Ref<StickersDollSetsManager> manager;
  std::shared_ptr<IStickerDollSetSource> source;
  /// The set shown; none before the first choice.
  std::optional<std::string> currentStickerSet;

  void Show(const std::string& dollName, std::shared_ptr<engine::Sprite> dollIcon,
            std::shared_ptr<engine::Sprite> dollHalo);
  void Hide();
  engine::Task<void> SelectLowSet();
  /// The set a choice made now would show: the first, in list order, whose sticker is not got (the last
  /// set when every one is got); "" when there is no set or no manager.
  std::string LowSet() const;
  /// A choice has begun and not yet shown its set (its bundle is loading).
  bool IsChoosing() const { return finished_ != selections_; }

  void OnProgressDataReady() override { SelectLowSet().Forget(); }
  void OnProgressChanged(const std::string& /*setName*/) override { SelectLowSet().Forget(); }
  void OnDollSetsReordered() override { SelectLowSet().Forget(); }
  void OnScreenSwitched(ScreenNames screenName, SreenSwitchAllowAction allowAction) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static engine::Task<void> Select(engine::Ref<StickerDollSetsMainMenuButtonController> self);
  void ButtonClicked();
  int clickListener_ = -1;
  /// Counts the choices begun: only the latest one shows its set once its bundle is in.
  unsigned selections_ = 0;
  /// The last choice that ran to its end.
  unsigned finished_ = 0;
};

}  // namespace game
