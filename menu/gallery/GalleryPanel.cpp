/*
 * Builds a cell for each saved doll when the panel is enabled and answers the events of those
 * cells. The records are borrowed from the save manager, while dollPlaces and handlers_ are filled
 * together under the doll's id and emptied together by RemovePlace. A tap moves the selection,
 * edit passes a copy of the record on to the game, and delete waits for a confirmation before it
 * touches the saves and the grid. Previews are decoded on several threads, but the pictures are
 * put into the cells on the calling thread alone.
 */
#include "menu/gallery/GalleryPanel.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "app/root/AdditionalGameSceneSettings.h"
#include "app/root/IGManager.h"
#include "app/saves/SaveManager.h"
#include "engine/core/Scene.h"
#include "engine/platform/Cores.h"
#include "engine/platform/Log.h"
#include "foundation/bus/EventBus.h"
#include "foundation/popups/ConfirmPopUp.h"
#include "foundation/screens/IScreenBus.h"
#include "menu/CarouselBusInterfaces.h"

namespace game {

void GalleryPanel::Awake() {
  if (DefaultAnimatedButton* close = closeButton.Get()) close->onClick().AddListener([this] { Close(); });
  if (DefaultAnimatedButton* add = addDollButton.Get()) {
    add->onClick().AddListener([this] { OnAddDollButtonClicked(); });
  }
}

void GalleryPanel::OnEnable() {
  Saves::SaveManager* saves = Saves::SaveManager::Instance();
  // Fetched again each time the panel is enabled; without initialized saves it is null and the
  // grid stays empty.
  dolls = saves != nullptr && saves->IsInitialized() ? &saves->GetAllDolls() : nullptr;
  // BuildGrid overwrites the entries under an id without removing a former cell, so the grid must
  // be empty before it runs.
  ClearGrid();
  BuildGrid();
  if (engine::ScrollRect* view = scroll.Get()) view->SetVerticalNormalizedPosition(1);
}

void GalleryPanel::OnDisable() {
  ClearGrid();
}

void GalleryPanel::BuildGrid() {
  DollPlaceInGallery* prefab = dollPlacePrefab.Get();
  engine::ScrollRect* view = scroll.Get();
  engine::RectTransform* content = view != nullptr ? view->content.Get() : nullptr;
  if (dolls != nullptr && prefab != nullptr && content != nullptr) {
    // Ascending ids, each new cell put right after the content's first child: the newest doll ends up
    // first in the grid.
    std::vector<DollPlaceInGallery*> cells;
    for (const auto& [id, record] : *dolls) {
      DollPlaceInGallery& place = gameObject().scene().Instantiate(*prefab, &content->transform());
      // With F as the content's first child and dolls 1, 2 and 3, the order grows from F 1 to F 2
      // 1 to F 3 2 1. F keeps index 0.
      place.transform().SetSiblingIndex(1);
      // Name and id are set separately because SetDollData would also read and decode the preview
      // here, one cell after another.
      place.SetPreviewFilename(record.PreviewFilename());
      place.SetId(id);
      cells.push_back(&place);
      Handlers h;
      // The returned numbers are kept because RemovePlace needs them to take these listeners off
      // again.
      h.remove = place.DeleteDollRequested.AddListener([this](int dollId) { OnDeleteDollRequested(dollId); });
      h.open = place.OpenDollRequested.AddListener([this](int dollId) { OnOpenDollRequested(dollId); });
      h.clicked = place.Clicked.AddListener([this](int dollId) { OnDollPlaceClicked(dollId); });
      handlers_[id] = h;
      dollPlaces[id] = &place;
    }
    LoadPreviews(cells);
  } else if (dolls != nullptr && !dolls->empty()) {
    engine::PlatformLog::Warning(
        "Gallery: no cell template or scroll content; the saved dolls are not listed");
  }
  // Runs also when no cell could be built, so that the empty-gallery object shows in that case
  // too.
  UpdateEmptyPlace();
}

void GalleryPanel::LoadPreviews(const std::vector<DollPlaceInGallery*>& cells) {
  struct Job {
    DollPlaceInGallery* cell;
    std::string path;
    float shownSize;
    DollPlaceInGallery::DecodedPreview result;
  };
  std::vector<Job> jobs;
  for (DollPlaceInGallery* cell : cells) {
    // Path and size come from the saves and the scene, so they are collected on this thread before
    // any worker starts.
    std::string path = cell->PreviewPath();
    if (path.empty()) {
      cell->LoadPreview();  // says why there is nothing to read
      continue;
    }
    jobs.push_back({cell, std::move(path), cell->ShownSize(), {}});
  }
  // Reading and decoding a full gallery's previews one after another takes longer than a player waits
  // for a pop-up: the files are decoded side by side, and the pictures shown here once all are in.
  std::atomic<size_t> next{0};
  auto work = [&jobs, &next] {
    // The atomic counter gives each index to one thread only, so each result has a single writer
    // and needs no lock. The jobs vector must not grow or shrink while the workers run.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      jobs[i].result = DollPlaceInGallery::DecodePreview(jobs[i].cell->Id(), jobs[i].path, jobs[i].shownSize);
    }
  };
  constexpr size_t kMostThreads = 8;
  const size_t cores = engine::UsableCores();
  // The calling thread works too, hence the minus ones: 20 jobs on 6 cores give min(19, 5, 7) = 5
  // helpers and six threads in all. The check for no jobs keeps the unsigned 0 - 1 from wrapping
  // to a huge number.
  const size_t helpers = std::min({jobs.empty() ? 0 : jobs.size() - 1, cores - 1, kMostThreads - 1});
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  // The workers hold references to the local jobs and counter, and the results are complete only
  // after the joins, so nothing may be shown or returned before them.
  for (std::thread& t : threads) t.join();
  for (Job& job : jobs) job.cell->ShowPreview(std::move(job.result));
}

