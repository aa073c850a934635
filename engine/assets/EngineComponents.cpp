/*
 * Fills a registry with the engine's component types, pairing each class with the string that
 * templates use for it.
 */
#include "engine/assets/EngineComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSourceComponent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CapsuleCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
  // These strings are looked up exactly, so changing one makes templates that use the old name
  // fail to find their component. A second call on the same registry throws here, because the name
  // is already taken.
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<Camera>("Camera");
  registry.Register<SkeletonAnimation>("SkeletonAnimation");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<AudioSourceComponent>("AudioSourceComponent");
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<CircleCollider2D>("CircleCollider2D");
  registry.Register<CapsuleCollider2D>("CapsuleCollider2D");
}

}  // namespace engine
