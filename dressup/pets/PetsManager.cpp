/*
 * Fills a catalogue of pets, kept in one vector sorted by id, and answers questions from it. Awake
 * marks the shipped pets as pending and starts a chain that loads them one after another;
 * OnPetLoad reads a bundle's picture and colours, takes the id out of the pending set and adds the
 * entry. GetPetUI waits on that pending set, while GetRandomLockedPet waits for the list of
 * announced ids. Loading a pet's template or skeleton goes back to its bundle by id and does not
 * consult the catalogue. A coroutine that uses members after a wait holds a Ref to the manager and
 * tests it first.
 */
#include "dressup/pets/PetsManager.h"

#include <algorithm>
#include <stdexcept>

#include "app/prefs/GameDataManager.h"
#include "app/root/GManager.h"
#include "content/loaders/AdditionalItemsAssetLoader.h"
#include "content/loaders/DownloadManager.h"
#include "dressup/pets/Pet.h"
#include "dressup/pets/PetInUI.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/async/FrameWait.h"
#include "engine/platform/Log.h"
#include "foundation/helpers/CsFormat.h"
#include "foundation/helpers/RandomUtility.h"

namespace game {

namespace {

/// The colours of a "PetsColors" settings asset; nothing when the list is not there.
std::optional<PetsColors> ReadColors(const engine::SettingsAsset& asset) {
  const engine::Json& fields = asset.json;
  if (!fields.is_object() || !fields.contains("colors") || !fields["colors"].is_array()) return std::nullopt;
  PetsColors colors;
  // An entry that is not an object is skipped without leaving a gap, so the colours after it move
  // down one index.
  for (const engine::Json& c : fields["colors"]) {
    if (!c.is_object()) continue;
    // A channel that is absent or not a number takes its fallback, so an entry with just r = 1
    // becomes opaque red (1, 0, 0, 1).
    auto channel = [&c](const char* key, float fallback) {
      return c.contains(key) && c[key].is_number() ? c[key].get<float>() : fallback;
    };
    colors.colors.push_back({channel("r", 0), channel("g", 0), channel("b", 0), channel("a", 1)});
  }
  return colors;
}

}  // namespace

void PetsManager::Awake() {
  for (const std::string& name : localPetsNames) {
    try {
      // The ids are recorded before the chain starts, so that a GetPetUI call for a shipped pet
      // waits for its turn instead of going straight to the bundle.
      pending_.insert(GetPetId(name));
    } catch (const std::exception&) {
      // The start chain reports the bad name when it reaches it.
    }
  }
  LoadLocalPets(this).Forget();
}

engine::Task<void> PetsManager::LoadLocalPets(engine::Ref<PetsManager> self) {
  // The loop runs on its own copy of the names because the manager may be gone, or its list
  // changed, after any of the waits.
  const std::vector<std::string> names = self->localPetsNames;
  for (size_t i = 0; i < names.size(); ++i) {
    std::exception_ptr failure;
    try {
      co_await self->OnPetLoad(names[i]);
    } catch (...) {
      failure = std::current_exception();
    }
    // This test comes before the error is looked at: once the manager is gone the chain ends
    // quietly, even if the last load failed.
    if (!self) co_return;
    if (failure) {
      // The chain ends at its first error; the pets it did not reach are no longer waited for.
      for (size_t k = i; k < names.size(); ++k) {
        try {
          self->pending_.erase(GetPetId(names[k]));
        } catch (const std::exception&) {
        }
      }
      std::rethrow_exception(failure);
    }
  }
}

std::string PetsManager::GetPetName(int id) const {
  // Pads the id to three digits, so 7 becomes "pet_007"; GetPetId turns that back into 7.
  return Format("{0}{1:000}", petNamePrefix, id);
}

int PetsManager::GetPetId(const std::string& petName) {
  // For "pet_012" the part after the last '_' is "012", which parses to 12. A name without '_' is
  // parsed whole.
  const size_t underscore = petName.rfind('_');
  const std::string last = underscore == std::string::npos ? petName : petName.substr(underscore + 1);
  size_t used = 0;
  int id = 0;
  try {
    id = std::stoi(last, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // std::stoi stops at the first character it cannot use, so "pet_12a" has used = 2 against a
  // length of 3 and is refused. The empty check is needed for "pet_", where used and the length
  // are both 0. A number too large for int also ends up here with used = 0.
  if (last.empty() || used != last.size())
    throw std::invalid_argument("PetsManager: '" + petName + "' does not end in a pet number");
  return id;
}

engine::Task<AssetLoaderHelper::BundlePtr> PetsManager::Bundle(std::string petName, ProgressReport progress) {
  // A bundleSource that has been set takes precedence over the loaders below.
  if (bundleSource) {
    auto bundle = co_await bundleSource(std::move(petName), std::move(progress));
    co_return bundle;
  }
  AdditionalItemsAssetLoader* loader = DownloadManager::AdditionalItemsLoader();
  if (loader == nullptr) {
    // Before the downloads have made their loaders only the application's own bundles can be had; a
    // shipped name is never one the server lists.
    auto builtIn = co_await AssetLoaderHelper::GetAssetBundleFromStreamingAssets(
        std::move(petName), AdditionalItemsAssetLoader::PetsFolderInStreamingAsset);
    co_return builtIn;
  }
  auto bundle = co_await loader->GetPetAssetBundle(std::move(petName), std::move(progress));
  co_return bundle;
}

engine::Task<PetPictureAndColors> PetsManager::GetPetsPictureAndColors(std::string petName) {
  AssetLoaderHelper::BundlePtr bundle = co_await Bundle(petName, nullptr);
  PetPictureAndColors result;
  // A missing bundle is reported through bundleFound rather than thrown; a bundle that merely
  // lacks the picture or the colours still counts as found.
  if (!bundle) co_return result;
  result.bundleFound = true;
  result.picture = bundle->TryLoadAsset<engine::Sprite>(petName + "_preview.png");
  if (auto colors = bundle->TryLoadAsset<engine::SettingsAsset>("PetColor"))
    result.colors = ReadColors(*colors);
  // Both assets are read before the bundle is unloaded; the result holds the picture through its
  // own shared pointer.
  bundle->Unload(false);
  co_return result;
}

engine::Task<void> PetsManager::OnPetLoad(std::string petName) {
  int id = 0;
  try {
    // A bad name throws here, before the pending set or a bundle is touched.
    id = GetPetId(petName);
  } catch (...) {
    throw;
  }
  engine::Ref<PetsManager> self(this);
  std::exception_ptr failure;
  PetPictureAndColors art;
  try {
    art = co_await GetPetsPictureAndColors(petName);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  // The id leaves the pending set whether the load worked or not, and before any of the throws
  // below, or a GetPetUI call waiting for this pet would never resume. No wait lies between here
  // and the insertion, so success is not seen half done.
  pending_.erase(id);
  if (failure) std::rethrow_exception(failure);
  // A pet whose bundle cannot be had could be neither shown nor put on: it stays out of the catalogue.
  if (!art.bundleFound) throw std::runtime_error("PetsManager: the bundle of " + petName + " cannot be had");
  // Ids are unique in the catalogue. "pet_1" and "pet_001" both give 1, so the second of them is
  // refused.
  if (IsCatalogued(id)) throw std::invalid_argument("PetsController, OnPetLoad, " + petName);
  petsSettings.push_back({id, PreviewItem(id, Category::pet, art.picture, true), art.colors});
  // Sorting after each insertion keeps the lists built from the catalogue in id order, whatever
  // order the bundles arrive in. It also moves entries, so a pointer from Find must not be kept
  // across a load.
  std::stable_sort(petsSettings.begin(), petsSettings.end(),
                   [](const PetSettings& a, const PetSettings& b) { return a.Id < b.Id; });
}

void PetsManager::OnPetsListLoaded(const std::vector<std::string>& petsNames) {
  std::vector<int> ids;
  for (const std::string& name : petsNames) {
    const int id = GetPetId(name);
    ids.push_back(id);
    if (!IsCatalogued(id)) pending_.insert(id);
  }
  // Set last, so a bad name that throws in the loop does not end the wait in GetRandomLockedPet.
  // An empty list still counts as announced.
  pets = std::move(ids);
}

bool PetsManager::IsUnlocked(int id) const {
  if (unlockCheck) return unlockCheck(id);
  GManager* root = GManager::Instance();
  // Without a preference store to ask, pet 1 alone counts as unlocked.
  if (root == nullptr || root->gameDataManager == nullptr) return id == 1;
  return root->gameDataManager->IsUnlockItem(Category::pet, id, GameDataManager::GLOBAL_ITEMS_NAME);
}

const PetSettings* PetsManager::Find(int id) const {
  for (const PetSettings& p : petsSettings)
    if (p.Id == id) return &p;
  return nullptr;
}

bool PetsManager::IsCatalogued(int id) const {
  return Find(id) != nullptr;
}

engine::Task<int> PetsManager::GetRandomLockedPet() {
  engine::Ref<PetsManager> self(this);
  auto announced = [self] { return !self || self->pets.has_value(); };
  // The wait is for the announcement, not for the downloads, so the draw covers the pets
  // catalogued by the time it resumes.
  co_await engine::WaitUntil(announced);
  if (!self) co_return -1;
  // Only pets the catalogue holds can be shown and handed out; an announced pet whose bundle never
  // arrived is not drawn.
  std::vector<int> locked;
  for (const PetSettings& p : petsSettings)
    if (!IsUnlocked(p.Id)) locked.push_back(p.Id);
  // -1 means that no locked pet is left, and is also the answer when the manager has gone.
  // Returning here keeps the draw below from indexing an empty list.
  if (locked.empty()) co_return -1;
  co_return locked[RandomUtility::rnd().Index(locked.size())];
}

std::vector<int> PetsManager::GetAvailablePets() {
  std::vector<int> ids;
  for (const PetSettings& p : petsSettings)
    if (IsUnlocked(p.Id)) ids.push_back(p.Id);
  return ids;
}

std::vector<int> PetsManager::GetColorablItems() {
  std::vector<int> ids;
  // A pet whose colour list is present but empty is left out, just like one without a list.
  for (const PetSettings& p : petsSettings)
    if (p.PreviewsColors && !p.PreviewsColors->colors.empty()) ids.push_back(p.Id);
  return ids;
}

std::vector<PreviewItem> PetsManager::GetPetsPreviews() {
  std::vector<PreviewItem> previews;
  for (const PetSettings& p : petsSettings) previews.push_back(p.Previews);
  return previews;
}

std::vector<engine::Color> PetsManager::GetPetColors(int id) {
  const PetSettings* p = Find(id);
  // An unknown pet and a pet without colours both give an empty list.
  if (p == nullptr || !p->PreviewsColors) return {};
  return p->PreviewsColors->colors;
}

template <class T>
engine::Task<T*> PetsManager::LoadTemplate(int id, std::string suffix, ProgressReport progress) {
  const std::string name = GetPetName(id);
  AssetLoaderHelper::BundlePtr bundle = co_await Bundle(name, std::move(progress));
  if (!bundle) throw std::runtime_error("PetsManager: the bundle of " + name + " cannot be had");
  T* component = nullptr;
  std::exception_ptr failure;
  try {
    // With id 4 and the suffix "_ui" this asks for "pet_004_ui"; an empty suffix asks for
    // "pet_004". An error is held back until the bundle has been unloaded, since leaving at once
    // would keep it loaded.
    component = &bundle->LoadComponent<T>(name + suffix);
  } catch (...) {
    failure = std::current_exception();
  }
  bundle->Unload(false);
  if (failure) std::rethrow_exception(failure);
  co_return component;
}

engine::Task<Pet*> PetsManager::GetPet(int id, ProgressReport progress) {
  // Unlike GetPetUI, this does not wait for a pending pet but asks for its bundle straight away.
  Pet* pet = co_await LoadTemplate<Pet>(id, "", std::move(progress));
  co_return pet;
}

engine::Task<PetInUI*> PetsManager::GetPetUI(int id) {
  // A pet still on its way is waited for; one that will not come (never offered, or its bundle failed)
  // is asked of its bundle at once, which fails instead of leaving the caller waiting for ever.
  engine::Ref<PetsManager> self(this);
  auto arrived = [self, id] { return !self || self->pending_.count(id) == 0; };
  co_await engine::WaitUntil(arrived);
  if (!self) throw std::runtime_error("PetsManager: gone while pet " + std::to_string(id) + " was awaited");
  PetInUI* ui = co_await LoadTemplate<PetInUI>(id, "_ui", nullptr);
  co_return ui;
}

engine::Task<engine::SkeletonParts> PetsManager::GetPetSkeletonData(int id) {
  Pet* pet = co_await LoadTemplate<Pet>(id, "", nullptr);
  engine::SkeletonParts parts;
  // The template's skeleton is either a world one or a UI one; the world one is tried first, and
  // with neither the parts stay at their defaults.
  if (engine::SkeletonAnimation* world = pet->SpineSkeleton().World()) {
    parts = {world->skeletonData, world->atlas};
  } else if (engine::SkeletonGraphic* ui = pet->SpineSkeleton().Ui()) {
    parts = {ui->skeletonData, ui->atlas};
  }
  co_return parts;
}

}  // namespace game
