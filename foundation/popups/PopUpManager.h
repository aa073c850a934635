#pragma once
// Opens pop-ups by name from a registry of templates and scene pop-ups, parents them under the current
// screen's holder, tracks the ones showing, and closes them all when the screen changes.

#include <vector>

#include "foundation/bus/EventBus.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/popups/PopUp.h"
#include "foundation/screens/IScreenBus.h"

namespace game {

class PopUpManager : public engine::ComponentT<PopUpManager, EntityBehaviour>,
                     public IPopUpManager,
                     public IScreenSwitchListener {
 public:
  PopUpManager() = default;
  PopUpManager(const PopUpManager& other);

  /// Registers a template or scene pop-up (scene order: the first entry of a name wins).
  void AddPopUp(PopUp& popUp);
  void AddHolder(PopUpHolder& holder) { popUpHolders.push_back(&holder); }

  bool HasActivePopUps() const override { return !_activePopUps.empty(); }
  PopUp* OnCallPopUp(PopUpName name) override;
  void OnClosePopUp(PopUp* popUp) override;
  void OnClosePopUp(PopUpName name) override;
  bool IsShowingPopUp(PopUpName name) const override;
  /// Registers another template for the name `popUp` carries (not while that pop-up shows).
  void ReplacePopup(PopUp& popUp);
  void OnScreenSwitched(ScreenNames screen, SreenSwitchAllowAction allowActions) override;

  size_t ActiveCount() const { return _activePopUps.size(); }

 protected:
  void OnEnable() override { EventBus::Subscribe(this); }
  void OnDisable() override { EventBus::Unsubscribe(this); }

 private:
  struct Entry {
    engine::Ref<PopUp> popUp;        // the template, the scene pop-up, or the live copy of a template
    engine::Ref<PopUp> fromTemplate;  // set while popUp is a copy
  };
  Entry* FindEntry(PopUpName name);
  void Parent(PopUp& popUp);

  std::vector<Entry> popUps;
  std::vector<engine::Ref<PopUpHolder>> popUpHolders;
  engine::Ref<PopUpHolder> _currentPopUpHolder;
  std::vector<engine::Ref<PopUp>> _activePopUps;
  std::vector<engine::Ref<PopUp>> _alreadyCreatedPopUps;
};

}  // namespace game
