#pragma once
// A headless engine with the pieces the menu's pop-ups talk to: a pop-up manager with a holder, an
// audio double that only "hears" effects while sounds are on, a localization service with four
// languages, a preference store in a fresh folder behind the real GameDataManager, a store platform
// and an address opener that records what it was asked to open.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/prefs/GameDataManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Preferences.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/bus/EventBus.h"
#include "foundation/localization/LocalizationManager.h"
#include "foundation/platform/Platform.h"
#include "foundation/platform/Resources.h"
#include "foundation/popups/PopUpManager.h"
#include "menu/PopUpServices.h"
#include "tests/support/TempFolder.h"
#include "tests/support/RecordingAudio.h"
#include "tests/support/NoBackup.h"

namespace game::testing {

class RecordingUrlOpener final : public engine::IUrlOpener {
 public:
  bool OpenUrl(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

inline constexpr const char* kPrivacyUrl = "https://example.org/privacy";
inline constexpr const char* kTermsUrl = "https://example.org/terms";

class PopUpTest : public ::testing::Test {
 protected:
  PopUpTest() {
    EventBus::ResetForTests();
    Resources::Clear();
    LocalizationManager::SetSystemLanguage(SystemLanguage::English);
    const char* names[] = {"English", "French", "German", "Spanish"};
    const SystemLanguage values[] = {SystemLanguage::English, SystemLanguage::French, SystemLanguage::German,
                                     SystemLanguage::Spanish};
    for (int i = 0; i < 4; ++i) {
      Language language;
      language.name = values[i];
      language.fonts = {{TextType::Header, nullptr}, {TextType::DefaultText, nullptr}, {TextType::GlowText, nullptr}};
      const std::string n = names[i];
      language.translate = R"([{"key":"key.music","text":")" + n + R"( music on|)" + n + R"( music off"},)" +
                           R"({"key":"key.sounds","text":")" + n + R"( sounds on|)" + n + R"( sounds off"}])";
      languages.languages.push_back(language);
    }
    languages.flags = "flags";
    audio.Subscribe();
    engine::GameObject& root = engine.scene().CreateGameObject("PopUps");
    manager = &root.AddComponent<PopUpManager>();
    // The holder is the pop-ups' canvas, as on the main menu's screen.
    engine::GameObject& holderObject = Ui("MainMenuHolder", &root.transform());
    holderObject.AddComponent<engine::Canvas>();
    holder = &holderObject.AddComponent<PopUpHolder>();
    manager->AddHolder(*holder);
    UsePlatform(PlatformEnum::Amazon);
  }
  ~PopUpTest() override {
    engine.scene().Clear();
    Resources::Clear();
    EventBus::ResetForTests();
  }

  void UsePlatform(PlatformEnum store) {
    PlatformServices s;
    s.urlOpener = &urls;
    s.serverAddresses.privacyPolicyUrl = kPrivacyUrl;
    s.serverAddresses.termsOfUseUrl = kTermsUrl;
    platform = MakePlatform(store, s);
  }
  MenuPopUpServices Services() {
    MenuPopUpServices s;
    s.gameData = &gameData;
    s.platform = platform.get();
    s.urlOpener = &safeUrls;
    return s;
  }
  LocalizationManager& StartLocalization() {
    return engine.scene().CreateGameObject("Localization").AddComponent<LocalizationManager>(languages);
  }
  /// A UI object (rectangle transform first, as the UI components expect).
  engine::GameObject& Ui(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject& go = engine.scene().CreateGameObject(name, parent);
    go.AddComponent<engine::RectTransform>();
    return go;
  }
  void Frames(int n) { engine.RunUntil([] { return false; }, n); }
  /// What the next run reads from the preference file.
  engine::Preferences Reloaded() const { return engine::Preferences(folder / "prefs.json", clock); }

  engine::Engine engine{[] {
    engine::EngineOptions o;
    o.render = false;
    return o;
  }()};
  RecordingAudio audio;
  Languages languages;
  TempFolder folder;
  engine::ManualClock clock;
  engine::Preferences prefs{folder / "prefs.json", clock};
  NoBackup remote;
  GameDataManager gameData{prefs, folder.Path(), remote, clock};
  RecordingUrlOpener urls;
  SafeUrlOpener safeUrls{&urls};
  std::unique_ptr<Platform> platform;
  PopUpManager* manager = nullptr;
  PopUpHolder* holder = nullptr;
};

}  // namespace game::testing
