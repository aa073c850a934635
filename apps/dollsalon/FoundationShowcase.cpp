/*
 * Builds a full-screen page that shows the game's UI kit at work: localized labels, animated
 * buttons, a language switch, a loading spinner and a confirmation pop-up. The managers live on a
 * services object beside the page, so they stay active when the page is hidden. Buttons do not
 * call the managers' actions directly but raise events on the EventBus, and the localization and
 * pop-up managers are reached through their interfaces there. The result hands the caller pointers
 * to the main parts, which belong to the scene.
 */
#include "apps/dollsalon/FoundationShowcase.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/ToneSynth.h"
#include "engine/platform/Log.h"
#include "engine/render/PixelPainter.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/bus/EventBus.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

// The keys are the strings passed to Label and MakeButton below. Both languages carry the same
// six, so a new key has to be added to both tables.
constexpr const char* kEnglish =
    R"([{"key":"showcase_title","text":"Hello, doll salon!"},{"key":"open_popup","text":"Open pop-up"},)"
    R"({"key":"switch_language","text":"Language: English"},{"key":"confirm_question","text":"Leave the salon?"},)"
    R"({"key":"yes","text":"Yes"},{"key":"no","text":"No"}])";
constexpr const char* kGerman =
    R"([{"key":"showcase_title","text":"Hallo, Puppensalon!"},{"key":"open_popup","text":"Fenster öffnen"},)"
    R"({"key":"switch_language","text":"Sprache: Deutsch"},{"key":"confirm_question","text":"Salon verlassen?"},)"
    R"({"key":"yes","text":"Ja"},{"key":"no","text":"Nein"}])";

Color Hex(uint32_t rgb) { return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1}; }

// Anchored to the parent's centre, so positions count from there with y upwards: the title at {0,
// 560} lies 560 above the middle of the page.
engine::RectTransform& Rect(engine::Scene& scene, const char* name, engine::Transform* parent, Vec2 position, Vec2 size) {
  engine::GameObject& go = scene.CreateGameObject(name, parent);
  auto& rect = go.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// With no sprite set, the Image is a plain coloured rectangle. Callers adjust the returned image
// further, as the spinner does when it gives its circle a ring.
engine::Image& Panel(engine::Scene& scene, const char* name, engine::Transform* parent, Vec2 position, Vec2 size,
                     Color color) {
  auto& image = Rect(scene, name, parent, position, size).gameObject().AddComponent<engine::Image>();
  image.color = color;
  return image;
}

/// A label filling its parent; with a key it follows the language.
engine::Text& Label(engine::Scene& scene, engine::Transform* parent, const std::string& keyOrText, int size,
                    const std::shared_ptr<engine::UiFont>& font, bool localized, TextType type = TextType::DefaultText) {
  engine::GameObject& go = scene.CreateGameObject("Label", parent);
  auto& rect = go.AddComponent<engine::RectTransform>();
  // Anchors in opposite corners with a zero size delta make the label follow the parent's size, so
  // the same helper serves a 90-unit button and a 960-unit title.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  auto& text = go.AddComponent<engine::Text>();
  text.text = keyOrText;
  text.font = font;
  text.fontSize = size;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  // Added last, when the Text already holds its key and font. `type` picks the entry from the
  // language's font table, so it must be one of the types registered there.
  if (localized) go.AddComponent<TMPProWithTextAndFont>().textType = type;
  return text;
}

// Stacks three components on one object: the Image that is seen, the engine's Button that takes
// the press and the game's animated button on top. The last is returned because its onClick and
// the pop-up's button fields are what callers need.
DefaultAnimatedButton& MakeButton(engine::Scene& scene, const char* name, engine::Transform* parent, Vec2 position,
                                  Vec2 size, Color color, const std::string& key,
                                  const std::shared_ptr<engine::UiFont>& font) {
  engine::Image& image = Panel(scene, name, parent, position, size, color);
  auto& uiButton = image.gameObject().AddComponent<engine::Button>();
  uiButton.targetGraphic = &image;
  auto& button = image.gameObject().AddComponent<DefaultAnimatedButton>();
  button.eventButtonId = std::string("showcase_") + name;
  // An empty key means a plain "X" that no language changes, as on the pop-up's Close button; with
  // a key such as "yes" the label is localized.
  Label(scene, &image.transform(), key.empty() ? "X" : key, 56, font, !key.empty());
  return button;
}

/// A white ring with a gap, so its turn shows.
std::shared_ptr<engine::Sprite> RingSprite() {
  auto texture = engine::Texture::Create(128, 128, {0, 0, 0, 0}, "showcase_ring");
  engine::PixelPainter painter(*texture);
  painter.Circle({64, 64}, 60, Color::White());
  // From here on shapes remove pixels, so their colour no longer matters. The circle of 40 cut
  // from the one of 60 leaves a band 20 wide, and the triangle takes out the wedge between 0 and
  // 45 degrees.
  painter.SetErasing(true);
  painter.Circle({64, 64}, 40, Color::White());
  painter.Triangle({64, 64}, {128, 128}, {128, 64}, Color::White());
  return engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100, "showcase_ring");
}

