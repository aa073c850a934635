/*
 * Builds the pop-up templates as trees of UI objects and registers them with the pop-up manager.
 * PlacePopUpTemplates sets up one PopUpKit and passes it to a maker per pop-up. The makers here
 * lay out a root, a panel and its controls first, then add the pop-up's own component to the root
 * and point its fields at those controls. The pictures come from one shared PopUpSprites. A place
 * is an anchor, an offset from it and a size, so a child anchored at {0.5, 0.5} is measured from
 * its parent's middle.
 */
#include "scene/PopUpTemplates.h"

#include "engine/core/Scene.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "foundation/buttons/AbstractButton.h"
#include "foundation/buttons/ActionButton.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/AgeConfirmation.h"
#include "menu/ChoseLanguageDropDownMenu.h"
#include "menu/FailConnectionPopUp.h"
#include "menu/LoadingProgressPopUp.h"
#include "menu/PrivacyPolicyPopUp.h"
#include "menu/SettingsPopUp.h"
#include "menu/StartOverPopUp.h"
#include "scene/PopUpKit.h"

namespace game {
namespace {

using Palette = PopUpPalette;

/// The age slider: a soft track, a pink fill up to the value and a white knob with a pink rim.
engine::Slider& AgeSlider(PopUpKit& kit, engine::GameObject& panel, const PopUpPlace& place) {
  // The track's object also carries the slider, and it is the parent of the fill and the knob, so
  // both are anchored to the track's own rectangle.
  engine::Image& track = kit.Rounded(panel, "AgeSlider", place, Palette::kSoft);
  engine::GameObject& object = track.gameObject();
  engine::GameObject& fill = kit.Ui("Fill", object);
  engine::RectTransform& fillRect = *fill.GetComponent<engine::RectTransform>();
  // The fill starts as a strip on the track's left edge, at full height; the slider gets it as
  // fillRect below and stretches it with the value.
  fillRect.SetAnchors({0, 0}, {0, 1});
  // Half a track height past each end, so the fill is round under the knob at the very start.
  fillRect.SetSizeDelta({place.size.y, 0});
  engine::Image& fillImage = fill.AddComponent<engine::Image>();
  fillImage.sprite = kit.Sprites().rounded;
  fillImage.type = engine::ImageType::Sliced;
  fillImage.pixelsPerUnitMultiplier = 2;
  fillImage.color = Palette::kPink;
  fillImage.raycastTarget = false;
  // Doubling the multiplier halves the sliced corners, so the sprite's 40-pixel radius suits a
  // track only 44 high. The fill uses the same value; with different ones the two round ends would
  // not match.
  track.pixelsPerUnitMultiplier = 2;

  // Twice the track's height: a 44-high track gets a knob of 88, and the white disc inside it is
  // 88 - 16 = 72, which leaves a pink rim 8 wide all round.
  const float knob = place.size.y * 2;
  engine::GameObject& handle = kit.Ui("Knob", object);
  engine::RectTransform& handleRect = *handle.GetComponent<engine::RectTransform>();
  handleRect.SetAnchors({0, 0.5f}, {0, 0.5f});
  handleRect.SetSizeDelta({knob, knob});
  engine::Image& rim = handle.AddComponent<engine::Image>();
  rim.sprite = kit.Sprites().disc;
  rim.color = Palette::kPink;
  engine::GameObject& inner = kit.Ui("KnobInside", handle);
  PopUpKit::Place(inner, {{0.5f, 0.5f}, {0, 0}, {knob - 16, knob - 16}});
  engine::Image& innerImage = inner.AddComponent<engine::Image>();
  innerImage.sprite = kit.Sprites().disc;
  // Touches pass through the white disc to the rim, which is the slider's target graphic.
  innerImage.raycastTarget = false;

  engine::Slider& slider = object.AddComponent<engine::Slider>();
  slider.fillRect = &fillRect;
  slider.handleRect = &handleRect;
  slider.targetGraphic = &rim;
  // The value moves in whole steps, as an age does; the range and the starting value are not set
  // here.
  slider.SetWholeNumbers(true);
  return slider;
}

// Lays the panel out from top to bottom: the title, the bubble with the chosen age, the slider
// between its two arrows, the legal text with its two links, and the OK button. The "16" in the
// bubble is only the text the template is made with; the pop-up gets both the age text and the
// slider, so it can keep them in step.
PrivacyPolicyPopUp& MakePrivacy(PopUpKit& kit, const MenuPopUpServices& services) {
  engine::GameObject& root = kit.Root("PrivacyPolicyPopUp");
  engine::GameObject& panel = kit.Panel(root, {940, 1200});
  kit.TitleBand(panel, "key.age_question", "How old are you?");

  engine::GameObject& bubble = kit.Ui("AgeBubble", panel);
  PopUpKit::Place(bubble, {{0.5f, 0.5f}, {0, 250}, {270, 270}});
  engine::Image& bubbleImage = bubble.AddComponent<engine::Image>();
  bubbleImage.sprite = kit.Sprites().disc;
  bubbleImage.color = Palette::kSoft;
  PopUpText& age = kit.Label(bubble, "AgeText", {{0.5f, 0.5f}, {0, 0}, {260, 200}}, "", "16", 140,
                             Palette::kPink, engine::TextAnchor::MiddleCenter, TextType::Header);

  // The arrows' inner edges lie 375 - 60 = 315 from the middle. At either end of the slider the
  // 88-wide knob reaches 270 + 44 = 314, so making the knob or the slider any wider would run it
  // into an arrow.
  engine::Button& left = kit.IconButton(panel, "LeftArrow", {{0.5f, 0.5f}, {-375, 40}, {120, 120}},
                                        kit.Sprites().arrowLeft, Palette::kViolet);
  engine::Button& right = kit.IconButton(panel, "RightArrow", {{0.5f, 0.5f}, {375, 40}, {120, 120}},
                                         kit.Sprites().arrowRight, Palette::kViolet);
  engine::Slider& slider = AgeSlider(kit, panel, {{0.5f, 0.5f}, {0, 40}, {540, 44}});

  PopUpText& privacyText =
      kit.Label(panel, "PrivacyText", {{0.5f, 0.5f}, {0, -150}, {840, 150}}, "key.privacy_text",
                "By tapping OK you agree to our Privacy policy and Terms of use.", 40, Palette::kInk);
  // Two links of 390 centred 215 to either side leave a gap of 40 between them.
  engine::Button& privacy = kit.LinkButton(panel, "PrivacyButton", {{0.5f, 0.5f}, {-215, -295}, {390, 90}},
                                           "key.privacy", "Privacy policy");
  engine::Button& terms = kit.LinkButton(panel, "TermsButton", {{0.5f, 0.5f}, {215, -295}, {390, 90}},
                                         "key.terms", "Terms of use");
  engine::Button& accept = kit.PillButton(panel, "AcceptButton", {{0.5f, 0.5f}, {0, -460}, {440, 140}},
                                          "key.ok", "OK", Palette::kPink);

  // Added once the controls exist, since its fields point at them. The OK button and the arrows
  // get a DefaultAnimatedButton beside their plain button, and that is what the pop-up holds; the
  // two links are handed over as plain buttons.
  auto& popUp = root.AddComponent<PrivacyPolicyPopUp>();
  popUp.acceptButton = &accept.gameObject().AddComponent<DefaultAnimatedButton>();
  popUp.leftArrow = &left.gameObject().AddComponent<DefaultAnimatedButton>();
  popUp.rightArrow = &right.gameObject().AddComponent<DefaultAnimatedButton>();
  popUp.privacyButton = &privacy;
  popUp.termsButton = &terms;
  popUp.privacyText = privacyText.Text;
  popUp.ageText = age.Text;
  popUp.ageSlider = &slider;
  popUp.services = services;
  return popUp;
}

// Asks a yes or no question. Both answers are pills of the same size with an ActionButton added to
// the pill's object, and the pop-up is given those rather than the plain buttons. It takes no
// services, unlike the privacy and settings pop-ups.
AgeConfirmation& MakeAgeConfirmation(PopUpKit& kit) {
  engine::GameObject& root = kit.Root("AgeConfirmation");
  engine::GameObject& panel = kit.Panel(root, {900, 720});
  kit.TitleBand(panel, "key.age_question", "How old are you?");
  kit.Label(panel, "Question", {{0.5f, 0.5f}, {0, 60}, {800, 180}}, "key.age_confirm", "Are you 16 or older?",
            58, Palette::kInk, engine::TextAnchor::MiddleCenter, TextType::Header);
  engine::Button& yes = kit.PillButton(panel, "AcceptButton", {{0.5f, 0.5f}, {-205, -200}, {360, 140}},
                                       "key.yes", "Yes", Palette::kPink);
  engine::Button& no = kit.PillButton(panel, "NoButton", {{0.5f, 0.5f}, {205, -200}, {360, 140}}, "key.no",
                                      "No", Palette::kViolet);
  auto& popUp = root.AddComponent<AgeConfirmation>();
  popUp.acceptButton = &yes.gameObject().AddComponent<ActionButton>();
  popUp.noButton = &no.gameObject().AddComponent<ActionButton>();
  return popUp;
}

/// The language drop-down: a soft box with the flag, the language's name and the arrow; its list rows
/// are made from an inactive row under it.
CustomDropDown& LanguageDropDown(PopUpKit& kit, engine::GameObject& panel, engine::Image*& arrowOut) {
  // The box, the drop-down component and the hidden row template share one object, so the whole
  // box is the drop-down's target graphic.
  const engine::Vec2 size{600, 116};
  engine::Image& box = kit.Rounded(panel, "LanguageDropDown", {{0.5f, 0.5f}, {0, -70}, size}, Palette::kSoft);
  engine::GameObject& object = box.gameObject();

  engine::GameObject& flag = kit.Ui("Flag", object);
  PopUpKit::Place(flag, {{0, 0.5f}, {80, 0}, {96, 64}});
  // No picture is set here: the image goes to the drop-down as its captionImage. Keeping the
  // aspect stops a flag of other proportions from being stretched to 96 by 64.
  engine::Image& flagImage = flag.AddComponent<engine::Image>();
  flagImage.preserveAspect = true;
  flagImage.raycastTarget = false;
  PopUpText& caption =
      kit.Label(object, "Caption", {{0.5f, 0.5f}, {0, 0}, {300, 90}}, "", "", 50, Palette::kInk);

  engine::GameObject& arrow = kit.Ui("Arrow", object);
  PopUpKit::Place(arrow, {{1, 0.5f}, {-64, 0}, {64, 64}});
  engine::Image& arrowImage = arrow.AddComponent<engine::Image>();
  arrowImage.sprite = kit.Sprites().chevronDown;
  arrowImage.color = Palette::kViolet;
  arrowImage.raycastTarget = false;
  // Handed back to the caller because the settings pop-up, not the drop-down, is given the closed
  // and open pictures to put on it.
  arrowOut = &arrowImage;

  // A list row: a plain background (the drop-down puts the flag into the row's first image, so the
  // background must not be one), the flag and the name.
  engine::GameObject& row = kit.Ui("Row", object);
  row.AddComponent<engine::RawImage>().color = Palette::kPanel;
  // Must be made before the line below, which is an Image too; otherwise the line would be the
  // row's first image and would receive the flag.
  engine::GameObject& rowFlag = kit.Ui("Flag", row);
  PopUpKit::Place(rowFlag, {{0, 0.5f}, {80, 0}, {90, 60}});
  rowFlag.AddComponent<engine::Image>().preserveAspect = true;
  rowFlag.GetComponent<engine::Image>()->raycastTarget = false;
  kit.Label(row, "Name", {{0.5f, 0.5f}, {0, 0}, {300, 80}}, "", "", 46, Palette::kInk);
  engine::GameObject& line = kit.Ui("Line", row);
  engine::RectTransform& lineRect = *line.GetComponent<engine::RectTransform>();
  lineRect.SetAnchors({0, 0}, {1, 0});
  lineRect.SetSizeDelta({-40, 3});
  engine::Image& lineImage = line.AddComponent<engine::Image>();
  lineImage.color = Palette::kRim.WithAlpha(0.5f);
  lineImage.raycastTarget = false;
  // The row is only a pattern to copy, so it stays switched off and never shows under the box
  // itself.
  row.SetActive(false);

  CustomDropDown& dropdown = object.AddComponent<CustomDropDown>();
  dropdown.targetGraphic = &box;
  dropdown.captionText = caption.Text;
  dropdown.captionImage = &flagImage;
  dropdown.itemTemplate = row.GetComponent<engine::RectTransform>();
  // The height of one list row; the row template gets no size of its own here.
  dropdown.itemHeight = 104;
  return dropdown;
}

// Builds the two switches with their captions, the language drop-down, the links, the version line
// and the close cross. Two components then go on the root: SettingsPopUp for the controls and
// SettingsLinks for the three link buttons.
SettingsPopUp& MakeSettings(PopUpKit& kit, const MenuPopUpServices& services) {
  const PopUpSprites& sprites = kit.Sprites();
  engine::GameObject& root = kit.Root("SettingsPopUp");
  engine::GameObject& panel = kit.Panel(root, {940, 1260});
  kit.TitleBand(panel, "key.settings", "Settings");

  // Makes a switch's caption by hand, because kit.Label gives a PopUpText while the pop-up's
  // fields need a TMPProWithFontOnOff. The text is left without words; x is the same offset as the
  // switch above it, -200 or 200.
  auto switchLabel = [&](const char* name, float x) -> TMPProWithFontOnOff& {
    engine::GameObject& go = kit.Ui(name, panel);
    PopUpKit::Place(go, {{0.5f, 0.5f}, {x, 170}, {380, 70}});
    engine::Text& text = go.AddComponent<engine::Text>();
    text.fontSize = 44;
    text.color = Palette::kInk;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    auto& label = go.AddComponent<TMPProWithFontOnOff>();
    label.Text = &text;
    return label;
  };
  // The switches are made with their "on" pictures; the pop-up receives both looks of each below,
  // so it can show the other one.
  engine::Button& music =
      kit.PictureButton(panel, "Music", {{0.5f, 0.5f}, {-200, 320}, {190, 190}}, sprites.musicOn);
  engine::Button& sounds =
      kit.PictureButton(panel, "Sounds", {{0.5f, 0.5f}, {200, 320}, {190, 190}}, sprites.soundsOn);
  TMPProWithFontOnOff& musicText = switchLabel("MusicText", -200);
  TMPProWithFontOnOff& soundsText = switchLabel("SoundsText", 200);

  kit.Label(panel, "LanguageTitle", {{0.5f, 0.5f}, {0, 55}, {600, 70}}, "key.language", "Language", 44,
            Palette::kInk);
  // Filled in by LanguageDropDown, so it is not null once that call returns.
  engine::Image* arrow = nullptr;
  CustomDropDown& dropdown = LanguageDropDown(kit, panel, arrow);

  engine::Button& privacy = kit.LinkButton(panel, "PrivacyButton", {{0.5f, 0.5f}, {-215, -235}, {390, 90}},
                                           "key.privacy", "Privacy policy");
  engine::Button& terms = kit.LinkButton(panel, "TermsButton", {{0.5f, 0.5f}, {215, -235}, {390, 90}},
                                         "key.terms", "Terms of use");
  engine::Button& consent = kit.LinkButton(panel, "ConsentSettings", {{0.5f, 0.5f}, {0, -345}, {560, 90}},
                                           "key.consent_settings", "Privacy settings");
  PopUpText& version = kit.Label(panel, "Version", {{0.5f, 0.5f}, {0, -490}, {820, 110}}, "", " ", 30,
                                 Palette::kInk.WithAlpha(0.6f));

  // The cross hangs on the panel's parent, so kit.Panel must keep returning a panel that sits
  // inside a rim; with the panel straight under the root, the cross would move to the root's
  // corner. Centred 30 in from the top right corner and 120 wide, it sticks out 30 past the rim.
  engine::GameObject& rim = panel.transform().parent()->gameObject();
  engine::Button& close =
      kit.IconButton(rim, "Close", {{1, 1}, {-30, -30}, {120, 120}}, sprites.cross, Palette::kViolet);

  auto& popUp = root.AddComponent<SettingsPopUp>();
  popUp.sounds = &sounds;
  popUp.soundsOn = sprites.soundsOn;
  popUp.soundsOff = sprites.soundsOff;
  popUp.soundsText = &soundsText;
  popUp.music = &music;
  popUp.musicOn = sprites.musicOn;
  popUp.musicOff = sprites.musicOff;
  popUp.musicText = &musicText;
  popUp.close = &close;
  popUp.dropdownMenu = &dropdown;
  popUp.arrow = arrow;
  popUp.arrowDown = sprites.chevronDown;
  popUp.arrowUp = sprites.chevronUp;
  popUp.flags = sprites.flags;
  // The pop-up gets the whole consent object while SettingsLinks gets its button, so one can show
  // or hide what the other listens to.
  popUp.consentSettings = &consent.gameObject();
  popUp.versionLabel = version.Text;
  popUp.services = services;
  // Needs the finished SettingsPopUp, which it points back to, so it is added second.
  auto& links = root.AddComponent<SettingsLinks>();
  links.settings = &popUp;
  links.privacy = &privacy;
  links.terms = &terms;
  links.consent = &consent;
  return popUp;
}

}  // namespace

// Makes the six templates first and registers them afterwards in one loop. The returned set holds
// plain pointers to the templates and does not own them.
PopUpTemplateSet PlacePopUpTemplates(engine::Scene& scene, PopUpManager& manager,
                                     const MenuPopUpServices& services) {
  // Declared before the kit so that it outlives it.
  PopUpSprites sprites;
  PopUpKit kit(scene, sprites);
  PopUpTemplateSet set;
  set.privacy = &MakePrivacy(kit, services);
  set.ageConfirmation = &MakeAgeConfirmation(kit);
  set.settings = &MakeSettings(kit, services);
  set.loadingProgress = &popup_templates::MakeLoadingProgress(kit);
  set.failConnection = &popup_templates::MakeFailConnection(kit);
  set.startOver = &popup_templates::MakeStartOver(kit);
  // The list's type is spelled out because the pointers are of six different classes and have to
  // become PopUp pointers. A new template needs a place here as well as in the set, or the manager
  // will not know it.
  for (PopUp* p : std::initializer_list<PopUp*>{set.privacy, set.ageConfirmation, set.settings,
                                                set.loadingProgress, set.failConnection, set.startOver}) {
    manager.AddPopUp(*p);
  }
  return set;
}

}  // namespace game
