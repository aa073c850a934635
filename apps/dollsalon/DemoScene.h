#pragma once
// The engine's demonstration scene: every facility of the engine on one screen (sprites drawn by the
// painter, text, tweens, and the UI controls once they exist), for the headless tests and for a
// first look in the window.

namespace engine {
class Engine;
}

namespace dollsalon {

/// Builds the demonstration scene into the engine's scene.
void BuildDemoScene(engine::Engine& engine);

}  // namespace dollsalon
