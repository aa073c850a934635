/*
 * Keeps one process-wide table of texts by path, with an optional loader behind it for paths the
 * table lacks.
 */
#include "foundation/platform/Resources.h"

#include <unordered_map>

namespace game {

namespace {
struct Store {
  std::unordered_map<std::string, std::string> texts;
  Resources::Loader loader;
};
// Built on the first call, so code running during static initialization can already register
// texts.
Store& TheStore() {
  static Store store;
  return store;
}
}  // namespace

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto& store = TheStore();
  if (auto it = store.texts.find(path); it != store.texts.end()) return it->second;
  // The loader's result is not stored, so each lookup of such a path runs it again.
  if (store.loader) return store.loader(path);
  return std::nullopt;
}

void Resources::RegisterText(const std::string& path, std::string text) { TheStore().texts[path] = std::move(text); }
void Resources::SetLoader(Loader loader) { TheStore().loader = std::move(loader); }
void Resources::Clear() {
  TheStore().texts.clear();
  TheStore().loader = nullptr;
}

}  // namespace game
