#include "devtools/LoadRowResouce.h"

#include "engine/platform/Log.h"
#include "foundation/helpers/CsFormat.h"

namespace game {
namespace {

// Forwards the shared loader's progress to the row that made it for as long as that row lives: the
// loader outlives rows, and a progress bar of a destroyed row must not be written to.
class RowProgress final : public IGroupProgress {
 public:
  explicit RowProgress(engine::Ref<GroupProgress> target) : target_(std::move(target)) {}
  void AddGroup(const std::string& groupName, float groupWeight) override {
    if (GroupProgress* p = target_.Get()) p->AddGroup(groupName, groupWeight);
  }
  void SetSubgroupCount(const std::string& groupName, int count) override {
    if (GroupProgress* p = target_.Get()) p->SetSubgroupCount(groupName, count);
  }
  void ReportGroupProgress(const std::string& groupName, float groupValue) override {
    if (GroupProgress* p = target_.Get()) p->ReportGroupProgress(groupName, groupValue);
  }
  void IncrementCompletedSubGroupProgress(const std::string& groupName) override {
    if (GroupProgress* p = target_.Get()) p->IncrementCompletedSubGroupProgress(groupName);
  }

 private:
  engine::Ref<GroupProgress> target_;
};

// The loader of every test row, with what it stands on. Its set list is never downloaded, so every set
// comes from the built-in copies and the bundle address is never used.
struct SharedRowLoader {
  explicit SharedRowLoader(engine::Ref<GroupProgress> progressTarget)
      : config([] {}, [] {}), progress(std::move(progressTarget)), loader(config, progress, std::string()) {}
  DollSetConfigLoader config;
  RowProgress progress;
  DollSetAssetLoader loader;
  AssetInstanceIds ids;
};

std::unique_ptr<SharedRowLoader>& Shared() {
  static std::unique_ptr<SharedRowLoader> shared;
  return shared;
}

}  // namespace

LoadRowResouce::LoadRowResouce(const LoadRowResouce& other)
    : engine::ComponentT<LoadRowResouce, EntityBehaviour>(other),
      label(other.label),
      preview(other.preview),
      loadButton(other.loadButton),
      unloadButton(other.unloadButton),
      groupProgress(other.groupProgress),
      dollSetName(other.dollSetName) {}

void LoadRowResouce::Reflect(engine::FieldVisitor& v) {
  v.Reference("label", label);
  v.Reference("preview", preview);
  v.Reference("loadButton", loadButton);
  v.Reference("unloadButton", unloadButton);
  v.Reference("groupProgress", groupProgress);
  v.Field("dollSetName", dollSetName);
}

DollSetAssetLoader* LoadRowResouce::SharedLoader() { return Shared() ? &Shared()->loader : nullptr; }

void LoadRowResouce::ResetSharedLoader() { Shared().reset(); }

void LoadRowResouce::Start() {
  engine::Ref<LoadRowResouce> self(this);
  if (engine::Button* button = loadButton.Get()) {
    loadListener_ = button->onClick.AddListener([self] {
      if (LoadRowResouce* row = self.Get()) row->Load().Forget();
    });
  }
  if (engine::Button* button = unloadButton.Get()) {
    unloadListener_ = button->onClick.AddListener([self] {
      if (LoadRowResouce* row = self.Get()) row->Unload();
    });
  }
  if (!Shared()) Shared() = std::make_unique<SharedRowLoader>(groupProgress);
}

void LoadRowResouce::OnDestroy() {
  if (engine::Button* button = loadButton.Get()) button->onClick.RemoveListener(loadListener_);
  if (engine::Button* button = unloadButton.Get()) button->onClick.RemoveListener(unloadListener_);
}

engine::Task<void> LoadRowResouce::Load() {
  if (!Shared()) throw std::logic_error("a test row loads before any row started");
  engine::Ref<LoadRowResouce> self(this);
  const std::string setName = dollSetName;
  // The set's asset is a record that names its sprites, and they live in the same bundle: the row takes
  // the bundle (held like GetStickerDollSet holds it, released by ReleaseStickerDollSet) and both from it.
  AssetLoaderHelper::BundlePtr bundle = co_await Shared()->loader.GetDollSetAssetBundle(setName, {});
  LoadRowResouce* row = self.Get();
  if (row == nullptr || !Shared()) co_return;
  std::shared_ptr<const StickerDollSetAsset> asset =
      bundle ? bundle->TryLoadAsset<engine::SettingsAsset>(setName + "_stickerset") : nullptr;
  if (!asset) {
    engine::PlatformLog::Error("test row: doll set '" + setName + "' could not be loaded");
    co_return;
  }
  row->dollSet = asset;
  const engine::Json* spriteName = asset->json.is_object() && asset->json.contains("dollPreviewButton")
                                       ? &asset->json["dollPreviewButton"]
                                       : nullptr;
  std::string error;
  std::shared_ptr<engine::Sprite> sprite =
      spriteName != nullptr && spriteName->is_string()
          ? bundle->TryLoadAsset<engine::Sprite>(spriteName->get<std::string>(), &error)
          : nullptr;
  if (!sprite) {
    engine::PlatformLog::Error("test row: doll set '" + setName + "' has no preview button sprite " + error);
    co_return;
  }
  // Numbered in this order, so a first load reads "a:1 s:2".
  AssetInstanceIds& ids = Shared()->ids;
  const int assetId = ids.IdOf(asset);
  const int spriteId = ids.IdOf(sprite);
  const uint64_t textureId = sprite->GetTexture() ? sprite->GetTexture()->Id() : 0;
  if (engine::Text* text = row->label.Get()) text->text = Format(kLabelFormat, assetId, spriteId, textureId);
  if (engine::Image* image = row->preview.Get()) {
    image->sprite = nullptr;
    image->sprite = sprite;
  }
}

void LoadRowResouce::Unload() {
  if (Shared()) Shared()->loader.ReleaseStickerDollSet(dollSetName);
}

}  // namespace game
