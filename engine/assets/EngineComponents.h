#pragma once
// The engine's own component types under the names content uses for them in templates.

namespace engine {

class ComponentRegistry;

/// Registers SpriteRenderer, Camera, SkeletonAnimation, ParticleSystem, AudioSourceComponent and the 2D
/// colliders (BoxCollider2D, CircleCollider2D, CapsuleCollider2D), each under its class name. Call it once
/// per registry, before the game registers its own types.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
