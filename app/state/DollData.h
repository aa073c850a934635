#pragma once
// The record of one dressed doll: the unit the game saves, embeds in preview pictures, compares in copy-look
// games and sends to contests. Its JSON form is shared with other versions and other players, so member
// names, their order and their nesting must not change.

#include <map>
#include <string>

#include "app/state/Category.h"
#include "app/state/DollState.h"
#include "app/state/PetData.h"
#include "app/state/SerializableDictionary.h"
#include "engine/platform/Json.h"

namespace game {

/// One dressed doll.
class DollData {
 public:
  DollData() = default;
  explicit DollData(std::string dollName) : dollName(std::move(dollName)) {}

  int Id() const { return id; }
  void SetId(int dollId) { id = dollId; }
  const std::string& DollName() const { return dollName; }
  ::game::DollState& DollState() { return dollState; }
  const ::game::DollState& DollState() const { return dollState; }
  ::game::PetData& PetData() { return petData; }
  const ::game::PetData& PetData() const { return petData; }

  /// Sets the preview's file name (a name in the previews folder, never a path).
  void SetPreviewPath(std::string filename) { previewFilename = std::move(filename); }
  /// The preview's file name; records of old versions only had a full path, whose last part is used.
  std::string PreviewFilename() const;
  /// The legacy full path, as stored.
  const std::string& PreviewPath() const { return previewPath; }

  /// Category to the chosen item id (the category animation is kept here).
  const std::map<Category, int>& CatogorySettings() const { return catogorySettings.Dictionary(); }
  /// An id of 0 or below removes the category's entry.
  void SetCatogorySettings(Category category, int itemId);

 private:
  ENGINE_JSON_FIELDS(id, dollName, previewPath, previewFilename, dollState, petData, catogorySettings)
  void OnAfterJsonRead();

  int id = 0;
  std::string dollName;
  std::string previewPath;
  std::string previewFilename;
  ::game::DollState dollState;
  ::game::PetData petData;
  SerializableDictionary<Category, int> catogorySettings;
};

/// Doll id to record.
class DollsDataDictionary : public SerializableDictionary<int, DollData> {};

/// The root record of the saves file.
class DollsSave {
 public:
  std::map<int, DollData>& Dolls() { return dollDictionary.Dictionary(); }
  const std::map<int, DollData>& Dolls() const { return dollDictionary.Dictionary(); }
  void AddOrUpdateDoll(int id, const DollData& data) { Dolls().insert_or_assign(id, data); }

 private:
  ENGINE_JSON_FIELDS(dollDictionary)
  DollsDataDictionary dollDictionary;
};

}  // namespace game
