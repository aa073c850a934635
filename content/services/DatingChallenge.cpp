/*
 * Loads the assets of dating challenges and hands out their pictures and skeleton by the names in
 * the asset's settings. A holder keeps one id and caches the asset loaded for it; changing the id
 * drops the cache, and the next request loads again. Loads go through the holder's own source or,
 * without one, through the download manager's loader. An asset is accepted only when the id taken
 * from its name equals the holder's current id.
 */
#include "content/services/DatingChallenge.h"

#include <stdexcept>

#include "content/loaders/DownloadManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"

namespace game {
namespace {

std::string Field(const DatingChallengeInfo& info, const char* name) {
  if (!info.settings || !info.settings->json.is_object()) return {};
  const auto it = info.settings->json.find(name);
  return it != info.settings->json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

template <class T>
typename engine::AssetTraits<T>::Handle Part(const DatingChallengeInfo& info, const char* field) {
  const std::string name = Field(info, field);
  // A field that is absent, empty or not a string gives null without a warning; only a named asset
  // that fails to load is logged.
  if (name.empty() || !info.bundle) return {};
  std::string error;
  auto handle = info.bundle->TryLoadAsset<T>(name, &error);
  if (!handle) {
    engine::PlatformLog::Warning("date '" + DatingChallengeId(info) + "': its " + field + " '" + name +
                                 "' is not in its bundle: " + error);
  }
  return handle;
}

class DownloadManagerDates final : public IDatingChallengePreviewSource {
 public:
  engine::Task<std::shared_ptr<const DatingChallengeInfo>> LoadDatingChallengePreview(
      std::string datingId) override {
    DailyChallengeAssetLoader* loader = DownloadManager::DatingChallengeLoader();
    // This is not a coroutine, so the exception leaves the call itself and not the returned task.
    // Unloading without a loader just does nothing.
    if (loader == nullptr) throw std::logic_error("dates asked for before the download chain started");
    return loader->LoadDatingChallengePreview(std::move(datingId));
  }
  void UnLoadDatingChallengePreview(const std::string& datingId) override {
    if (DailyChallengeAssetLoader* loader = DownloadManager::DatingChallengeLoader()) {
      loader->UnLoadDatingChallengePreview(datingId);
    }
  }
};

}  // namespace

const char* DatingStatusName(DatingStatus status) {
  switch (status) {
    case DatingStatus::NotDefined:
      return "NotDefined";
    case DatingStatus::OnDate:
      return "OnDate";
    case DatingStatus::CurrentDateReady:
      return "CurrentDateReady";
    case DatingStatus::WaitingForNextDate:
      return "WaitingForNextDate";
  }
  return "NotDefined";
}

std::string DatingChallengeId(const DatingChallengeInfo& info) {
  const std::string name = info.settings ? info.settings->name : std::string();
  // "anna_01" gives "anna"; without an underscore find returns npos and substr keeps the whole
  // name.
  return name.substr(0, name.find('_'));
}

std::shared_ptr<engine::Sprite> BoySprite(const DatingChallengeInfo& info) {
  return Part<engine::Sprite>(info, "boySprite");
}

std::shared_ptr<engine::Sprite> BoyBackground(const DatingChallengeInfo& info) {
  return Part<engine::Sprite>(info, "boyBackground");
}

std::shared_ptr<const engine::SkeletonAsset> BoySpine(const DatingChallengeInfo& info) {
  return Part<engine::SkeletonAsset>(info, "boySpine");
}

IDatingChallengePreviewSource& DownloadedDatingChallenges() {
  static DownloadManagerDates dates;
  return dates;
}

IDatingChallengePreviewSource& DatingInfoHolder::Source() const {
  return source_ != nullptr ? *source_ : DownloadedDatingChallenges();
}

engine::Task<void> DatingInfoHolder::SetId(std::string id) {
  if (id != id_) {
    // Must run before id_ is overwritten, since the source unloads by the old id. Setting the same
    // id again keeps the cached asset.
    if (!id_.empty()) Source().UnLoadDatingChallengePreview(id_);
    _datingChallengeInfo.reset();
  }
  id_ = std::move(id);
  return engine::Task<void>::Completed();
}

engine::Task<std::shared_ptr<const DatingChallengeInfo>> DatingInfoHolder::GetDatingChallengeInfo() {
  return Lookup(shared_from_this());
}

// A static coroutine taking the shared pointer by value: its frame keeps the holder alive across
// the await, even if every other owner lets go.
engine::Task<std::shared_ptr<const DatingChallengeInfo>> DatingInfoHolder::Lookup(
    std::shared_ptr<DatingInfoHolder> self) {
  // A second look covers a holder re-pointed while the first load ran; an asset that answers to
  // another id than the one it was loaded for is broken content, and a third look would find the same.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (self->id_.empty()) {
      self->_datingChallengeInfo.reset();
      co_return nullptr;
    }
    if (self->_datingChallengeInfo && DatingChallengeId(*self->_datingChallengeInfo) == self->id_) {
      co_return self->_datingChallengeInfo;
    }
    // A copy, because SetId may change id_ while the load is suspended. If "a" is asked for and
    // the holder moves to "b" meanwhile, the asset answers "a", fails the check below, and the
    // second pass loads "b".
    const std::string asked = self->id_;
    std::shared_ptr<const DatingChallengeInfo> info =
        co_await self->Source().LoadDatingChallengePreview(asked);
    if (!info) throw std::runtime_error("the date '" + asked + "' could not be loaded");
    self->_datingChallengeInfo = info;
    if (DatingChallengeId(*info) == self->id_) co_return info;
    engine::PlatformLog::Warning("date '" + asked + "': the loaded asset answers to '" +
                                 DatingChallengeId(*info) + "'; looking again for '" + self->id_ + "'");
  }
  // Drops the mismatched asset so that the holder does not keep it after failing.
  self->_datingChallengeInfo.reset();
  throw std::runtime_error("the date '" + self->id_ + "' has an asset that answers to another id");
}

IDailyDatingChallenge* DailyDatingChallenge() {
  if (const SubscribersList* list = EventBus::ListOf<IDailyDatingChallenge>()) {
    for (IGlobalSubscriber* s : list->List) {
      // The bus interface is a virtual base, so only dynamic_cast can go down from it. The first
      // match wins.
      if (auto* challenge = dynamic_cast<IDailyDatingChallenge*>(s)) return challenge;
    }
  }
  return nullptr;
}

}  // namespace game
