#pragma once
// Text views that follow the language: they register with the localization service while enabled and
// take the font of their text type and, with a key, the text of that key on every language change.
// The label they drive is a plain record until the UI text component is wired to it.

#include <string>

#include "engine/core/Math.h"
#include "foundation/EntityBehaviour.h"
#include "foundation/ILocalizationManager.h"

namespace game {

/// What a text view shows (text, font, colour).
struct TextLabel {
  std::string text;
  FontAssetPtr font;
  engine::Color color{1, 1, 1, 1};
};

class TMPProTextGettingEvent : public EntityBehaviour, public virtual ILocalizationElement {
 public:
  TextLabel Text;
  ILocalizationElement* LocalizationElement = nullptr;

 protected:
  void Awake() override { LocalizationElement = this; }
  void OnEnable() override { LocalizationElement->SubscribeOnLanguageChange(); }
  void OnDisable() override { LocalizationElement->UnSubscribeOnLanguageChange(); }
};

class TMPProWithFont : public TMPProTextGettingEvent, public IDependentFromFont, public ITextSettable {
 public:
  game::TextType TextType() const override { return textType; }
  /// Shows the text once a font is set; before that it is held.
  void SetText(const std::string& text) override {
    if (isFontInited) {
      Text.text = text;
      textForNoInitedFont.clear();
    } else {
      textForNoInitedFont = text;
    }
  }
  void SetFont(FontAssetPtr font) override {
    Text.font = std::move(font);
    if (!isFontInited) {
      isFontInited = true;
      if (!textForNoInitedFont.empty()) SetText(textForNoInitedFont);
    }
  }
  virtual void SetColor(engine::Color color) { Text.color = color; }

  game::TextType textType = game::TextType::DefaultText;
  bool isFontInited = false;
  std::string textForNoInitedFont;
};

/// A font-following view whose text is the text of its key.
class TMPProWithTextAndFont : public engine::ComponentT<TMPProWithTextAndFont, TMPProWithFont>,
                              public IDependentFromText {
 public:
  std::string LocalizationKey() const override { return localizationKey; }
  void SetText(const std::string& text) override { TMPProWithFont::SetText(text); }
  /// The key is the text authored in the label.
  std::string localizationKey;

 protected:
  void Awake() override {
    TMPProWithFont::Awake();
    localizationKey = Text.text;
  }
};

/// A view with an on and an off text from one key ("on|off"); the owner shows one of them.
class TMPProWithFontOnOff : public engine::ComponentT<TMPProWithFontOnOff, TMPProWithFont> {
 public:
  void SetText(const std::string& text) override {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
      size_t bar = text.find('|', start);
      if (bar == std::string::npos) bar = text.size();
      if (bar > start) parts.push_back(text.substr(start, bar - start));
      start = bar + 1;
    }
    TextOn = parts.size() > 0 ? parts[0] : std::string();
    TextOff = parts.size() > 1 ? parts[1] : std::string();
  }
  std::string TextOn;
  std::string TextOff;
};

}  // namespace game