/// The confirmation pop-up as a template: copies are made under the holder when it is first opened.
void MakePopUpTemplate(engine::Scene& scene, PopUpManager& manager, const std::shared_ptr<engine::UiFont>& font) {
  engine::GameObject& root = scene.CreateTemplate("ConfirmPopUp");
  auto& rootRect = root.AddComponent<engine::RectTransform>();
  rootRect.SetAnchors({0, 0}, {1, 1});
  rootRect.SetSizeDelta({0, 0});
  // A dimmed backdrop that catches taps outside the panel.
  engine::GameObject& shade = scene.CreateGameObject("Shade", &root.transform());
  auto& shadeRect = shade.AddComponent<engine::RectTransform>();
  shadeRect.SetAnchors({0, 0}, {1, 1});
  shadeRect.SetSizeDelta({0, 0});
  shade.AddComponent<engine::Image>().color = {0, 0, 0, 0.55f};
  engine::Image& panel = Panel(scene, "Panel", &root.transform(), {0, 0}, {860, 620}, Hex(0xFFF3F8));
  engine::RectTransform& question = Rect(scene, "Question", &panel.transform(), {0, 140}, {800, 200});
  Label(scene, &question.transform(), "confirm_question", 64, font, true, TextType::Header).color = Hex(0x8E2A5C);
  auto& popUp = root.AddComponent<ConfirmPopUp>();
  // The same name is sent by the "OpenPopUp" button's event; if the two differed, the request
  // would not match this pop-up.
  popUp.popUpName = kShowcasePopUp;
  popUp.confirmButton = &MakeButton(scene, "Yes", &panel.transform(), {-200, -160}, {340, 150}, Hex(0x2FB67C), "yes", font);
  popUp.cancelButton = &MakeButton(scene, "No", &panel.transform(), {200, -160}, {340, 150}, Hex(0xE84C8B), "no", font);
  popUp.closeButton = &MakeButton(scene, "Close", &panel.transform(), {380, 260}, {90, 90}, Hex(0x8E2A5C), "", font);
  // Registered only once the texts, buttons and name are all in place.
  manager.AddPopUp(popUp);
}

}  // namespace

