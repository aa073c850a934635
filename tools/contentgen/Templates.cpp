/*
 * Helps build template objects for a bundle. A caller starts one with SkeletonTemplate, may add
 * touch boxes and further components to the returned root, and then hands it to FinishTemplate,
 * which stores the template and its settings record. Sizes come in as art units and are scaled to
 * object units here.
 */
#include "tools/contentgen/Templates.h"

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace contentgen {

std::string GameComponentsName(const std::string& templateName) { return templateName + ".components"; }

engine::Json GameComponent(const std::string& type, engine::Json fields) {
  return {{"type", type}, {"fields", std::move(fields)}};
}

engine::GameObject& SkeletonTemplate(BundleContent& bundle, const std::string& name, const std::string& skeleton,
                                     const std::string& animation) {
  engine::GameObject& root = bundle.NewTemplate(name);
  auto& animated = root.AddComponent<engine::SkeletonAnimation>();
  animated.skeletonData = bundle.SkeletonNamed(skeleton);
  animated.atlas = bundle.SkeletonAtlas(skeleton);
  animated.animationName = animation;
  animated.loop = true;
  animated.skeletonScale = kObjectUnitsPerArtUnit;
  return root;
}

void AddBoxCollider(engine::GameObject& object, engine::Vec2 size, engine::Vec2 offset) {
  auto& box = object.AddComponent<engine::BoxCollider2D>();
  // Callers pass art units; a 200 by 100 box becomes 2 by 1 object units. The offset needs the
  // same scaling to stay aligned with the drawn skeleton.
  box.SetSize(size * kObjectUnitsPerArtUnit);
  box.SetOffset(offset * kObjectUnitsPerArtUnit);
}

void FinishTemplate(BundleContent& bundle, engine::GameObject& root, const engine::Json& gameComponents) {
  // The root's own name ties the two together: it names the template, and the settings record
  // repeats it.
  const std::string name = root.name();
  bundle.AddTemplate(name, root);
  if (gameComponents.empty()) return;
  bundle.AddSettings(GameComponentsName(name), {{"template", name}, {"components", gameComponents}},
                     kGameComponentsRecord);
}

}  // namespace contentgen
