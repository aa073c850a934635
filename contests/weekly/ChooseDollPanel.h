#pragma once
// The entry panel of the contest pop-up: before an entry it shows how to enter, after one the entered
// doll, loaded through the contest picture cache.

#include <string>

#include "contests/weekly/ContestImageController.h"
#include "contests/weekly/ContestPanels.h"
#include "contests/weekly/IContestManager.h"

namespace game {

class ChooseDollPanel final : public engine::ComponentT<ChooseDollPanel, Panel>,
                              public IHaveContestDollImage {
 public:
  engine::Ref<engine::GameObject> beforeChooseDoll;
  engine::Ref<engine::GameObject> afterChooseDoll;
  engine::Ref<engine::Image> dollImage;
  contests::IContestManager* contestManager = nullptr;

  void Init(contests::IContestManager* manager) { contestManager = manager; }
  void Show() override;
  void Release();
  const std::string& CurrentImageUrl() const { return currentImageUrl_; }

  const std::string& RequaredImageName() const override { return requaredImageName_; }
  void SetRequaredImageName(std::string name) override { requaredImageName_ = std::move(name); }
  engine::Task<std::optional<Data::DollPreviewWithDollData>> Register(std::string url) override;
  void Unregister() override;
  void Unregister(const std::string& imageName) override;

 protected:
  void OnDestroy() override { Release(); }

 private:
  static engine::Task<void> InitDoll(engine::Ref<ChooseDollPanel> self, std::string url);
  std::string requaredImageName_;
  std::string currentImageUrl_;
  int generation_ = 0;
};

}  // namespace game
