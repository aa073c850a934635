#pragma once
// The main menu's plain buttons: each opens its pop-up by name through the pop-up manager on the bus
// and reports its click under its own id (the button kit plays the sound and sends the report).

#include <string>

#include "foundation/buttons/AbstractButton.h"
#include "foundation/popups/PopUp.h"

namespace game {

/// A button that opens one pop-up.
class PopUpOpenButton : public AbstractButton {
 public:
  virtual PopUpName PopUpToOpen() const = 0;

 protected:
  PopUpOpenButton() = default;
  PopUpOpenButton(const PopUpOpenButton& other) : AbstractButton(other) {}
  /// A name without a registered pop-up is logged by the bus; the menu stays as it is.
  void OnClick() override;
};

/// Opens the weekly contest.
class FashionWeekendButton : public engine::ComponentT<FashionWeekendButton, PopUpOpenButton> {
 public:
  FashionWeekendButton() = default;
  FashionWeekendButton(const FashionWeekendButton& other) : ComponentT(other) {}
  std::string ButtonID() const override { return "contest"; }
  PopUpName PopUpToOpen() const override { return PopUpName::Contest; }
};

/// Opens the gallery of saved dolls.
class GalleryButton : public engine::ComponentT<GalleryButton, PopUpOpenButton> {
 public:
  GalleryButton() = default;
  GalleryButton(const GalleryButton& other) : ComponentT(other) {}
  std::string ButtonID() const override { return "gallery"; }
  PopUpName PopUpToOpen() const override { return PopUpName::GalleryPanel; }
};

class SettingsButton : public engine::ComponentT<SettingsButton, PopUpOpenButton> {
 public:
  SettingsButton() = default;
  SettingsButton(const SettingsButton& other) : ComponentT(other) {}
  std::string ButtonID() const override { return "settings"; }
  PopUpName PopUpToOpen() const override { return PopUpName::SettingsPopUp; }
};

}  // namespace game
