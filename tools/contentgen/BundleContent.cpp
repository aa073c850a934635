/*
 * Wraps a BundleBuilder so that generator code can add assets, look them up again and get the
 * finished bytes. Each add passes the asset to the builder, turns a refusal into an exception,
 * stores sprites, atlases and skeletons under their names, and records the name last. Templates
 * are then filled with those stored objects, so an asset must be added before a template that uses
 * it. The first request for bytes or hash builds the bundle and closes it to further additions.
 */
#include "tools/contentgen/BundleContent.h"

#include <algorithm>
#include <stdexcept>

#include "care/CareComponents.h"
#include "engine/assets/EngineComponents.h"
#include "engine/platform/Crypto.h"
#include "menu/DollInMainMenu.h"
#include "menu/PointerClickHandler.h"
#include "dressup/DressUpPanelComponents.h"

namespace contentgen {

// The parameter has been moved into name_, so the builder is given the member; name_ must stay
// declared before builder_.
BundleContent::BundleContent(std::string name)
    : name_(std::move(name)),
      builder_(std::make_unique<engine::BundleBuilder>(name_)),
      authoring_(std::make_unique<engine::Scene>()),
      components_(std::make_unique<engine::ComponentRegistry>()) {
  RegisterTemplateComponents(*components_);
}

void RegisterTemplateComponents(engine::ComponentRegistry& registry) {
  engine::RegisterEngineComponents(registry);
  registry.Register<game::DollInMainMenu>("DollInMainMenu");
  registry.Register<game::PointerClickHandlerWithDoll>("PointerClickHandlerWithDoll");
  game::RegisterCareComponents(registry);
  game::RegisterDressUpPanelComponents(registry);
}

bool BundleContent::Has(const std::string& assetName) const {
  return std::find(names_.begin(), names_.end(), assetName) != names_.end();
}

void BundleContent::Check(const engine::Status& status) const {
  if (!status) throw std::logic_error("bundle " + name_ + ": " + status.Message());
}

// The seven add methods end here, so names_ follows the order of the calls.
void BundleContent::Added(const std::string& name) {
  if (bytes_) throw std::logic_error("bundle " + name_ + " is already built; " + name + " comes too late");
  names_.push_back(name);
}

void BundleContent::AddSprite(const std::string& name, std::shared_ptr<engine::Texture> picture) {
  // The pivot is the middle and 100 pixels make one unit, so a 90 by 110 picture shows as 0.9 by
  // 1.1 units.
  auto sprite = engine::Sprite::Create(std::move(picture), {}, {0.5f, 0.5f}, 100.0f, name);
  Check(builder_->AddSprite(name, *sprite));
  sprites_[name] = std::move(sprite);
  Added(name);
}

void BundleContent::AddAtlas(const std::string& name, std::shared_ptr<engine::SpriteAtlas> atlas) {
  Check(builder_->AddAtlas(name, *atlas));
  atlases_[name] = std::move(atlas);
  Added(name);
}

void BundleContent::AddSkeleton(const std::string& name, std::shared_ptr<const engine::SkeletonData> data,
                                const std::string& atlasName) {
  Check(builder_->AddSkeleton(name, *data, atlasName));
  // The atlas name is kept with the data so SkeletonAtlas can find the atlas again.
  skeletons_[name] = {std::move(data), atlasName};
  Added(name);
}

void BundleContent::AddSettings(const std::string& name, const engine::Json& json, const std::string& recordType) {
  Check(builder_->AddSettings(name, json, recordType));
  Added(name);
}

void BundleContent::AddText(const std::string& name, const std::string& text) {
  Check(builder_->AddText(name, text));
  Added(name);
}

void BundleContent::AddAudio(const std::string& name, std::vector<std::uint8_t> wav) {
  Check(builder_->AddAudio(name, std::move(wav)));
  Added(name);
}

engine::GameObject& BundleContent::NewTemplate(const std::string& name) { return authoring_->CreateTemplate(name); }

void BundleContent::AddTemplate(const std::string& name, const engine::GameObject& root) {
  Check(builder_->AddTemplate(name, root, *components_));
  Added(name);
}

std::shared_ptr<engine::Sprite> BundleContent::SpriteNamed(const std::string& name) const {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) throw std::logic_error("bundle " + name_ + " has no sprite " + name);
  return it->second;
}

std::shared_ptr<engine::SpriteAtlas> BundleContent::AtlasNamed(const std::string& name) const {
  auto it = atlases_.find(name);
  if (it == atlases_.end()) throw std::logic_error("bundle " + name_ + " has no atlas " + name);
  return it->second;
}

std::shared_ptr<const engine::SkeletonData> BundleContent::SkeletonNamed(const std::string& name) const {
  auto it = skeletons_.find(name);
  if (it == skeletons_.end()) throw std::logic_error("bundle " + name_ + " has no skeleton " + name);
  return it->second.first;
}

std::shared_ptr<engine::SpriteAtlas> BundleContent::SkeletonAtlas(const std::string& skeletonName) const {
  // Called only for its exception on an unknown name, which keeps at() from failing below.
  SkeletonNamed(skeletonName);
  return AtlasNamed(skeletons_.at(skeletonName).second);
}

// Const callers can trigger the build, hence the mutable cache. A failed build throws and leaves
// the cache empty, so the next call tries again.
const std::vector<std::uint8_t>& BundleContent::Bytes() const {
  if (!bytes_) {
    std::string why;
    auto built = builder_->Build(&why);
    if (!built) throw std::logic_error("bundle " + name_ + " cannot be built: " + why);
    bytes_ = std::move(*built);
  }
  return *bytes_;
}

// Taking the hash builds the bundle, so it must come after the last addition.
std::string BundleContent::Hash128() const { return engine::Crypto::Md5Hex(Bytes()); }

}  // namespace contentgen
