#pragma once
// A developer's test row: one button loads a doll set through the doll-set loader and shows what it got
// (the numbers of the set's asset, of its preview-button sprite and of that sprite's texture, and the
// sprite itself), another releases it again. It takes no part in the game's flow; it is for checking by
// eye that a set loads, that a second load shares the first one's objects and that a release lets them go.

#include <memory>
#include <string>

#include "content/configs/NamedConfigLoaders.h"
#include "content/loaders/DollSetAssetLoader.h"
#include "devtools/AssetInstanceIds.h"
#include "engine/async/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/helpers/GroupProgress.h"

namespace game {

class LoadRowResouce : public engine::ComponentT<LoadRowResouce, EntityBehaviour> {
 public:
  /// The set a row loads unless told otherwise.
  static constexpr const char* kDefaultDollSet = "cyberpank_001";
  /// The label's text: the asset's, the sprite's and the texture's numbers.
  static constexpr const char* kLabelFormat = "a:{0}\ns:{1}\nt:{2}";

  LoadRowResouce() = default;
  LoadRowResouce(const LoadRowResouce& other);

  engine::Ref<engine::Text> label;
  engine::Ref<engine::Image> preview;
  engine::Ref<engine::Button> loadButton;
  engine::Ref<engine::Button> unloadButton;
  /// Receives the progress of the shared loader's downloads (the first row's, when several rows exist).
  engine::Ref<GroupProgress> groupProgress;
  /// The set loaded and released.
  std::string dollSetName = kDefaultDollSet;
  /// The last set asset loaded (kept after a release: it is the asset that was shown).
  std::shared_ptr<const StickerDollSetAsset> dollSet;

  /// Loads the set and shows it (what the load button does).
  engine::Task<void> Load();
  /// Releases one load of the set (what the unload button does).
  void Unload();

  /// The loader all rows share; null before the first row started.
  static DollSetAssetLoader* SharedLoader();
  /// Forgets the shared loader (tests; a fresh scene makes a fresh one).
  static void ResetSharedLoader();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int loadListener_ = -1;
  int unloadListener_ = -1;
};

}  // namespace game
