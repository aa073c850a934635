#include "menu/MainMenuDollName.h"

#include <optional>

namespace game {

void MainMenuDollName::OnMainDollSwap(const std::string& name) {
  if (TMPProWithFont* label = nameText.Get()) label->SetText(name);
}

void MainMenuDollName::OnChangeLanguage() {
  bool raised = false;
  std::optional<std::string> title;
  EventBus::RaiseEvent<ICreatedDollsController>([&](ICreatedDollsController* c) {
    raised = true;
    IDollInMainMenu* front = c->MainDoll();
    title = front != nullptr ? front->GetLocalizationName() : std::string();
  });
  // A front doll without a name for the language failed inside the raise (and was logged there): the
  // title keeps its text.
  if (raised && !title) return;
  if (TMPProWithFont* label = nameText.Get()) {
    label->SetText(title.value_or(std::string()));
    label->SetGlowColor(glowColor);
  }
}

void MainMenuDollName::OnEnable() {
  Subscribe();
  SubscribeOnLanguageChange();
}

void MainMenuDollName::OnDisable() {
  Unsubscribe();
  UnSubscribeOnLanguageChange();
}

}  // namespace game
