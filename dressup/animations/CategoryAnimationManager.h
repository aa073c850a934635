#pragma once
// The game-wide catalogue of category animations (the dress-up category `animation`): each one is a
// bundle "catanim_NN" with its preview picture and its template. The shipped ones are announced when the
// manager starts, the downloaded ones as the start-up downloads announce them; the catalogue only grows.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/services/ContentServices.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class CategoryAnimationManager : public engine::ComponentT<CategoryAnimationManager, EntityBehaviour>,
                                 public ICategoryAnimationManager {
 public:
  /// One catalogued animation.
  struct CAInfo {
    explicit CAInfo(int id) : Id(id) {}
    int Id = 0;
    std::shared_ptr<engine::Sprite> Sprite;
    std::string BundleName() const;
    std::string SpritePath() const;
    std::string AssetName() const;
    PreviewItem GetPreviewItem() const { return PreviewItem(Id, Category::animation, Sprite, true); }
  };

  /// Where an animation's bundle comes from (by default the additional-items loader); the caller
  /// unloads what it gets.
  using BundleSource = std::function<engine::Task<AssetLoaderHelper::BundlePtr>(std::string, ProgressReport)>;
  /// Whether the player has earned the animation (by default the preference store's "global" unlocks).
  using UnlockCheck = std::function<bool(int)>;

  CategoryAnimationManager() = default;
  CategoryAnimationManager(const CategoryAnimationManager& other)
      : ComponentT(other),
        buildInCategoryAnimations(other.buildInCategoryAnimations),
        bundleSource(other.bundleSource),
        unlockCheck(other.unlockCheck) {}

  /// The shipped animations' bundle names (designer data).
  std::vector<std::string> buildInCategoryAnimations;
  BundleSource bundleSource;
  UnlockCheck unlockCheck;

  const std::vector<std::string>& LocalCategoryAnimationsNames() const { return buildInCategoryAnimations; }
  const std::vector<CAInfo>& Catalogue() const { return categoryAnimations; }

  std::shared_ptr<engine::Sprite> GetPreviewIcon(int id) override;
  std::vector<PreviewItem> GetPreviewIcons() override;
  std::vector<int> GetAvaliableItemIds() override;
  engine::Task<int> GetRandomLockedAnimation() override;
  engine::Task<void> OnCategoryAnimationLoaded(std::string categoryAnimationName) override;
  void OnCategoryAnimationsListLoaded(const std::vector<std::string>& names) override;
  engine::Task<CategoryAnimationSpine*> GetItem(int id, ProgressReport progress) override;

 protected:
  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }
  void Start() override;

 private:
  static engine::Task<void> AnnounceBuiltIn(engine::Ref<CategoryAnimationManager> self);
  engine::Task<AssetLoaderHelper::BundlePtr> Bundle(std::string name, ProgressReport progress);
  bool IsUnlocked(int id) const;
  const CAInfo* Find(int id) const;

  std::vector<CAInfo> categoryAnimations;
  /// The server's animation list, once the downloads have told it.
  std::optional<std::vector<std::string>> announced_;
  bool builtInDone_ = false;
};

}  // namespace game
