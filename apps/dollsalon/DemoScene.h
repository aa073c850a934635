#pragma once
// The engine's demonstration scene: every facility of the engine on one screen (sprites drawn by the
// painter, text, tweens, and the UI controls once they exist), for the headless tests and for a
// first look in the window.

#include <string>

namespace engine {
class Engine;
}

namespace dollsalon {


/// Builds the demonstration scene into the engine's scene. Its animated flower, sparkles and chime
/// come from the bundle "demo.dsb" in `contentDir`; without it the rest of the scene still shows.
void BuildDemoScene(engine::Engine& engine, const std::string& contentDir);

}  // namespace dollsalon
