#pragma once
// The instant contest's result: pedestals for the leading dolls, a row per doll, the player's stars
// awarded two seconds after the table is set up, and the button to the next online contest; and the
// pop-up that covers the waits for the server.

#include <memory>
#include <optional>
#include <vector>

#include "contests/instant/IInstaContestManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/popups/PopUp.h"
#include "menu/photo/PhotoButtons.h"
#include "menu/preview/DollPreviewImageAndSpine.h"
#include "progression/ProgressBars.h"

namespace game {

/// One podium place of the result table.
class InstaContestantInPedestal final
    : public engine::ComponentT<InstaContestantInPedestal, EntityBehaviour> {
 public:
  InstaContestantInPedestal() = default;
  InstaContestantInPedestal(const InstaContestantInPedestal& other)
      : ComponentT(other),
        dollPreviewAndSpine(other.dollPreviewAndSpine),
        dollName(other.dollName),
        progressStatusText(other.progressStatusText) {}

  engine::Ref<DollPreviewImageAndSpine> dollPreviewAndSpine;
  engine::Ref<engine::Text> dollName;
  engine::Ref<ProgressStatusText> progressStatusText;

  void Init(const InstaContestantsDoll& entry);
  void Release();
  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("dollPreviewAndSpine", dollPreviewAndSpine);
    v.Reference("dollName", dollName);
    v.Reference("progressStatusText", progressStatusText);
  }
};

/// One row of the result table.
class InstaContestantInTable final : public engine::ComponentT<InstaContestantInTable, EntityBehaviour> {
 public:
  InstaContestantInTable() = default;
  InstaContestantInTable(const InstaContestantInTable& other) = default;

  engine::Ref<engine::Text> placementText;
  engine::Ref<engine::Text> likesText;
  engine::Ref<engine::Text> starsText;
  engine::Ref<engine::Text> dollName;
  engine::Ref<ProgressStatusText> progressStatusText;
  engine::Ref<engine::Image> placementImage;
  engine::Ref<engine::Image> bg;
  engine::Color defaultColor{1, 1, 1, 1};
  engine::Color myItemColor{1, 0.85f, 0.93f, 1};

  void Init(const InstaContestantsDoll& entry, const std::shared_ptr<engine::Sprite>& placementSprite);
  void SetColor(bool isItMyItem);
  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("placementText", placementText);
    v.Reference("likesText", likesText);
    v.Reference("starsText", starsText);
    v.Reference("dollName", dollName);
    v.Reference("progressStatusText", progressStatusText);
    v.Reference("placementImage", placementImage);
    v.Reference("bg", bg);
  }
};

class ResultTablePopUp final : public engine::ComponentT<ResultTablePopUp, PopUp>,
                               public IInstaContestStatusUpdateListener {
 public:
  /// The player's stars are awarded this long after the table is set up (game time).
  static constexpr double kAwardDelaySeconds = 2.0;

  ResultTablePopUp() { popUpName = PopUpName::ICResultTable; }
  ResultTablePopUp(const ResultTablePopUp& other) = default;

  /// Holds the rows; its first child is the row template.
  engine::Ref<engine::GameObject> parentForContestantRecord;
  /// Place badges by position.
  std::vector<std::shared_ptr<engine::Sprite>> placementsSprites;
  /// The podium places, first = place 1.
  std::vector<engine::Ref<InstaContestantInPedestal>> pedestals;
  engine::Ref<engine::Button> showAllResults;
  engine::Ref<engine::GameObject> allResultsPanel;
  engine::Ref<engine::Button> closeAllResults;
  engine::Ref<NextICOnlineButton> nextContestButton;

  bool IsDestroyOnClose() const override { return false; }
  void Reflect(engine::FieldVisitor& v) override {
    v.Reference("parentForContestantRecord", parentForContestantRecord);
    v.References("pedestals", pedestals);
    v.Reference("showAllResults", showAllResults);
    v.Reference("allResultsPanel", allResultsPanel);
    v.Reference("closeAllResults", closeAllResults);
    v.Reference("nextContestButton", nextContestButton);
  }
  void Show() override;
  void Close() override;
  /// Rebuilds pedestals and rows from the current manager's result; opens the full table when asked.
  void Setup(InstaContestMode mode, bool openingResultTable);
  void OnInstaContestStatusUpdate(InstaContestMode mode, InstaContestStatus newStatus) override;

  /// The award, with the mode and the contest id as they were when the table was set up: online it is
  /// given once per contest id (none: nothing), offline it is given as it is.
  static engine::Task<void> WaitAndShowAward(int stars, InstaContestMode mode, std::optional<int> contestId);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetupDolls(InstaContestMode mode);
  bool subscribed_ = false;
};

/// Covers the waits for the server; its content is made with the scene.
class ServerRequesrInfoPopUp final : public engine::ComponentT<ServerRequesrInfoPopUp, PopUp> {
 public:
  ServerRequesrInfoPopUp() { popUpName = PopUpName::ICServerRequest; }
  ServerRequesrInfoPopUp(const ServerRequesrInfoPopUp& other) = default;
  bool IsDestroyOnClose() const override { return false; }
  void Show() override {
    PopUp::Show();
    gameObject().SetActive(true);
  }
  void Close() override {
    PopUp::Close();
    gameObject().SetActive(false);
  }
};

}  // namespace game
