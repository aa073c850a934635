#pragma once
// Every contest picture once in memory however many views show it: the views that use a picture are
// counted, the last one to let go frees its texture, and a picture that cannot be had is the placeholder.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contests/weekly/ContestPictureLoader.h"
#include "contests/weekly/IContestImageController.h"
#include "engine/async/CompletionSource.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class ContestImageController : public engine::ComponentT<ContestImageController, EntityBehaviour>,
                               public IContestImageController {
 public:
  /// Fetches one picture (disk cache first, then the server); throws when it cannot be had.
  using Loader = std::function<engine::Task<Data::DollPreviewWithTextData>(std::string url)>;

  ContestImageController() = default;
  ContestImageController(const ContestImageController& other)
      : engine::ComponentT<ContestImageController, EntityBehaviour>(other),
        placeholderDollOnErrorDownloading(other.placeholderDollOnErrorDownloading),
        loader(other.loader) {}

  /// Scene setting: shown for every picture that failed.
  std::shared_ptr<engine::Texture> placeholderDollOnErrorDownloading;
  /// The download; empty: the contest picture folder's copy or the server's, decoded off the main thread.
  Loader loader;

  IContestImageController* ImageController() override { return this; }
  const Data::DollPreviewWithTextData& PlaceholderDollPreview() const override { return placeholder_; }
  engine::Task<Data::DollPreviewWithTextData> RegisterCallImage(
      std::string imageName, IHaveContestDollImage* haveContestDollImage) override;
  void RemoveUseImage(const std::string& imageName, IHaveContestDollImage* haveContestDollImage) override;

  /// Users of the picture (0 when it is not held).
  std::size_t UserCount(const std::string& imageName) const;
  /// Pictures held or downloading.
  std::size_t HeldCount() const { return entries_.size(); }
  /// Downloads started since the controller was made.
  int DownloadCount() const { return downloads_; }
  /// The workers that decode the pictures (made with the first picture asked for).
  std::shared_ptr<ContestPictureDecoder> Decoder();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Entry {
    std::vector<IHaveContestDollImage*> users;
    bool loaded = false;
    Data::DollPreviewWithTextData value;
    /// Set while the download runs; the registrations that came meanwhile wait on it.
    std::shared_ptr<engine::CompletionSource<Data::DollPreviewWithTextData>> loading;
  };

  static engine::Task<void> Download(
      engine::Ref<ContestImageController> self, std::string url,
      std::shared_ptr<engine::CompletionSource<Data::DollPreviewWithTextData>> done);
  static void Free(const Data::DollPreviewWithTextData& record);

  Data::DollPreviewWithTextData placeholder_;
  std::shared_ptr<ContestPictureDecoder> decoder_;
  std::map<std::string, Entry> entries_;
  int downloads_ = 0;
  bool subscribed_ = false;
};

/// Base of the views that show one contest picture at a time (the vote variants, the leaderboard's rows
/// and pedestals). The address is recorded the moment it is registered, so a release during the
/// download gives it back and a late picture is dropped.
class ContestDollHandler : public EntityBehaviour, public IHaveContestDollImage {
 public:
  ContestDollHandler() = default;
  /// A copy (a row made from the table's template) holds no registration of its own yet.
  ContestDollHandler(const ContestDollHandler& other)
      : EntityBehaviour(other), IHaveContestDollImage(other) {}

  const std::string& RequaredImageName() const override { return requaredImageName_; }
  void SetRequaredImageName(std::string name) override { requaredImageName_ = std::move(name); }
  engine::Task<std::optional<Data::DollPreviewWithDollData>> Register(std::string requaredImageName) override;
  void Unregister() override;
  void Unregister(const std::string& imageName) override;

  /// Shared by the handlers and by the entry panel, which registers its picture the same way.
  static engine::Task<std::optional<Data::DollPreviewWithDollData>> RegisterFor(
      engine::Ref<engine::Component> owner, IHaveContestDollImage* holder, int* generation, std::string url);

 protected:
  void OnDestroy() override { Unregister(); }

 private:
  std::string requaredImageName_;
  int generation_ = 0;
};

}  // namespace game
