#pragma once
// The language drop-down of the settings pop-up: one option per language of the localization
// service, in its order, with the language's name and flag; choosing one stores the index and swaps
// the language. The arrow beside the drop-down points up while the list is open.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"

namespace game {

class ChoseLanguageDropDownMenu;
class GameDataManager;

/// The drop-down control that tells its language menu when its open list closes, and raises onShow
/// when a click opens the list.
class CustomDropDown : public engine::ComponentT<CustomDropDown, engine::Dropdown> {
 public:
  CustomDropDown() = default;
  CustomDropDown(const CustomDropDown& other) : ComponentT(other) {}

  void InitController(ChoseLanguageDropDownMenu* menu) { _choseLanguageDropDown = menu; }
  ChoseLanguageDropDownMenu* controller() const { return _choseLanguageDropDown; }
  engine::UiEvent<> onShow;

  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  /// Turns the menu's arrow back before the blocker goes.
  void DestroyBlocker(engine::GameObject& blocker) override;

 private:
  ChoseLanguageDropDownMenu* _choseLanguageDropDown = nullptr;
};

class ChoseLanguageDropDownMenu {
 public:
  /// Fills the drop-down at once; throws std::invalid_argument("ChoseLanguageDropDownMenu") when the
  /// languages are missing or do not hold the current one, or a language has no flag in `flags`.
  ChoseLanguageDropDownMenu(CustomDropDown& dropdown, std::shared_ptr<engine::Sprite> arrowDown,
                            std::shared_ptr<engine::Sprite> arrowUp, engine::Image* arrow, float timeBtnAnim,
                            std::shared_ptr<const engine::SpriteAtlas> flags, GameDataManager* gameData);
  ~ChoseLanguageDropDownMenu();
  ChoseLanguageDropDownMenu(const ChoseLanguageDropDownMenu&) = delete;
  ChoseLanguageDropDownMenu& operator=(const ChoseLanguageDropDownMenu&) = delete;

  void SetOptionsToDropDown();
  /// Stores the index, swaps the language and turns the arrow back down.
  void OnChoseLanguage(int index);
  void OnOpenDropDown();
  /// Bounces the arrow and points it down; runs on by itself.
  void OnCloseDropDown();

 private:
  engine::Ref<CustomDropDown> _dropdown;
  std::shared_ptr<engine::Sprite> _arrowDown;
  std::shared_ptr<engine::Sprite> _arrowUp;
  engine::Ref<engine::Image> _arrow;
  float _timeBtnAnim;
  std::shared_ptr<const engine::SpriteAtlas> flags_;
  GameDataManager* gameData_;
};

}  // namespace game
