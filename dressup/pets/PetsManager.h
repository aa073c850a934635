#pragma once
// The game-wide catalogue of pets. Each pet is a bundle of its own ("pet_" and a three-digit number):
// the shipped ones are catalogued when the manager is made, the downloaded ones as the start-up
// downloads announce them. It keeps each pet's preview and default colours sorted by id, tells which
// pets the player has won, draws a locked one for the weekly contest's reward, and loads a pet's
// templates and skeleton on demand.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/services/ContentServices.h"
#include "foundation/helpers/EntityBehaviour.h"

namespace game {

class GameDataManager;

/// The default colours of a pet's parts, as its bundle stores them ("PetColor").
struct PetsColors {
  std::vector<engine::Color> colors;
};

/// What a pet's bundle shows of it in the catalogue.
struct PetPictureAndColors {
  std::shared_ptr<engine::Sprite> picture;
  std::optional<PetsColors> colors;
  /// False when the bundle itself could not be had.
  bool bundleFound = false;
};

/// One catalogued pet.
struct PetSettings {
  int Id = 0;
  PreviewItem Previews;
  std::optional<PetsColors> PreviewsColors;
};

class PetsManager : public engine::ComponentT<PetsManager, EntityBehaviour>, public IPetsManager {
 public:
  static constexpr const char* petNamePrefix = "pet_";

  /// Where a pet's bundle comes from (by default the additional-items loader of the downloads); the
  /// caller unloads what it gets.
  using BundleSource = std::function<engine::Task<AssetLoaderHelper::BundlePtr>(std::string, ProgressReport)>;
  /// Whether the player has won the pet (by default the preference store's "global" unlocks).
  using UnlockCheck = std::function<bool(int)>;

  PetsManager() = default;
  PetsManager(const PetsManager& other)
      : ComponentT(other),
        localPetsNames(other.localPetsNames),
        bundleSource(other.bundleSource),
        unlockCheck(other.unlockCheck) {}

  /// The shipped pets' bundle names (designer data).
  std::vector<std::string> localPetsNames;
  BundleSource bundleSource;
  UnlockCheck unlockCheck;

  const std::vector<std::string>& LocalPetsNames() const { return localPetsNames; }
  const std::vector<PetSettings>& Catalogue() const { return petsSettings; }

  engine::Task<void> OnPetLoad(std::string petName) override;
  void OnPetsListLoaded(const std::vector<std::string>& petsNames) override;
  engine::Task<int> GetRandomLockedPet() override;
  std::vector<int> GetAvailablePets() override;
  std::vector<int> GetColorablItems() override;
  std::vector<PreviewItem> GetPetsPreviews() override;
  engine::Task<Pet*> GetPet(int id, ProgressReport progress) override;
  engine::Task<PetInUI*> GetPetUI(int id) override;
  std::vector<engine::Color> GetPetColors(int id) override;
  engine::Task<engine::SkeletonParts> GetPetSkeletonData(int id) override;

  std::string GetPetName(int id) const;
  /// The number after the name's last '_'; throws std::invalid_argument when there is none.
  static int GetPetId(const std::string& petName);
  /// The preview picture and the default colours in the pet's bundle (no colours when it has none).
  engine::Task<PetPictureAndColors> GetPetsPictureAndColors(std::string petName);

 protected:
  void Awake() override;
  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }

 private:
  static engine::Task<void> LoadLocalPets(engine::Ref<PetsManager> self);
  engine::Task<AssetLoaderHelper::BundlePtr> Bundle(std::string petName, ProgressReport progress);
  bool IsUnlocked(int id) const;
  bool IsCatalogued(int id) const;
  const PetSettings* Find(int id) const;
  /// The template `assetName` of the pet's bundle with its component T; the bundle is unloaded, the
  /// template kept. Throws when the bundle or the template cannot be had.
  template <class T>
  engine::Task<T*> LoadTemplate(int id, std::string suffix, ProgressReport progress);

  std::vector<PetSettings> petsSettings;
  std::optional<std::vector<int>> pets;
  /// Pets whose bundle is still on its way (shipped ones before the start chain reaches them, announced
  /// ones before their download ends): a request for one of them waits for it.
  std::set<int> pending_;
};

}  // namespace game
