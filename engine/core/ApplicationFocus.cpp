/*
 * Passes a focus change to the scene's active, enabled components that implement the listener
 * interface.
 */
#include "engine/core/ApplicationFocus.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

void SendApplicationFocus(Scene& scene, bool hasFocus) {
  // Listeners are gathered first and checked again just before each call, since an earlier handler
  // may have destroyed or disabled them.
  std::vector<Ref<Component>> found;
  for (Component* component : scene.FindObjectsOfType<Component>()) {
    if (dynamic_cast<IApplicationFocusListener*>(component) != nullptr) found.emplace_back(component);
  }
  for (Ref<Component>& ref : found) {
    Component* component = ref.Get();
    if (component == nullptr || !component->isActiveAndEnabled()) continue;
    dynamic_cast<IApplicationFocusListener*>(component)->OnApplicationFocus(hasFocus);
  }
}

}  // namespace engine
