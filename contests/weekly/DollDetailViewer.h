#pragma once
// A contestant's doll in detail, opened by a tap on her row or pedestal: the doll large (her picture, or
// her live doll when the picture carries her record), her likes, her rank and her star points.

#include <optional>
#include <string>

#include "app/saves/DollPreviewWithDollData.h"
#include "engine/ui/Button.h"
#include "foundation/localization/TMPProText.h"
#include "menu/preview/DollPreviewImageAndSpine.h"
#include "progression/ProgressBars.h"

namespace game {

/// What a tapped doll shows in detail.
struct DollDetailViewerData {
  int ParticipantId = 0;
  std::string Likes;
  int ProgressPoints = 0;
  /// The rank those points fall in; none without a rank table.
  std::optional<::game::ProgressStatus> ProgressStatus;
  std::optional<Data::DollPreviewWithDollData> DollPreviewData;
};

class DollDetailViewer final : public engine::ComponentT<DollDetailViewer, EntityBehaviour> {
 public:
  DollDetailViewer() = default;
  DollDetailViewer(const DollDetailViewer& other)
      : ComponentT(other),
        closeButton(other.closeButton),
        likesCount(other.likesCount),
        dollPreviewAndSpine(other.dollPreviewAndSpine),
        crossPromoOffer(other.crossPromoOffer),
        progressPointsText(other.progressPointsText),
        progressStatusText(other.progressStatusText) {}

  engine::Ref<engine::Button> closeButton;
  engine::Ref<TMPProWithFont> likesCount;
  engine::Ref<DollPreviewImageAndSpine> dollPreviewAndSpine;
  /// An offer the viewer may carry; it is never shown here.
  engine::Ref<engine::GameObject> crossPromoOffer;
  engine::Ref<TMPProWithFont> progressPointsText;
  engine::Ref<ProgressStatusText> progressStatusText;

  void Show();
  /// Hidden, and the doll shown let go.
  void Close();
  /// Shows the contestant: her likes, rank, points and doll (the doll comes in without being awaited).
  void Init(const DollDetailViewerData& data);
  bool IsShowing() const { return gameObject().activeSelf(); }

 protected:
  void Awake() override;
};

}  // namespace game