void GalleryPanel::RemovePlace(int id) {
  auto it = dollPlaces.find(id);
  if (it == dollPlaces.end()) return;
  if (DollPlaceInGallery* place = it->second.Get()) {
    if (auto h = handlers_.find(id); h != handlers_.end()) {
      place->DeleteDollRequested.RemoveListener(h->second.remove);
      place->OpenDollRequested.RemoveListener(h->second.open);
      place->Clicked.RemoveListener(h->second.clicked);
    }
    // Off the grid at once: the destroy itself waits for the end of the frame.
    place->gameObject().SetActive(false);
    engine::Destroy(place->gameObject());
  }
  handlers_.erase(id);
  // Erased even when the cell itself is already gone, because ClearGrid repeats until the map is
  // empty and would otherwise never end.
  dollPlaces.erase(it);
}

void GalleryPanel::ClearGrid() {
  while (!dollPlaces.empty()) RemovePlace(dollPlaces.begin()->first);
  // -1 stands for no selection.
  selectedDollPlace = -1;
}

void GalleryPanel::UpdateEmptyPlace() {
  if (engine::GameObject* empty = emptyPlace.Get()) empty->SetActive(dollPlaces.empty());
}

void GalleryPanel::Close() {
  PopUp::Close();
  gameObject().SetActive(false);
  EventBus::RaiseEvent<IScreenSwitchListener>([](IScreenSwitchListener* l) {
    l->OnScreenSwitched(ScreenNames::MainMenu, SreenSwitchAllowAction::All);
  });
}

void GalleryPanel::OnAddDollButtonClicked() {
  Close();
  EventBus::RaiseEvent<IMoveCoroutineController>(
      [](IMoveCoroutineController* c) { c->StartMoveOnStartGame(); });
}

void GalleryPanel::OnOpenDollRequested(int id) {
  // Checked again at the press, as the record may have left the saves since the cell was built.
  if (dolls == nullptr || !dolls->contains(id)) {
    engine::PlatformLog::Warning("Gallery: no saved doll " + std::to_string(id) + " to open");
    return;
  }
  // Copied before Close lets other listeners run; the shared pointer lets the opened game hold the
  // copy without depending on the map.
  auto copy = std::make_shared<DollData>(dolls->at(id));
  Close();
  AdditionalGameSceneSettings settings(GameMode::DressUp);
  settings.StartScreen = ScreenNames::DressUp;
  EventBus::RaiseEvent<IGManager>([&](IGManager* root) { root->OpenGame(copy, settings).Forget(); });
}

void GalleryPanel::OnDeleteDollRequested(int id) {
  ConfirmAndDelete(this, id).Forget();
}

// Static and given a Ref, because the panel may be destroyed while the player is still deciding;
// self is therefore read only after the await.
engine::Task<void> GalleryPanel::ConfirmAndDelete(engine::Ref<GalleryPanel> self, int id) {
  PopUp* shown = nullptr;
  EventBus::RaiseEvent<IPopUpManager>(
      [&](IPopUpManager* m) { shown = m->OnCallPopUp(PopUpName::ConfirmationDeleteDoll); });
  // The cast of a null pointer is null, so an absent manager and a pop-up of another kind both end
  // in the branch that keeps the doll.
  auto* confirmation = dynamic_cast<IConfirmationPopUp*>(shown);
  if (confirmation == nullptr) {
    engine::PlatformLog::Warning("Gallery: no delete confirmation; the doll is kept");
    co_return;
  }
  const bool confirmed = co_await confirmation->Confirmation();
  GalleryPanel* gallery = self.Get();
  if (confirmed && gallery != nullptr) gallery->DeleteDoll(id);
}

void GalleryPanel::DeleteDoll(int id) {
  // The saves queue the delete behind any write still running, so the file is never written twice at
  // once; the grid does not wait for it.
  if (Saves::SaveManager* saves = Saves::SaveManager::Instance();
      saves != nullptr && saves->IsInitialized()) {
    saves->DeleteDollAsync(id).Forget();
  }
  RemovePlace(id);
  // Without this the selection could go on naming a doll that no longer has a cell.
  selectedDollPlace = -1;
  UpdateEmptyPlace();
}

// Keeps the buttons to one cell at a time. With 3 selected, a tap on 5 hides the buttons of 3 and
// shows those of 5; another tap on 5 hides them and sets the selection back to -1.
void GalleryPanel::OnDollPlaceClicked(int id) {
  if (id == selectedDollPlace) {
    if (auto it = dollPlaces.find(id); it != dollPlaces.end()) {
      if (DollPlaceInGallery* place = it->second.Get()) place->HideButtons();
    }
    selectedDollPlace = -1;
    return;
  }
  if (auto it = dollPlaces.find(selectedDollPlace); it != dollPlaces.end()) {
    if (DollPlaceInGallery* place = it->second.Get()) place->HideButtons();
  }
  if (auto it = dollPlaces.find(id); it != dollPlaces.end()) {
    if (DollPlaceInGallery* place = it->second.Get()) place->ActivateButtons();
  }
  selectedDollPlace = id;
}

}  // namespace game
