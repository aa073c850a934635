#pragma once
// Text views that follow the language: they register with the localization service while enabled and
// take the font of their text type and, with a key, the text of that key on every language change.
// Each drives the UI text component on its own object (or the one it is given).

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityBehaviour.h"
#include "foundation/localization/ILocalizationManager.h"

namespace game {

class TMPProText : public EntityBehaviour {
 public:
  /// The text drawn; taken from this object when it wakes and none was given.
  engine::Ref<engine::Text> Text;
  void Reflect(engine::FieldVisitor& v) override { v.Reference("Text", Text); }

 protected:
  void Awake() override {
    if (!Text) Text = gameObject().GetComponent<engine::Text>();
  }
};

class TMPProTextGettingEvent : public TMPProText, public virtual ILocalizationElement {
 public:
  ILocalizationElement* LocalizationElement = nullptr;

 protected:
  void Awake() override {
    TMPProText::Awake();
    LocalizationElement = this;
  }
  void OnEnable() override { LocalizationElement->SubscribeOnLanguageChange(); }
  void OnDisable() override { LocalizationElement->UnSubscribeOnLanguageChange(); }
};

class TMPProWithFont : public TMPProTextGettingEvent, public IDependentFromFont, public ITextSettable {
 public:
  game::TextType TextType() const override { return textType; }
  /// Shows the text once a font is set; before that it is held.
  void SetText(const std::string& text) override {
    if (isFontInited) {
      if (engine::Text* label = Text.Get()) label->text = text;
      textForNoInitedFont.clear();
    } else {
      textForNoInitedFont = text;
    }
  }
  void SetFont(FontAssetPtr font) override {
    if (engine::Text* label = Text.Get()) label->font = std::move(font);
    if (!isFontInited) {
      isFontInited = true;
      if (!textForNoInitedFont.empty()) SetText(textForNoInitedFont);
    }
  }
  virtual void SetColor(engine::Color color) {
    if (engine::Text* label = Text.Get()) label->color = color;
  }
  /// Sets the glow and underlay colours at the end of the current frame (launched, not awaited).
  virtual void SetGlowColor(engine::Color color);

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
    if (engine::Text* label = Text.Get()) localizationKey = label->text;
  }
};

/// A view with an on and an off text from one key ("on|off"); the owner shows one of them in TextField.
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
  /// The label the owner shows TextOn or TextOff in (the view's own text).
  engine::Text* TextField() const { return Text.Get(); }
};

}  // namespace game