FoundationShowcase BuildFoundationShowcase(engine::Scene& scene, const FoundationShowcaseOptions& options) {
  FoundationShowcase made;
  std::string fontError;
  // Loaded before anything is added to the scene: on failure the scene is untouched and the result
  // carries just the error text.
  std::shared_ptr<engine::UiFont> font = engine::UiFont::LoadFile(options.fontPath, &fontError);
  if (!font) {
    made.error = "showcase font: " + fontError;
    engine::PlatformLog::Error(made.error);
    return made;
  }

  Languages languages;
  // The order sets the indices used for switching: English is 0 and German is 1.
  for (auto [name, texts] : {std::pair{SystemLanguage::English, kEnglish}, std::pair{SystemLanguage::German, kGerman}}) {
    Language language;
    language.name = name;
    // Both text types share one font here, but each still needs its entry, since labels ask by
    // type.
    language.fonts = {{TextType::Header, font}, {TextType::DefaultText, font}};
    language.translate = texts;
    languages.languages.push_back(std::move(language));
  }

  // Services first, so the views find them on the bus when they are enabled.
  engine::GameObject& services = scene.CreateGameObject("FoundationServices");
  made.localization = &services.AddComponent<LocalizationManager>(std::move(languages));
  // Without an audio engine the page is built all the same, only without the audio manager and its
  // click sound.
  if (options.audio != nullptr) {
    made.audioManager = &services.AddComponent<AudioManager>(*options.audio);
    const engine::Tone click{engine::Waveform::Triangle, 1200, 700, 0.08f, 0.4f, 0.002f, 0.04f};
    // The rate given to the clip must equal the one the tone is rendered at, or the click would
    // play at the wrong pitch and length. A clip that fails to build is left out of the list.
    engine::AudioClipDecodeResult clip =
        engine::AudioClip::FromPcm("button", 22050, 1, engine::ToneSynth::Render(click, 22050));
    if (clip) made.audioManager->soundsList.push_back(clip.clip);
  }

  engine::GameObject& root = scene.CreateGameObject("FoundationShowcase");
  auto& rootRect = root.AddComponent<engine::RectTransform>();
  made.canvas = &root.AddComponent<engine::Canvas>();
  made.canvas->sortingOrder = 100;  // above whatever else the demonstration draws
  root.AddComponent<engine::CanvasScaler>().referenceResolution = {1080, 1920};
  root.AddComponent<engine::GraphicRaycaster>();
  (void)rootRect;

  // The page covers the whole screen (and whatever the demonstration draws behind it).
  Panel(scene, "Backdrop", &root.transform(), {0, 0}, {1080, 1920}, Hex(0xFBE3EE)).raycastTarget = false;
  engine::RectTransform& title = Rect(scene, "Title", &root.transform(), {0, 560}, {960, 160});
  engine::Text& titleText = Label(scene, &title.transform(), "showcase_title", 72, font, true, TextType::Header);
  titleText.color = Hex(0x8E2A5C);
  // Label returns only the Text, so the localizing component is fetched from its object; it is
  // there because `localized` was true.
  made.label = titleText.gameObject().GetComponent<TMPProWithTextAndFont>();

  made.openPopUpButton = &MakeButton(scene, "OpenPopUp", &root.transform(), {0, 260}, {640, 170}, Hex(0xE84C8B),
                                     "open_popup", font);
  // Going through the bus means the listener captures nothing, and it can be added here although
  // the pop-up manager is created further down.
  made.openPopUpButton->onClick().AddListener([] {
    EventBus::RaiseEvent<IPopUpManager>([](IPopUpManager* popUps) { popUps->OnCallPopUp(kShowcasePopUp); });
  });
  made.languageButton = &MakeButton(scene, "Language", &root.transform(), {0, 20}, {640, 170}, Hex(0x4C7BE8),
                                    "switch_language", font);
  // A copy of the pointer for the listener, which runs long after `made` has been returned.
  LocalizationManager* localization = made.localization;
  made.languageButton->onClick().AddListener([localization] {
    // The position is worked out at each press, so a language changed elsewhere is respected. It
    // is matched by name and stays 0 if none matches.
    const int count = static_cast<int>(localization->GetAllLanguages().languages.size());
    int current = 0;
    for (int i = 0; i < count; ++i) {
      if (localization->GetAllLanguages().languages[static_cast<size_t>(i)].name == localization->CurrLanguage().name) current = i;
    }
    // Wraps round at the end: with two languages, 0 goes to 1 and 1 goes to (1 + 1) % 2 = 0.
    const int next = (current + 1) % count;
    EventBus::RaiseEvent<ILocalizationManager>([next](ILocalizationManager* m) { m->OnSwapLanguage(next); });
  });

  engine::Image& spinnerPanel = Panel(scene, "LoadingPanel", &root.transform(), {0, -360}, {320, 320}, Hex(0x8E2A5C));
  engine::Image& circle = Panel(scene, "LoadingCircle", &spinnerPanel.transform(), {0, 0}, {220, 220}, Color::White());
  circle.sprite = RingSprite();
  circle.raycastTarget = false;
  // Placed on the page's root and not on its panel, so showing or hiding the page acts on the
  // spinner directly.
  made.spinner = &root.AddComponent<LoadingCircleRotationUI>();
  made.spinner->loadingPanel = &spinnerPanel.rectTransform();
  made.spinner->loadingCircle = &circle;
  // Started only after the panel and the circle it works on have been assigned.
  made.spinner->StartRotate();

  // Made last among the root's children, so that opened pop-ups lie over the rest of the page, and
  // stretched so their backdrop covers all of it.
  engine::GameObject& holderObject = scene.CreateGameObject("PopUpHolder", &root.transform());
  auto& holderRect = holderObject.AddComponent<engine::RectTransform>();
  holderRect.SetAnchors({0, 0}, {1, 1});
  holderRect.SetSizeDelta({0, 0});
  auto& holder = holderObject.AddComponent<PopUpHolder>();
  // The manager sits with the services while its holder sits on the page. The holder is registered
  // before the template, so there is a place for copies by the time a pop-up can be asked for.
  made.popUpManager = &services.AddComponent<PopUpManager>();
  made.popUpManager->AddHolder(holder);
  MakePopUpTemplate(scene, *made.popUpManager, font);

  // Needed only when the caller has no UI renderer of its own. The result owns it, so the caller
  // must keep the result for as long as the page is to be drawn this way.
  if (options.renderSystem != nullptr) made.uiRenderer = std::make_unique<engine::UiRenderer>(scene, *options.renderSystem);
  return made;
}

}  // namespace game
