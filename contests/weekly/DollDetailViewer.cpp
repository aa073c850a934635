/*
 * Fills and shows the detail view of one contestant's doll. Init sets the texts and starts the
 * doll loading but leaves visibility to Show; Close hides the view and releases the doll.
 */
#include "contests/weekly/DollDetailViewer.h"

#include "engine/core/GameObject.h"

namespace game {

void DollDetailViewer::Awake() {
  if (engine::Button* close = closeButton.Get()) close->onClick.AddListener([this] { Close(); });
}

void DollDetailViewer::Show() {
  gameObject().SetActive(true);
}

void DollDetailViewer::Close() {
  gameObject().SetActive(false);
  if (DollPreviewImageAndSpine* widget = dollPreviewAndSpine.Get()) widget->Release();
}

void DollDetailViewer::Init(const DollDetailViewerData& data) {
  if (TMPProWithFont* likes = likesCount.Get()) likes->SetText(data.Likes);
  if (ProgressStatusText* rank = progressStatusText.Get()) {
    // Without a rank the whole object is hidden, so a previous contestant's rank does not stay
    // visible.
    rank->gameObject().SetActive(data.ProgressStatus.has_value());
    if (data.ProgressStatus) rank->SetStatus(&*data.ProgressStatus);
  }
  if (TMPProWithFont* points = progressPointsText.Get()) {
    points->SetText(std::to_string(data.ProgressPoints));
    // The parent is switched, not just the text, so at 0 points everything grouped with the number
    // disappears.
    if (engine::Transform* group = points->transform().parent())
      group->gameObject().SetActive(data.ProgressPoints != 0);
  }
  if (engine::GameObject* offer = crossPromoOffer.Get()) offer->SetActive(false);
  DollPreviewImageAndSpine* widget = dollPreviewAndSpine.Get();
  if (widget == nullptr) return;
  // Released before the new data is looked at, so a contestant without a picture does not inherit
  // the previous doll.
  widget->Release();
  // The picture belongs to the contest picture cache: the widget shows it and never frees it.
  if (data.DollPreviewData) widget->InitAndEnableDisableLoaddingEffect(*data.DollPreviewData).Forget();
}

}  // namespace game
