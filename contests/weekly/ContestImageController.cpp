/*
 * Keeps one entry per picture address, with the views using it and the loaded record.
 * RegisterCallImage adds a view, then answers from the entry, joins the running download or starts
 * Download, which answers all waiters through one shared completion source. RemoveUseImage takes a
 * view out again. On the view side, ContestDollHandler::RegisterFor notes the address and a
 * generation number around that call, so each registration has to be matched by an Unregister.
 * Views find the controller through the event bus, where it is subscribed from OnEnable to
 * OnDisable.
 */
#include "contests/weekly/ContestImageController.h"

#include <algorithm>
#include <stdexcept>

#include "app/saves/DollPreviewDataHelper.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/helpers/DebugLog.h"

namespace game {
namespace {

// The query and fragment are cut first, so a slash inside them does not count:
// "dolls/7/anna.png?from=a/b" gives "anna.png".
std::string LastSegment(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

IContestImageController* FindContestImageController() {
  const SubscribersList* list = EventBus::ListOf<IContestImageController>();
  if (list == nullptr) return nullptr;
  for (IGlobalSubscriber* s : list->List) {
    if (auto* controller = dynamic_cast<IContestImageController*>(s)) return controller->ImageController();
  }
  return nullptr;
}

void ContestImageController::Awake() {
  placeholder_.Texture = placeholderDollOnErrorDownloading;
  if (placeholder_.Texture == nullptr)
    placeholder_.Texture = engine::Texture::Create(4, 4, {255, 0, 0, 255}, "placeholder");
  // Free skips records without this flag, so the shared placeholder survives however many entries
  // hold it.
  placeholder_.IsTextureNeedDestroy = false;
}

void ContestImageController::OnEnable() {
  if (subscribed_) return;
  EventBus::Subscribe(this);
  subscribed_ = true;
}

void ContestImageController::OnDisable() {
  if (!subscribed_) return;
  EventBus::Unsubscribe(this);
  subscribed_ = false;
}

std::shared_ptr<ContestPictureDecoder> ContestImageController::Decoder() {
  if (decoder_ == nullptr) decoder_ = std::make_shared<ContestPictureDecoder>();
  return decoder_;
}

std::size_t ContestImageController::UserCount(const std::string& imageName) const {
  const auto it = entries_.find(imageName);
  return it == entries_.end() ? 0 : it->second.users.size();
}

// Destroys only textures the record owns; a placeholder or an empty record passes through
// untouched.
void ContestImageController::Free(const Data::DollPreviewWithTextData& record) {
  if (record.IsTextureNeedDestroy && record.Texture != nullptr) record.Texture->Destroy();
}

engine::Task<Data::DollPreviewWithTextData> ContestImageController::RegisterCallImage(
    std::string imageName, IHaveContestDollImage* haveContestDollImage) {
  Entry& entry = entries_[imageName];
  // The view is counted before the picture is there, which lets Download see whether anyone still
  // wants it. A view that registers twice is listed twice and has to be removed twice.
  entry.users.push_back(haveContestDollImage);
  if (entry.loaded) co_return entry.value;
  std::shared_ptr<engine::CompletionSource<Data::DollPreviewWithTextData>> done = entry.loading;
  if (done == nullptr) {
    done = std::make_shared<engine::CompletionSource<Data::DollPreviewWithTextData>>();
    // Stored before Download starts, because Download takes an entry with a different source for
    // an abandoned one. Three views asking during one download share this source, and downloads_
    // rises by one.
    entry.loading = done;
    ++downloads_;
    Download(this, imageName, done).Forget();
  }
  // The wait holds only its task, never the source: when the download is dropped unanswered (the scene
  // torn down while it runs), the last source goes with it and this frame is let go instead of waiting
  // on itself forever.
  auto waiting = done->Task();
  done.reset();
  Data::DollPreviewWithTextData record = co_await waiting;
  co_return record;
}

engine::Task<void> ContestImageController::Download(
    engine::Ref<ContestImageController> self, std::string url,
    std::shared_ptr<engine::CompletionSource<Data::DollPreviewWithTextData>> done) {
  Data::DollPreviewWithTextData record;
  std::string error;
  Loader loader;
  std::shared_ptr<ContestPictureDecoder> decoder;
  std::string objectName;
  // Everything needed from the controller is copied here, since it may be gone once the load has
  // been awaited.
  if (ContestImageController* c = self.Get()) {
    loader = c->loader;
    if (!loader) decoder = c->Decoder();
    objectName = c->gameObject().name();
  }
  try {
    if (loader) {
      auto load = loader(url);
      record = co_await load;
    } else if (decoder != nullptr) {
      auto load = LoadContestPicture(decoder, url);
      record = co_await load;
    }
    if (record.Texture == nullptr) error = "the picture has no texture";
  } catch (const std::exception& e) {
    error = e.what();
  }
  ContestImageController* c = self.Get();
  if (!error.empty()) {
    DebugLog::LogWarning("RegisterImage[" + objectName + "] fail: " + error);
    Free(record);
    // The placeholder is then stored like a loaded picture, so later registrations get it without
    // a new download. The address is tried again only after the last user has left and the entry
    // is erased.
    record = c != nullptr ? c->placeholder_ : Data::DollPreviewWithTextData{};
  } else {
    record.Texture->SetName(LastSegment(url));
  }
  // With the controller gone no entry can own the texture, so it is freed and the waiters get an
  // empty record, which RegisterFor turns into nothing.
  if (c == nullptr) {
    Free(record);
    done->TrySetResult(Data::DollPreviewWithTextData{});
    co_return;
  }
  const auto it = c->entries_.find(url);
  if (it == c->entries_.end() || it->second.loading != done || it->second.users.empty()) {
    // Every view let go while the picture came: nobody keeps it, and the ones still waiting (already
    // released) get the placeholder instead of a texture that is freed right away.
    Free(record);
    if (it != c->entries_.end() && it->second.loading == done) c->entries_.erase(it);
    done->TrySetResult(c->placeholder_);
    co_return;
  }
  // The entry is completed before the waiters are answered, so one that lets go as soon as it
  // resumes finds a loaded picture to free.
  it->second.loaded = true;
  it->second.value = record;
  it->second.loading.reset();
  done->TrySetResult(record);
}

void ContestImageController::RemoveUseImage(const std::string& imageName,
                                            IHaveContestDollImage* haveContestDollImage) {
  if (haveContestDollImage == nullptr || imageName.empty()) return;
  const auto it = entries_.find(imageName);
  if (it == entries_.end()) {
    DebugLog::LogError("[ContestImageController] RemoveUseImage: key not found: " + imageName);
    return;
  }
  auto& users = it->second.users;
  const auto user = std::find(users.begin(), users.end(), haveContestDollImage);
  // Removes one occurrence only, matching one registration.
  if (user != users.end()) users.erase(user);
  if (!users.empty()) return;
  // A picture still downloading keeps its entry until the download ends, which then frees it.
  if (it->second.loading != nullptr) return;
  if (it->second.loaded) Free(it->second.value);
  entries_.erase(it);
}

engine::Task<std::optional<Data::DollPreviewWithDollData>> ContestDollHandler::Register(
    std::string requaredImageName) {
  return RegisterFor(this, this, &generation_, std::move(requaredImageName));
}

engine::Task<std::optional<Data::DollPreviewWithDollData>> ContestDollHandler::RegisterFor(
    engine::Ref<engine::Component> owner, IHaveContestDollImage* holder, int* generation, std::string url) {
  // The old picture is given back first, because a holder records a single address and would lose
  // track of the earlier one.
  if (!holder->RequaredImageName().empty()) holder->Unregister();
  IContestImageController* controller = FindContestImageController();
  if (controller == nullptr) {
    engine::PlatformLog::Warning("contest pictures: nothing in the scene answers the picture cache");
    co_return std::nullopt;
  }
  holder->SetRequaredImageName(url);
  // Each registration takes its own number. If the first holds ticket 4 and another address is
  // asked for, Unregister raises the count to 5 and the new ticket is 6, so the first finds 6
  // instead of 4 and drops its picture.
  const int ticket = ++*generation;
  auto call = controller->RegisterCallImage(url, holder);
  Data::DollPreviewWithTextData record = co_await call;
  // This test has to come first: holder and generation point into the owner and must not be read
  // once it is destroyed.
  if (owner.Get() == nullptr) co_return std::nullopt;
  // Released or registered anew meanwhile: this picture is no longer the view's.
  if (*generation != ticket || holder->RequaredImageName() != url) co_return std::nullopt;
  if (record.Texture == nullptr) co_return std::nullopt;
  co_return Data::DollPreviewDataHelper::ToDollData(record);
}

void ContestDollHandler::Unregister() {
  const std::string name = std::move(requaredImageName_);
  requaredImageName_.clear();
  // Raised even when no name was held, so any registration still waiting is invalidated.
  ++generation_;
  Unregister(name);
}

void ContestDollHandler::Unregister(const std::string& imageName) {
  if (imageName.empty()) return;
  if (IContestImageController* controller = FindContestImageController())
    controller->RemoveUseImage(imageName, this);
}

}  // namespace game
