/*
 * Reads three JSON settings files from a game folder and turns them into the languages, the audio
 * manager's clips and the attribution settings. Each reader goes through ReadJsonFile, which
 * accepts just an object at the top level, and then takes paths inside the file as relative to the
 * same folder. A bad entry in a list costs that entry alone; the loop goes on with the next.
 * Nothing is kept between calls.
 */
#include "scene/GameFiles.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiFont.h"
#include "foundation/audio/AudioManager.h"

namespace game {
namespace {

// An array such as [1, 2] is valid JSON but is still refused, because the callers look up their
// fields by key.
std::optional<engine::Json> ReadJsonFile(const std::string& path) {
  std::string error;
  std::optional<std::string> text = engine::Files::ReadAllText(path, &error);
  if (!text) {
    engine::PlatformLog::Error("game files: " + path + " cannot be read: " + error);
    return std::nullopt;
  }
  std::optional<engine::Json> json = engine::ParseJson(*text, &error);
  if (!json || !json->is_object()) {
    engine::PlatformLog::Error("game files: " + path + " is no settings object: " + error);
    return std::nullopt;
  }
  return json;
}

// A missing field and a field of another type both give an empty string: {"name": 5} reads as "".
// Callers cannot tell these from a field that is really empty.
std::string StringField(const engine::Json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Languages GameFiles::ReadLanguages(const std::string& gameFolder) {
  Languages out;
  std::optional<engine::Json> json = ReadJsonFile(engine::Files::Combine(gameFolder, "settings/languages.json"));
  if (!json) return out;
  out.flags = StringField(*json, "flags");
  auto list = json->find("languages");
  if (list == json->end() || !list->is_array()) {
    engine::PlatformLog::Error("game files: languages.json lists no languages");
    return out;
  }
  // Languages share their fonts: each file is loaded once.
  std::map<std::string, FontAssetPtr> fonts;
  for (const engine::Json& entry : *list) {
    if (!entry.is_object()) continue;
    const std::string name = StringField(entry, "name");
    // The name is checked before the translation and fonts are read, so an unknown language costs
    // no further file access.
    const std::optional<SystemLanguage> language = ParseSystemLanguage(name);
    if (!language) {
      engine::PlatformLog::Error("game files: '" + name + "' is no language the game knows; left out");
      continue;
    }
    Language lang;
    lang.name = *language;
    std::string error;
    std::optional<std::string> translation =
        engine::Files::ReadAllText(engine::Files::Combine(gameFolder, StringField(entry, "translate")), &error);
    if (!translation) {
      engine::PlatformLog::Error("game files: the translation of " + name + " cannot be read: " + error + "; left out");
      continue;
    }
    lang.translate = std::move(*translation);
    // The break below leaves just the font loop; this flag carries the failure out so that the
    // whole language is dropped. A language without a font list passes and keeps an empty one.
    bool fontsRead = true;
    auto fontList = entry.find("fonts");
    if (fontList != entry.end() && fontList->is_array()) {
      for (const engine::Json& f : *fontList) {
        // The type is tested before get<int> is called below. An entry that fails the test is
        // skipped without a log line and does not cost the language.
        if (!f.is_object() || !f.contains("textType") || !f["textType"].is_number_integer()) continue;
        const std::string file = StringField(f, "font");
        // The lookup creates an empty slot on first use, and the reference lets the load fill it
        // in place. A failed load leaves the slot empty, so the next language that names the file
        // tries it again.
        FontAssetPtr& font = fonts[file];
        if (!font) font = engine::UiFont::LoadFile(engine::Files::Combine(gameFolder, file), &error);
        if (!font) {
          engine::PlatformLog::Error("game files: font " + file + " of " + name + " cannot be read: " + error);
          fontsRead = false;
          break;
        }
        lang.fonts.push_back({static_cast<TextType>(f["textType"].get<int>()), font});
      }
    }
    if (!fontsRead) continue;
    out.languages.push_back(std::move(lang));
  }
  return out;
}

// Clips are sorted by group, and voices further by their name. A missing group or an unreadable
// clip does not stop the others.
int GameFiles::LoadSounds(const std::string& gameFolder, AudioManager& audio) {
  std::optional<engine::Json> json = ReadJsonFile(engine::Files::Combine(gameFolder, "settings/audio.json"));
  if (!json) return 0;
  // The voice lists are named by the file names' prefix ("mainmenu_1" goes to the main-menu voices).
  const std::map<std::string, std::vector<AudioClipPtr>*> voices = {
      {"mainmenu", &audio.dollVoiceInMainMenuList},
      {"touch", &audio.dollTouchDressUp},
      {"happy", &audio.dollHappyDressUpSounds},
      {"care", &audio.dollVoiceInSkinningCare},
      {"contest_touch", &audio.contestItemTouch},
      {"contest_congratulation", &audio.newContestItemCongratulation},
      {"contest_liked", &audio.dollLiked}};
  int loaded = 0;
  for (const char* group : {"effects", "voices", "dating", "music"}) {
    auto list = json->find(group);
    if (list == json->end() || !list->is_array()) continue;
    for (const engine::Json& entry : *list) {
      if (!entry.is_object()) continue;
      const std::string name = StringField(entry, "name");
      const std::string file = engine::Files::Combine(gameFolder, StringField(entry, "file"));
      std::string error;
      std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAllBytes(file, &error);
      // A failed read is put into the same result type as a failed decode, so the one check below
      // covers both and logs the right reason.
      engine::AudioClipDecodeResult clip =
          bytes ? engine::AudioClip::Decode(name, *bytes) : engine::AudioClipDecodeResult{nullptr, error};
      if (!clip) {
        engine::PlatformLog::Error("game files: sound " + file + " cannot be played: " + clip.error);
        continue;
      }
      // Counted before the clip is sorted, so a voice whose prefix matches no list still counts
      // although no list receives it.
      ++loaded;
      const std::string kind(group);
      if (kind == "effects") {
        audio.soundsList.push_back(clip.clip);
      } else if (kind == "music") {
        // Runs for each music entry, so with several of them the last one set is the one that
        // stays.
        audio.music->SetClip(clip.clip);
      } else if (kind == "dating") {
        // Two names have a field of their own; the other dating sounds share one list.
        if (name == "start_date") audio.startDateSound = clip.clip;
        else if (name == "boy_touch") audio.boyTouchSound = clip.clip;
        else audio.boySounds.push_back(clip.clip);
      } else {
        // Cuts at the last underscore because some prefixes contain one: "contest_touch_2" gives
        // "contest_touch", while a cut at the first would give "contest" and find nothing. A name
        // with no underscore is looked up whole.
        const size_t cut = name.rfind('_');
        auto target = voices.find(cut == std::string::npos ? name : name.substr(0, cut));
        if (target != voices.end()) target->second->push_back(clip.clip);
      }
    }
  }
  return loaded;
}

std::optional<AppsFlyerSettings> GameFiles::ReadAttributionSettings(const std::string& gameFolder) {
  const std::string path = engine::Files::Combine(gameFolder, "settings/attribution.json");
  std::optional<engine::Json> json = ReadJsonFile(path);
  if (!json) return std::nullopt;
  AppsFlyerSettings settings;
  // Settings that were filled in part before an error are discarded, so the caller gets a complete
  // reading or none.
  if (const engine::Status read = engine::FromJsonValue(*json, settings); !read) {
    engine::PlatformLog::Error("game files: " + path + " is no attribution settings: " + read.Message());
    return std::nullopt;
  }
  return settings;
}

}  // namespace game
