#pragma once
// The weekly contest's standings: the table of contestants with its rows, the pedestals of the first
// dolls, and the leaderboard panel of the contest pop-up that keeps itself current while it shows.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contests/weekly/ContestImageController.h"
#include "contests/weekly/ContestPanels.h"
#include "contests/weekly/DollDetailViewer.h"
#include "contests/weekly/IContestManager.h"
#include "engine/async/CancellationTokenSource.h"
#include "engine/input/PointerEvents.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "foundation/localization/TMPProText.h"
#include "menu/preview/DollPreviewImageAndSpine.h"
#include "progression/ProgressBars.h"

namespace game {

enum class ContestansListMode : int32_t { All = 0, TopN = 1, TopNAndMy = 2, OnlyMy = 3 };

/// A view of one contestant's doll picture (a row or a pedestal). A tap opens her doll in detail.
class ContestantDollPreview : public ContestDollHandler, public engine::IPointerClickHandler {
 public:
  ContestantDollPreview() = default;
  /// A copy shows nobody yet: the picture load and the detail data stay with the original.
  ContestantDollPreview(const ContestantDollPreview& other)
      : ContestDollHandler(other),
        engine::IPointerClickHandler(other),
        progressPointsText(other.progressPointsText),
        progressStatusText(other.progressStatusText) {}

  engine::Ref<TMPProWithFont> progressPointsText;
  /// The contestant's rank by her star points; optional.
  engine::Ref<ProgressStatusText> progressStatusText;

  /// Shows the record (null: empty); a new participant loads its picture, the same one keeps it.
  void Init(const ContestContestantData* contestantInfo);
  /// Drops the picture load, gives the picture back to the cache and forgets the participant.
  virtual void Release();
  const std::shared_ptr<DollDetailViewerData>& DetailData() const { return dollDetailViewerData_; }
  /// Participant shown, or 0.
  int ParticipantId() const { return dollDetailViewerData_ ? dollDetailViewerData_->ParticipantId : 0; }
  /// The viewer a tap opens; none: a tap does nothing.
  virtual DollDetailViewer* Viewer() const = 0;
  /// Opens the viewer on this contestant once her picture is in.
  void OnPointerClick(engine::PointerEventData& eventData) override;

  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("progressPointsText", progressPointsText);
    v.Reference("progressStatusText", progressStatusText);
  }

 protected:
  void OnDestroy() override { Release(); }
  /// A new participant's picture is asked for: the view shows that it loads.
  virtual void OnPictureLoading() = 0;
  /// Her picture came while she is still the one shown; none when the cache gave none.
  virtual void OnPictureLoaded(const std::optional<Data::DollPreviewWithDollData>& picture) = 0;

 private:
  static engine::Task<void> InitDollPhoto(engine::Ref<ContestantDollPreview> self, std::string url,
                                          std::shared_ptr<DollDetailViewerData> detail,
                                          std::shared_ptr<engine::CancellationTokenSource> token);

  std::shared_ptr<DollDetailViewerData> dollDetailViewerData_;
  std::shared_ptr<engine::CancellationTokenSource> tokenLoadingImage_;
};

/// One row of the table: place, likes, the doll and the row's background.
class ContestantInTable final : public engine::ComponentT<ContestantInTable, ContestantDollPreview> {
 public:
  /// Set by the table.
  engine::Ref<DollDetailViewer> DollDetailViewerUI;
  engine::Ref<TMPProWithFont> placementText;
  engine::Ref<TMPProWithFont> likesText;
  engine::Ref<engine::Image> dollImage;
  engine::Ref<engine::Image> placementImage;
  engine::Ref<engine::GameObject> loadingCircle;
  engine::Ref<engine::Image> bg;
  engine::Color defaultColor{1, 1, 1, 1};
  engine::Color myItemColor{1.0f, 0.86f, 0.93f, 1};

  void Init(const ContestContestantData& contestantInfo, std::shared_ptr<engine::Sprite> placementSprite);
  void SetColor(bool isItMyItem);
  void Release() override;
  DollDetailViewer* Viewer() const override;

  void Reflect(engine::FieldVisitor& v) override {
    ContestantDollPreview::Reflect(v);
    v.Reference("placementText", placementText);
    v.Reference("likesText", likesText);
    v.Reference("dollImage", dollImage);
    v.Reference("placementImage", placementImage);
    v.Reference("loadingCircle", loadingCircle);
    v.Reference("bg", bg);
  }

 protected:
  void OnPictureLoading() override;
  void OnPictureLoaded(const std::optional<Data::DollPreviewWithDollData>& picture) override;
};

/// One pedestal of the first dolls: her picture, or her live doll when the picture carries her record.
class ContestantInPedestal final : public engine::ComponentT<ContestantInPedestal, ContestantDollPreview> {
 public:
  engine::Ref<DollPreviewImageAndSpine> dollPreviewAndSpine;
  engine::Ref<DollDetailViewer> dollDetailViewer;

  /// Nobody on this pedestal: the doll shown and her picture are let go.
  void InitEmpty();
  void Release() override;
  DollDetailViewer* Viewer() const override;

  void Reflect(engine::FieldVisitor& v) override {
    ContestantDollPreview::Reflect(v);
    v.Reference("dollPreviewAndSpine", dollPreviewAndSpine);
    v.Reference("dollDetailViewer", dollDetailViewer);
  }

 protected:
  void OnPictureLoading() override;
  void OnPictureLoaded(const std::optional<Data::DollPreviewWithDollData>& picture) override;
};

class ContestansListView : public engine::ComponentT<ContestansListView, EntityBehaviour> {
 public:
  ContestansListMode mode = ContestansListMode::All;
  int topNDefault = 3;
  bool highlightMy = true;
  /// The rows' container; its first child is the row template.
  engine::Ref<engine::GameObject> parentForContestantRecord;
  /// The viewer the rows open.
  engine::Ref<DollDetailViewer> dollDetailViewer;
  /// Index 0 for place 1.
  std::vector<std::shared_ptr<engine::Sprite>> placementsSprites;

  /// Fills the table by mode from the list as given (it does not sort).
  void Setup(int myContestantId, const std::vector<ContestContestantData>& contestants);
  /// Lets every row's picture go, and closes the viewer they opened.
  void Release();
  const std::vector<engine::Ref<ContestantInTable>>& Rows() const { return contestantViews_; }

 private:
  std::vector<engine::Ref<ContestantInTable>> contestantViews_;
};

class Leaderboard final : public engine::ComponentT<Leaderboard, Panel> {
 public:
  static constexpr double kRefreshSeconds = 60.0;

  engine::Ref<ContestansListView> contestantListView;
  engine::Ref<TMPProWithFont> contestStartOrEndText;
  engine::Ref<TMPProWithFont> previousOrPreliminaryContestResultText;
  std::vector<engine::Ref<ContestantInPedestal>> pedestals;
  contests::IContestManager* contestManager = nullptr;

  void Init(contests::IContestManager* manager) { contestManager = manager; }
  void Show() override;
  void Release();
  /// Shows the list: the table, then the pedestals in list order.
  void SetWinners();

 protected:
  void OnDisable() override;

 private:
  static engine::Task<void> RefreshLoop(engine::Ref<Leaderboard> self,
                                        std::shared_ptr<engine::CancellationTokenSource> token);
  std::vector<ContestContestantData> contestants_;
  std::shared_ptr<engine::CancellationTokenSource> updateCancellationToken_;
};

}  // namespace game
